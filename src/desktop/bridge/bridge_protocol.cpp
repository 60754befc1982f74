/*
 * Translates between the JSON text exchanged with a page and typed messages. decode_page_message
 * parses the text once, turns away what is oversized or nested too deeply, and then picks a
 * decoder by the message's kind. Failures become a BadMessage that carries the id when one was
 * readable, so that the page's call can still be answered. encode_reply and encode_event write the
 * opposite direction.
 */
#include "desktop/bridge/bridge_protocol.h"

#include <limits>
#include <utility>

#include "base/strict_json.h"

namespace tovima::desktop {
namespace {

using nlohmann::json;

// Page ids are JavaScript numbers: only integers below 2^53 survive the round trip.
constexpr std::uint64_t max_page_id = (std::uint64_t{1} << 53) - 1;

// Accepts only numbers the parser stored as unsigned integers, so -1, 1.5 and "7" give nothing,
// just like an absent key or a value above max.
std::optional<std::uint64_t> unsigned_member(const json& object, const char* key,
                                             std::uint64_t max) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_unsigned()) return std::nullopt;
  const std::uint64_t value = found->get<std::uint64_t>();
  if (value > max) return std::nullopt;
  return value;
}

// Returns a pointer into the object, not a copy, so that callers can move the text out. It is
// valid only while that member exists.
std::string* string_member(json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return nullptr;
  return found->get_ptr<std::string*>();
}

// Names are matched with their case. Dragging is not among them because it is a message kind of
// its own.
std::optional<PageOperation> window_operation(std::string_view op) {
  if (op == "scaleFactor") return PageOperation::ScaleFactor;
  if (op == "innerSize") return PageOperation::InnerSize;
  if (op == "setSize") return PageOperation::SetSize;
  if (op == "show") return PageOperation::Show;
  if (op == "setFocus") return PageOperation::SetFocus;
  if (op == "close") return PageOperation::Close;
  return std::nullopt;
}

// Takes the command and its arguments out of `message`: they are moved on, never copied.
PageMessage decode_invoke(json& message, std::uint64_t id) {
  std::string* command = string_member(message, "command");
  if (!command) return BadMessage{id, "an invoke message needs a command name"};
  const auto args = message.find("args");
  if (args != message.end() && !args->is_null() && !args->is_object()) {
    // The error text needs the command's name, so this check has to come before the name is moved
    // out below.
    return BadMessage{id, arguments_not_object_error(*command)};
  }
  // Missing and null arguments both become an empty object, so the command's code can rely on
  // getting an object.
  InvokeMessage invoke{id, std::move(*command), json::object()};
  if (args != message.end() && args->is_object()) invoke.args = std::move(*args);
  return invoke;
}

PageMessage decode_window(json& message, std::uint64_t id) {
  const std::string* op = string_member(message, "op");
  const std::optional<PageOperation> operation = op ? window_operation(*op) : std::nullopt;
  if (!operation) {
    // An op that is missing or not a string is reported with an empty name.
    return BadMessage{id, "unknown window operation \"" + (op ? *op : std::string()) + "\""};
  }
  // The two zeros are the width and height, which stay 0 for every operation except SetSize.
  WindowMessage window{id, *operation, 0, 0};
  if (*operation == PageOperation::SetSize) {
    // This limit keeps the casts below lossless: 4294967296 is rejected instead of wrapping to 0.
    // A side of 0 passes.
    constexpr std::uint64_t max_side = std::numeric_limits<std::uint32_t>::max();
    const auto width = unsigned_member(message, "width", max_side);
    const auto height = unsigned_member(message, "height", max_side);
    if (!width || !height) {
      return BadMessage{id, "setSize needs a width and a height in whole physical pixels"};
    }
    window.width = static_cast<std::uint32_t>(*width);
    window.height = static_cast<std::uint32_t>(*height);
  }
  return window;
}

}  // namespace

PageMessage decode_page_message(std::string_view json_text) {
  // Counted in bytes of the raw text; a message of exactly the limit is still accepted.
  const bool too_large = json_text.size() > max_page_message_bytes;
  // Of a message too large to carry out only the message object's own members are read:
  // enough to answer its call.
  base::BoundedJson parsed = base::parse_bounded_json(json_text, too_large ? 1 : base::max_json_depth);
  json& message = parsed.value;
  if (message.is_discarded() || !message.is_object()) {
    return BadMessage{std::nullopt, "the bridge message is not a JSON object"};
  }
  // Read ahead of the size and depth checks so that their errors can name the call they belong to.
  const std::optional<std::uint64_t> id = unsigned_member(message, "id", max_page_id);
  if (too_large) {
    return BadMessage{id, "the bridge message is larger than " + std::to_string(max_page_message_bytes) + " bytes"};
  }
  if (parsed.too_deep) return BadMessage{id, "the bridge message is " + std::string(base::json_too_deep_error)};

  const std::string* kind = string_member(message, "kind");
  // Tested before the id because a DragMessage carries none: a drag without an id is accepted,
  // while other kinds without one are rejected.
  if (kind && *kind == "drag") return DragMessage{};
  if (!id) return BadMessage{std::nullopt, "the bridge message has no usable id"};
  if (!kind) return BadMessage{id, "the bridge message has no kind"};
  if (*kind == "invoke") return decode_invoke(message, *id);
  if (*kind == "window") return decode_window(message, *id);
  if (*kind == "listen") {
    std::string* event = string_member(message, "event");
    // Only the type is checked, so an empty event name passes.
    if (!event) return BadMessage{id, "a listen message needs an event name"};
    return ListenMessage{*id, std::move(*event)};
  }
  return BadMessage{id, "unknown bridge message kind \"" + *kind + "\""};
}

std::string encode_reply(std::uint64_t id, const CommandReply& reply) {
  // nlohmann's brace rule applies: a list made up of pairs that each start with a string becomes
  // an object, not an array.
  ReplyValue message = {{"kind", "reply"}, {"id", id}, {"ok", reply.ok}};
  // Exactly one of "value" and "error" is written, so the page can tell from "ok" which one to
  // read.
  if (reply.ok) {
    message["value"] = reply.value;
  } else {
    message["error"] = reply.error;
  }
  // A reply is never lost to a text that is not valid UTF-8: such bytes become U+FFFD.
  return message.dump(-1, ' ', false, ReplyValue::error_handler_t::replace);
}

std::string encode_event(std::string_view event, const nlohmann::ordered_json& payload) {
  const ReplyValue message = {{"kind", "event"}, {"event", event}, {"payload", payload}};
  // Bytes that are not valid UTF-8 are replaced as in a reply, where the default handler would
  // throw. The indent of -1 keeps the text on one line.
  return message.dump(-1, ' ', false, ReplyValue::error_handler_t::replace);
}

}  // namespace tovima::desktop
