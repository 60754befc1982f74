/*
 * Forks a child, caps its address space at what it already uses plus the headroom, and carries the
 * check's result back to the parent through the exit status.
 */
#include "support/memory_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace tovima::test_support {
namespace {

// The process's current address-space size, from the first field of /proc/self/statm.
std::size_t address_space_bytes() {
  unsigned long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  // statm counts pages, so 1000 pages of 4096 bytes give 4096000.
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

ChildOutcome run_with_memory_limit(std::size_t headroom, const std::function<int()>& check) {
  std::fflush(nullptr);  // nothing buffered twice
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{address_space_bytes() + headroom, address_space_bytes() + headroom};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
    const int code = check();
    // _exit flushes no stdio buffers, so the check's output would be lost without this.
    std::fflush(nullptr);
    ::_exit(code);
  }
  ChildOutcome outcome;
  int status = 0;
  // A failed fork or wait returns the defaults: exited false and signal 0.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return outcome;
  if (WIFEXITED(status)) {
    outcome.exited = true;
    // Only the low 8 bits survive, so a check returning 256 reads as 0.
    outcome.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

}  // namespace tovima::test_support
