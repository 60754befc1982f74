#include "base/boundary.h"

#include <cstdio>

namespace tovima::base {

void report_uncaught(std::string_view where, const char* what) noexcept {
  // One call per line, so that lines from several threads do not interleave.
  const int where_length = static_cast<int>(where.size());
  if (what != nullptr) {
    std::fprintf(stderr, "tovima: uncaught error in %.*s: %s\n", where_length, where.data(), what);
  } else {
    std::fprintf(stderr, "tovima: uncaught error in %.*s\n", where_length, where.data());
  }
}

}  // namespace tovima::base
