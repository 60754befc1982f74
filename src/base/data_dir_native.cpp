// The native build is for tests, fuzzing and benchmarks on the development machine: it has
// no local application-data folder, so it uses the fallback base, the temporary folder.
#include "base/data_dir.h"

#include <system_error>

namespace tovima::base {

std::filesystem::path data_dir() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  return data_dir_under(base);
}

}  // namespace tovima::base
