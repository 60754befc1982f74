// The one catch-all at each place where C++ meets the system or starts a thread: window
// procedures, COM callbacks, thread entries, wWinMain and the jobs posted to a loop or a
// pool. An exception that reaches one is written to standard error as one line,
// "tovima: uncaught error in <where>: <what>", and stops there: past it lies a C caller
// or the end of a thread, where it would end the whole process.
//
// Where a failure has to become an answer (a command's "failed" reply, a parse error), the
// code translates it itself; this guard is for what nobody else is left to hear.
// Safe to use on any thread.
#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace tovima::base {

// Writes the guard's line for a failure at `where`; `what` is null when the exception was
// not a std::exception.
void report_uncaught(std::string_view where, const char* what) noexcept;

// Runs `body` and returns its value; when it throws, writes one line naming `where` and
// returns `fallback`.
template <typename Result, typename Body>
Result guard_boundary(std::string_view where, Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    report_uncaught(where, error.what());
  } catch (...) {
    report_uncaught(where, nullptr);
  }
  return fallback;
}

// Runs `body`; when it throws, writes one line naming `where`.
template <typename Body>
void guard_boundary(std::string_view where, Body&& body) noexcept {
  guard_boundary(where, false, [&] {
    std::forward<Body>(body)();
    return true;
  });
}

}  // namespace tovima::base
