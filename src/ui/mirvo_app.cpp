#include "mirvo_app.h"
