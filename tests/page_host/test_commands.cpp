/*
 * Answers bridge commands by name on the main thread. A call is matched against a fixed list of
 * names, its payload must hold a JSON object, and one branch then replies through the call's
 * responder. A reply from another thread leaves that thread in a mutex-guarded list, which the
 * destructor joins, while an event to the pages is deferred through the app's post.
 */
#include "page_host/test_commands.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/named_thread.h"

namespace tovima::page_host {
namespace {

using nlohmann::json;

// A missing argument and one that is not a string both give an empty string, so callers cannot
// tell them from an empty value.
std::string text_argument(const json& args, const char* name) {
  const auto found = args.find(name);
  return found != args.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

TestCommands::~TestCommands() {
  std::vector<std::thread> threads;
  {
    // The list is swapped out under the lock and joined after it is released, so no join runs with
    // the mutex held.
    const std::lock_guard<std::mutex> lock(threads_mutex_);
    threads.swap(threads_);
  }
  for (std::thread& thread : threads) thread.join();
}

bool TestCommands::handle(desktop::CommandCall call) {
  static constexpr std::string_view known[] = {"echo", "fail", "echo_from_thread", "emit", "window_state"};
  // The name is tested before the payload, so an unknown name gives false even with bad arguments,
  // and the responder is left untouched. True means the reply has been dealt with here.
  if (std::find(std::begin(known), std::end(known), call.name) == std::end(known)) return false;
  const json* args = std::get_if<json>(&call.payload);
  if (args == nullptr || !args->is_object()) {
    call.responder.reject(desktop::arguments_not_object_error(call.name));
    return true;
  }
  if (call.name == "echo") {
    call.responder.resolve(*args);
  } else if (call.name == "fail") {
    call.responder.reject(text_argument(*args, "message"));
  } else if (call.name == "echo_from_thread") {
    // The lambda owns copies of the responder and the arguments, because the call may be gone
    // before the thread runs.
    std::optional<std::thread> thread = base::start_named_thread(
        "tovima-test-reply", [responder = call.responder, value = *args] { responder.resolve(value); });
    if (!thread) {
      call.responder.reject("no thread for the reply");
      return true;
    }
    const std::lock_guard<std::mutex> lock(threads_mutex_);
    threads_.push_back(std::move(*thread));
  } else if (call.name == "emit") {
    const std::string event = text_argument(*args, "event");
    // A missing payload becomes JSON null. The lookup needs an object, which the check above
    // ensures.
    const json payload = args->value("payload", json());
    call.responder.resolve(nullptr);
    // After this call's reply, as the launcher's own events follow the calls that cause them.
    app_.post([this, event, payload] { app_.emit(event, payload); });
  } else if (call.name == "window_state") {
    const std::string label = text_argument(*args, "label");
    const std::optional<bool> visible = app_.is_visible(label);
    const std::optional<desktop::PhysicalSize> size = app_.inner_size(label);
    if (!visible || !size) {
      call.responder.resolve(nullptr);
    } else {
      call.responder.resolve({{"visible", *visible}, {"width", size->width}, {"height", size->height}});
    }
  }
  return true;
}

}  // namespace tovima::page_host
