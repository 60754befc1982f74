/*
 * Runs a job on a Win32 thread and blocks until it ends, or returns the system's message when
 * creation fails.
 */
#include <windows.h>

#include "base/boundary.h"
#include "base/stack_thread.h"
#include "sys/unique_handle.h"
#include "sys/win32_error.h"

namespace tovima::base {

namespace {
DWORD WINAPI run_job(void* job) {
  guard_boundary("the job of a large-stack thread", *static_cast<const std::function<void()>*>(job));
  return 0;
}
}  // namespace

std::optional<std::string> run_on_stack_thread(std::size_t stack_bytes, const std::function<void()>& job) {
  // Without STACK_SIZE_PARAM_IS_A_RESERVATION, stack_bytes would set the initially committed size
  // instead of the reservation.
  const sys::UniqueKernelHandle thread(::CreateThread(nullptr, stack_bytes, run_job,
                                                      const_cast<std::function<void()>*>(&job),
                                                      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  // The error is read before another system call can overwrite it.
  if (!thread) return sys::Win32Error::last().message();
  ::WaitForSingleObject(thread.get(), INFINITE);
  return std::nullopt;
}

}  // namespace tovima::base
