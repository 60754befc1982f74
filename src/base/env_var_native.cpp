/*
 * Looks a variable up with getenv and returns an owned copy of its value.
 */
#include <cstdlib>

#include "base/env_var.h"
#include "base/utf8.h"

namespace tovima::base {

std::optional<std::string> env_var(std::string_view name) {
  // getenv stops at the first NUL, so "A\0B" would otherwise read the variable "A".
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace tovima::base
