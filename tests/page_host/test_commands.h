// The commands the page host program answers in its bridge test mode, in place of the
// launcher's dispatcher:
//   echo {...}                 replies with its arguments
//   fail {message}             rejects with the message
//   echo_from_thread {...}     replies with its arguments from another thread
//   emit {event, payload}      replies null, then sends the event to every page
//   window_state {label}       replies {visible, width, height} of the native window (inner
//                              size, physical pixels), or null when there is no such window
// Any other name is unknown, so the framework rejects it.
#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"

namespace tovima::page_host {

class TestCommands {
 public:
  // `app` must outlive the commands.
  explicit TestCommands(desktop::App& app) : app_(app) {}
  TestCommands(const TestCommands&) = delete;
  TestCommands& operator=(const TestCommands&) = delete;
  // Waits for the replies still being sent from other threads.
  ~TestCommands();

  // The dispatcher: main thread only, as the framework calls it.
  bool handle(desktop::CommandCall call);

 private:
  desktop::App& app_;
  std::mutex threads_mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace tovima::page_host
