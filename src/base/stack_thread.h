// Runs one job on a thread of its own with a given stack reservation and waits for it:
// for work that needs more stack than the main thread may have left (the application
// configuration is built on an 8 MiB stack).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tovima::base {

inline constexpr std::size_t configuration_stack_bytes = 8 * 1024 * 1024;

// Runs `job` to its end on a new thread reserving `stack_bytes` of stack, waiting without
// a time limit. Nothing on success; the system's description when the thread cannot be
// created (the job then has not run). A job that throws ends there, its error written to
// standard error by the boundary guard.
std::optional<std::string> run_on_stack_thread(std::size_t stack_bytes, const std::function<void()>& job);

}  // namespace tovima::base
