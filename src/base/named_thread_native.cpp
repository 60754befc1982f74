#include <pthread.h>

#include <string>

#include "base/named_thread.h"

namespace tovima::base {

void set_current_thread_name(std::string_view name) {
  // Linux allows 15 bytes plus the terminator.
  const std::string shortened(name.substr(0, 15));
  pthread_setname_np(pthread_self(), shortened.c_str());
}

}  // namespace tovima::base
