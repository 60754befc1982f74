// The updater's failures as values: one text that names what failed, passed on unchanged
// to standard error by the update loop and to the pages by the two update commands. A step
// that gives something back returns base::Result<T> with that text as its error.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace tovima::update {

// For steps that give nothing back but may fail: nothing, or the error text.
using UpdateStatus = std::optional<std::string>;

}  // namespace tovima::update
