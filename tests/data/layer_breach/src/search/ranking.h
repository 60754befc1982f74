// A search file that uses the catalogue above it: the layer check must refuse it.
#pragma once

#include "base/utf8.h"
#include "index/merge.h"
