// One web message of a page as the bridge receives it from the web view: decoded, checked
// against the page's origin and grants, and carried out by the application's own dispatcher
// (over the recording stand-in of the desktop) or by a stand-in of the page's window.
//
// No message may crash or hang. What reaches the commands is a plain JSON tree no deeper
// than the strict reader's limit, from a message no larger than the bridge's bound. A
// message is answered at most once, and one that reached the dispatcher exactly once (a
// task may answer later, from another thread); every answer is a well-formed reply. After
// any message, the page's next good call is still answered.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/strict_json.h"
#include "command_world.h"
#include "desktop/bridge/bridge_router.h"

namespace {

using namespace tovima;

constexpr std::string_view page_source = "https://tovima.invalid/index.html";

class StandInWindow final : public desktop::BridgeWindow {
 public:
  std::string label() const override { return "main"; }
  base::Result<double> scale_factor() override { return 1.5; }
  base::Result<desktop::PhysicalSize> inner_size() override { return desktop::PhysicalSize{792, 226}; }
  desktop::WindowStatus set_size(desktop::PhysicalSize) override { return std::nullopt; }
  desktop::WindowStatus show() override { return std::nullopt; }
  desktop::WindowStatus set_focus() override { return std::nullopt; }
  desktop::WindowStatus close() override { return std::nullopt; }
  void start_dragging() override {}
};

// The texts posted into the page; answers of tasks arrive from the runtime's threads.
class PageInbox {
 public:
  void post(std::string text) {
    {
      const std::lock_guard lock(mutex_);
      texts_.push_back(std::move(text));
    }
    arrived_.notify_all();
  }
  // False when nothing arrived within ten seconds.
  bool wait_for_one() {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [this] { return !texts_.empty(); });
  }
  std::vector<std::string> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(texts_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> texts_;
};

struct Bridge {
  Bridge() {
    router.set_dispatcher([this](desktop::CommandCall call) {
      ++dispatched;
      const auto* args = std::get_if<nlohmann::json>(&call.payload);
      if (args == nullptr || !base::json_value_from(*args).ok()) std::abort();
      return app::invoke_handler(world.context, std::move(call));
    });
    page = router.attach_page(window, [inbox = inbox](std::string text) { inbox->post(std::move(text)); });
  }

  fuzz::CommandWorld world;
  StandInWindow window;
  std::shared_ptr<PageInbox> inbox = std::make_shared<PageInbox>();
  desktop::BridgeRouter router;
  desktop::BridgeRouter::PageId page = 0;
  int dispatched = 0;  // calls handed to the dispatcher by the current message
};

// {"kind":"reply","id":<page id>,"ok":true,"value":...} or {...,"ok":false,"error":"..."}.
bool is_reply(const std::string& text) {
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_object() || reply.value("kind", "") != "reply") return false;
  const auto id = reply.find("id");
  const auto ok = reply.find("ok");
  if (id == reply.end() || !id->is_number_unsigned() || ok == reply.end() || !ok->is_boolean()) return false;
  if (ok->get<bool>()) return reply.contains("value");
  const auto error = reply.find("error");
  return error != reply.end() && error->is_string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Bridge bridge;
  const std::string_view message(reinterpret_cast<const char*>(data), size);

  bridge.dispatched = 0;
  bridge.router.handle_message(bridge.page, page_source, message);
  if (bridge.dispatched > 1) std::abort();
  if (bridge.dispatched == 1 && size > desktop::max_page_message_bytes) std::abort();
  if (bridge.dispatched == 1 && !bridge.inbox->wait_for_one()) std::abort();  // never answered
  const std::vector<std::string> replies = bridge.inbox->take();
  if (replies.size() > 1) std::abort();
  for (const std::string& reply : replies) {
    if (!is_reply(reply)) std::abort();
  }

  bridge.router.handle_message(bridge.page, page_source, R"({"kind":"invoke","id":1,"command":"index_stats"})");
  const std::vector<std::string> next = bridge.inbox->take();
  if (next.size() != 1) std::abort();
  const nlohmann::json answer = nlohmann::json::parse(next[0], nullptr, false);
  if (!is_reply(next[0]) || answer["id"] != 1 || answer["ok"] != true) std::abort();
  bridge.world.app.clear_calls();
  return 0;
}
