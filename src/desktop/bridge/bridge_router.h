// The native end of the page bridge: takes each web message of a page, checks it against the
// page permissions and routes it: commands to the application's dispatcher, window
// operations to the page's own window, drags to the native move. It also carries events from
// the native side to every page that subscribed to them.
//
// Main thread only, except where a comment says otherwise. The router owns no window and no
// web view: the host attaches each page with its window and the function that posts a JSON
// text into that page, and detaches it before either goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/page_events.h"
#include "base/result.h"
#include "desktop/bridge/bridge_protocol.h"
#include "desktop/bridge/command_call.h"
#include "desktop/framework/geometry.h"

namespace tovima::desktop {

// How many event names one document may listen to: the program's own events with room to
// spare. The router keeps each page's names for as long as its document lives; the bound
// keeps a page from growing that set without end.
inline constexpr std::size_t max_page_events = 32;
static_assert(max_page_events >= base::page_events.size());

// A failure is its error text, which rejects the page's call as it is.
using WindowStatus = std::optional<std::string>;  // nothing on success

// The window a page runs in, as the bridge operates it. Main thread only.
class BridgeWindow {
 public:
  virtual std::string label() const = 0;
  virtual base::Result<double> scale_factor() = 0;
  virtual base::Result<PhysicalSize> inner_size() = 0;
  virtual WindowStatus set_size(PhysicalSize size) = 0;
  virtual WindowStatus show() = 0;
  virtual WindowStatus set_focus() = 0;
  virtual WindowStatus close() = 0;
  // The native move that follows the mouse while the main button stays down.
  virtual void start_dragging() = 0;

 protected:
  ~BridgeWindow() = default;
};

// Posts one JSON text into the page. Called from any thread (replies come from wherever a
// command answers); a page that is gone must swallow the text.
using PostToPage = std::function<void(std::string json_text)>;

class BridgeRouter {
 public:
  using PageId = std::uint64_t;

  explicit BridgeRouter(CommandHandler dispatcher = {});

  void set_dispatcher(CommandHandler dispatcher);

  // `window` must outlive the page's attachment.
  PageId attach_page(BridgeWindow& window, PostToPage post);
  void detach_page(PageId page);
  // A new document in the page starts without subscriptions.
  void reset_page(PageId page);

  // One web message of `page`; `source_uri` is the address of the document that sent it.
  void handle_message(PageId page, std::string_view source_uri, std::string_view json_text);

  // Sends the event to every page that subscribed to its name.
  void emit(std::string_view event, const nlohmann::ordered_json& payload);

 private:
  struct Page {
    BridgeWindow* window;
    PostToPage post;
    std::set<std::string, std::less<>> events;
  };

  void invoke(Page& page, std::string_view source_uri, InvokeMessage message);
  void operate_window(Page& page, std::string_view source_uri, const WindowMessage& message);
  void listen(Page& page, std::string_view source_uri, ListenMessage message);
  void drag(Page& page, std::string_view source_uri);

  CommandHandler dispatcher_;
  std::map<PageId, Page> pages_;
  PageId next_page_ = 1;
};

}  // namespace tovima::desktop
