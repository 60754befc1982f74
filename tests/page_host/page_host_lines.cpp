/*
 * Turns page host calls into JSON lines, and the driver's lines back into calls. Opening a page
 * attaches it to the router, and its label then leads from an incoming message to the router's
 * page id. Replies, events and drags come back through callbacks given at opening. Requests need
 * no open page: they go straight to the asset answerer.
 */
#include "page_host/page_host_lines.h"

#include <cmath>
#include <optional>
#include <utility>

#include "base/base64.h"
#include "desktop/bridge/page_origin.h"

namespace tovima::desktop {
namespace {

using nlohmann::json;
// Lines to the driver keep every object's keys in the order they were written: the driver's
// pages must see replies and events exactly as the program's pages do.
using ordered_json = nlohmann::ordered_json;

// An indent of -1 keeps the text on one line, and invalid UTF-8 is replaced where the default
// would throw.
std::string dump(const ordered_json& value) {
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

LinesPageHost::LinesPageHost(App& app, CommandHandler dispatcher, RequestAnswerer answer_request,
                             WriteLine write_line)
    : app_(app), answer_request_(std::move(answer_request)), write_line_(std::move(write_line)),
      router_(std::move(dispatcher)) {}

// A label holds one page at a time; a second open fails and leaves the first untouched.
Status LinesPageHost::open_page(std::string_view label, std::uintptr_t, std::string_view page) {
  if (pages_.count(label) != 0) return Status::failure("window \"" + std::string(label) + "\" already has a page");
  const std::string name(label);
  Page entry;
  // This callback and the one below own copies of the writer and the label, so they touch no
  // member of the host when run on another thread. The window is on the heap, so its address
  // survives the move into the map.
  entry.window = std::make_unique<AppBridgeWindow>(app_, name, [write = write_line_, name] {
    write(dump({{"kind", "drag"}, {"label", name}}));
  });
  entry.id = router_.attach_page(*entry.window, [write = write_line_, name](std::string text) {
    write(dump({{"kind", "post"}, {"label", name}, {"data", ordered_json::parse(text, nullptr, false)}}));
  });
  pages_.emplace(name, std::move(entry));
  ordered_json line = ordered_json::parse(window_line("open", name));
  line["url"] = page_url(page);
  write_line_(dump(line));
  return {};
}

void LinesPageHost::window_resized(std::string_view label) {
  if (pages_.count(label) != 0) write_line_(window_line("resize", label));
}

std::string LinesPageHost::window_line(std::string_view kind, std::string_view label) const {
  ordered_json line = {{"kind", kind}, {"label", label}};
  const std::optional<PhysicalSize> size = app_.inner_size(label);
  const std::optional<double> scale = app_.scale_factor(label);
  // The positive check guards the division; 640 physical pixels at scale 1.5 round to 427.
  if (size && scale && *scale > 0) {
    line["width"] = std::lround(size->width / *scale);
    line["height"] = std::lround(size->height / *scale);
  }
  return dump(line);
}

void LinesPageHost::close_page(std::string_view label) {
  const auto found = pages_.find(label);
  if (found == pages_.end()) return;
  // Detach first: erasing destroys the window object that was given to the router.
  router_.detach_page(found->second.id);
  pages_.erase(found);
  write_line_(dump({{"kind", "close"}, {"label", label}}));
}

void LinesPageHost::emit(std::string_view event, const nlohmann::ordered_json& payload) { router_.emit(event, payload); }

void LinesPageHost::handle_line(std::string_view line) {
  // Malformed text gives a discarded value, not an exception, and fails the object check below.
  const json message = json::parse(line, nullptr, false);
  // A missing or non-string field reads as empty, so an object without a kind ends in the unknown
  // kind error.
  const auto text = [&](const char* key) -> std::string {
    const auto found = message.find(key);
    return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  if (!message.is_object()) {
    write_line_(dump({{"kind", "error"}, {"error", "not a JSON object"}}));
    return;
  }
  const std::string kind = text("kind");
  if (kind == "message") {
    const auto found = pages_.find(text("label"));
    if (found == pages_.end()) {
      write_line_(dump({{"kind", "error"}, {"error", "no page in window \"" + text("label") + "\""}}));
      return;
    }
    router_.handle_message(found->second.id, text("source"), text("data"));
  } else if (kind == "request") {
    const HttpAnswer answer = answer_request_ ? answer_request_(text("uri")) : HttpAnswer{403, "Forbidden", {}, {}};
    // Pairs in an array, not an object, keep the headers' order and any repeated names.
    ordered_json headers = ordered_json::array();
    for (const auto& [name, value] : answer.headers) headers.push_back({name, value});
    write_line_(dump({{"kind", "response"}, {"id", message.value("id", json())}, {"status", answer.status},
                      {"reason", answer.reason}, {"headers", headers}, {"body", base::base64_encode(answer.body)}}));
  } else {
    write_line_(dump({{"kind", "error"}, {"error", "unknown kind \"" + kind + "\""}}));
  }
}

}  // namespace tovima::desktop
