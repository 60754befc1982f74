// The program's own threads: each gets a name the debugger and the system show ("tovima-"
// followed by its role), and no exception ever leaves its body: the boundary guard writes
// it to standard error under the thread's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/boundary.h"

namespace tovima::base {

// Names the calling thread (best effort; the native build keeps the first 15 bytes).
void set_current_thread_name(std::string_view name);

// Starts a thread that names itself `name` and runs `body` (which may be move-only); an
// exception escaping the body ends that thread, not the process, with a line naming the
// thread ("tovima: uncaught error in <name>: ..."). Nothing when the thread cannot be
// created. The caller joins or detaches it.
template <typename Body>
std::optional<std::thread> start_named_thread(std::string name, Body body) {
  try {
    return std::thread([name = std::move(name), body = std::move(body)]() mutable noexcept {
      guard_boundary(name, [&] {
        set_current_thread_name(name);
        body();
      });
    });
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace tovima::base
