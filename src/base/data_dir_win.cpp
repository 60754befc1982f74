/*
 * Puts the data folder under the user's local AppData, or under the temp folder when Windows gives
 * no such path.
 */
#include "base/data_dir.h"

#include "sys/known_folder.h"

namespace tovima::base {

std::filesystem::path data_dir() {
  const auto local_app_data = sys::known_folder(FOLDERID_LocalAppData);
  return data_dir_under(local_app_data ? *local_app_data : sys::temp_folder());
}

}  // namespace tovima::base
