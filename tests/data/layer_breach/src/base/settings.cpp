// Portable base code may not use sys; only its *_win files may.
#include "sys/registry.h"
