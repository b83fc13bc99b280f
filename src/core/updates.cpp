#include "updates.h"
