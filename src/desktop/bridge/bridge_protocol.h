// The wire format between the injected bridge script (bridge.js) and the native side.
// Both directions carry one JSON object per web message:
//
// page to native
//   {"kind":"invoke","id":7,"command":"search","args":{...}}   call a command
//   {"kind":"window","id":8,"op":"setSize","width":640,"height":92}
//        op: "scaleFactor", "innerSize", "setSize", "show", "setFocus" or "close"
//   {"kind":"listen","id":9,"event":"tovima://shown"}            subscribe to an event
//   {"kind":"drag"}                                              start a native window drag
// native to page
//   {"kind":"reply","id":7,"ok":true,"value":...}
//   {"kind":"reply","id":7,"ok":false,"error":"text"}
//   {"kind":"event","event":"tovima://shown","payload":...}
//
// Ids are chosen by the page (unsigned integers below 2^53) and only echoed back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "desktop/bridge/command_call.h"
#include "desktop/bridge/page_permissions.h"

namespace tovima::desktop {

// The largest web message the bridge carries out. The pages' largest message, set_settings
// with the whole record, is a few hundred bytes, and a search query is what the user typed
// or pasted; 64 KiB leaves them room a hundred times over, while every message is parsed,
// moved and answered on the UI thread, where a larger one would stall the launcher.
inline constexpr std::size_t max_page_message_bytes = 64 * 1024;

struct InvokeMessage {
  std::uint64_t id = 0;
  std::string command;
  nlohmann::json args;  // an object; {} when the page sent none
};

struct WindowMessage {
  std::uint64_t id = 0;
  PageOperation operation = PageOperation::Show;  // never Listen or StartDragging
  std::uint32_t width = 0;   // setSize only
  std::uint32_t height = 0;  // setSize only
};

struct ListenMessage {
  std::uint64_t id = 0;
  std::string event;
};

struct DragMessage {};

// A message that cannot be carried out. When it had a usable id the page is waiting for an
// answer, and `error` rejects that call.
struct BadMessage {
  std::optional<std::uint64_t> id;
  std::string error;
};

using PageMessage = std::variant<InvokeMessage, WindowMessage, ListenMessage, DragMessage, BadMessage>;

// Decodes one web message (its JSON text). A message larger than max_page_message_bytes, or
// nested deeper than the strict JSON reader's limit, is a BadMessage that still carries its
// id when that can be read. The invoke's arguments come out of the parse by move. Never
// throws.
PageMessage decode_page_message(std::string_view json_text);

// The JSON texts posted to a page.
std::string encode_reply(std::uint64_t id, const CommandReply& reply);
std::string encode_event(std::string_view event, const nlohmann::ordered_json& payload);

}  // namespace tovima::desktop
