// The one catch-all at each place where C++ meets the system (window procedures, hook and
// thread entries, wWinMain): an exception is written to standard error and stops there.
// Windows build only.
#pragma once

#include <cstdio>
#include <exception>
#include <utility>

namespace tovima::desktop {

// Runs `body` and returns its value; when it throws, writes one line naming `where` and
// returns `fallback`.
template <typename Result, typename Body>
Result guard_boundary(const char* where, Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tovima: uncaught error in %s: %s\n", where, error.what());
  } catch (...) {
    std::fprintf(stderr, "tovima: uncaught error in %s\n", where);
  }
  return fallback;
}

template <typename Body>
void guard_boundary(const char* where, Body&& body) noexcept {
  guard_boundary(where, 0, [&] {
    std::forward<Body>(body)();
    return 0;
  });
}

}  // namespace tovima::desktop
