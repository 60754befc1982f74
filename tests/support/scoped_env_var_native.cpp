/*
 * Saves the variable's old value before changing it; an empty old_ means it was unset, so the
 * destructor unsets it again.
 */
#include <cstdlib>

#include "support/scoped_env_var.h"

namespace tovima::test_support {
namespace {

void put(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace

ScopedEnvVar::ScopedEnvVar(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Copied at once, since setenv may invalidate getenv's pointer.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  put(name_, value);
}

ScopedEnvVar::~ScopedEnvVar() { put(name_, old_); }

}  // namespace tovima::test_support
