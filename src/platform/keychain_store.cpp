#include "keychain_store.h"
