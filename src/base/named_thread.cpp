#include "base/named_thread.h"

#include <system_error>
#include <utility>

namespace tovima::base {

std::optional<std::thread> start_named_thread(std::string name, std::function<void()> body) {
  try {
    return std::thread([name = std::move(name), body = std::move(body)]() noexcept {
      try {
        set_current_thread_name(name);
        body();
      } catch (...) {
        // A thread entry is a boundary: what escapes here would end the whole process.
      }
    });
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace tovima::base
