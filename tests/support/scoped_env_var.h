// Sets (or unsets) one environment variable of the test process for the lifetime of the
// object, then puts back what was there. Names and values are UTF-8.
#pragma once

#include <optional>
#include <string>

namespace tovima::test_support {

class ScopedEnvVar {
 public:
  // Nothing for `value` unsets the variable.
  ScopedEnvVar(std::string name, const std::optional<std::string>& value);
  ScopedEnvVar(const ScopedEnvVar&) = delete;
  ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;
  ~ScopedEnvVar();

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tovima::test_support
