#include "color_scheme.h"
