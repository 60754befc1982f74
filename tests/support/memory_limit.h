// Runs a check in a child process whose address space may grow only a little beyond what
// it already uses, so a test can show how code behaves when an allocation fails without
// the machine ever handing out gigabytes. Native build only (it forks).
#pragma once

#include <cstddef>
#include <functional>

namespace tovima::test_support {

// What ended the child: its exit code, or the signal that killed it (an uncaught
// exception ends in std::terminate, hence SIGABRT).
struct ChildOutcome {
  bool exited = false;
  int exit_code = 0;
  int signal = 0;
};

// Forks; the child limits its address space to its current size plus `headroom` bytes,
// runs `check` and exits with its result. The parent waits for it.
ChildOutcome run_with_memory_limit(std::size_t headroom, const std::function<int()>& check);

// True when the build runs under a sanitizer whose allocator reserves its own address
// space: a limit on it says nothing about our code there.
constexpr bool sanitizer_allocator() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

}  // namespace tovima::test_support
