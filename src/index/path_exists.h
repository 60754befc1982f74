// "Can the file system report on this path?": the existence test every scanner applies to
// the targets it offers. A folder counts as existing.
#pragma once

#include <functional>
#include <string_view>

namespace tovima::index {

// Asks the real file system. The path is UTF-8.
bool path_exists(std::string_view path);

// The same question as a parameter, so that scanner rules can be run against a made-up
// file system in tests.
using FileExists = std::function<bool(std::string_view path)>;

}  // namespace tovima::index
