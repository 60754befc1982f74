// The program's own threads: each gets a name the debugger and the system show ("tovima-"
// followed by its role), and no exception ever leaves its body.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tovima::base {

// Starts a thread that names itself `name` and runs `body`; an exception escaping the body
// ends that thread quietly instead of the process. Nothing when the thread cannot be created.
// The caller joins or detaches it.
std::optional<std::thread> start_named_thread(std::string name, std::function<void()> body);

// Names the calling thread (best effort; the native build keeps the first 15 bytes).
void set_current_thread_name(std::string_view name);

}  // namespace tovima::base
