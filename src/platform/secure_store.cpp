#include "secure_store.h"
