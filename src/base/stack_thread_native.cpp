/*
 * Runs a job on a pthread with the requested stack size and joins it before returning; a setup
 * error comes back as text.
 */
#include <pthread.h>

#include <cstring>

#include "base/boundary.h"
#include "base/stack_thread.h"

namespace tovima::base {

namespace {
void* run_job(void* job) {
  guard_boundary("the job of a large-stack thread", *static_cast<const std::function<void()>*>(job));
  return nullptr;
}
}  // namespace

std::optional<std::string> run_on_stack_thread(std::size_t stack_bytes, const std::function<void()>& job) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0) return std::string(std::strerror(error));
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  // The thread receives only the address of the caller's job, which stays valid because the caller
  // waits in pthread_join; run_job restores the const.
  if (error == 0) error = pthread_create(&thread, &attributes, run_job, const_cast<std::function<void()>*>(&job));
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::string(std::strerror(error));
  pthread_join(thread, nullptr);
  return std::nullopt;
}

}  // namespace tovima::base
