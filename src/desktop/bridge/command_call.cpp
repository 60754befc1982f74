/*
 * Gives each command call a single reply, however many copies of its Responder exist. Resolve,
 * reject and answer all end in the shared state's deliver, where an atomic flag lets one reply
 * through to the sink. The state's destructor uses the same gate to send a fallback failure. The
 * remaining functions build the error texts.
 */
#include "desktop/bridge/command_call.h"

#include <atomic>
#include <utility>

#include "base/boundary.h"

namespace tovima::desktop {

struct Responder::State {
  State(std::string command_name, Sink reply_sink)
      : command(std::move(command_name)), sink(std::move(reply_sink)) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The body runs before the members are destroyed, so the command and sink are still usable here.
  // For a call already answered the flag is set and deliver returns at once.
  ~State() { deliver(CommandReply::failure(no_reply_error(command))); }

  // The exchange makes the first answer the only one, whichever thread gets there first.
  void deliver(CommandReply reply) noexcept {
    if (done.exchange(true)) return;
    // A failing sink means the page is gone or its channel failed: nobody is left to tell
    // but standard error.
    base::guard_boundary("the reply to a page's command", [&] {
      // With an empty sink the reply is dropped, yet the call still counts as answered.
      if (sink) sink(std::move(reply));
    });
  }

  // Command and sink never change after construction, so threads may read them without a lock;
  // only the flag is written.
  const std::string command;
  const Sink sink;
  std::atomic<bool> done{false};
};

Responder::Responder(std::string command, Sink sink)
    : state_(std::make_shared<State>(std::move(command), std::move(sink))) {}

void Responder::resolve(ReplyValue value) const {
  state_->deliver(CommandReply::success(std::move(value)));
}

void Responder::reject(std::string error) const {
  state_->deliver(CommandReply::failure(std::move(error)));
}

void Responder::answer(CommandReply reply) const { state_->deliver(std::move(reply)); }

// A snapshot: after false, another thread may answer at any moment. True means an answer was
// accepted, not that the sink has finished with it.
bool Responder::answered() const { return state_->done.load(); }

const std::string& Responder::command() const { return state_->command; }

std::string unknown_command_error(const std::string& command) {
  return "command \"" + command + "\" not found";
}

std::string no_reply_error(const std::string& command) {
  return "command \"" + command + "\" ended without a reply";
}

std::string handler_failed_error(const std::string& command, const std::string& what) {
  return "command \"" + command + "\" failed: " + what;
}

std::string missing_argument_error(const std::string& command, const std::string& argument) {
  return "command \"" + command + "\": missing required argument \"" + argument + "\"";
}

std::string invalid_argument_error(const std::string& command, const std::string& argument,
                                   const std::string& detail) {
  return "command \"" + command + "\": invalid argument \"" + argument + "\": " + detail;
}

std::string raw_payload_error(const std::string& command) {
  return "command \"" + command +
         "\": expected an object of named arguments, got a payload of raw bytes";
}

std::string arguments_not_object_error(const std::string& command) {
  return "command \"" + command + "\": the arguments are not a JSON object";
}

}  // namespace tovima::desktop
