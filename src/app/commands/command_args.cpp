/*
 * Reads typed arguments out of a command's JSON payload and words the error when one does not fit.
 * The factory accepts an object or null, and the getters look a key up, check its JSON type and
 * return either the value or an error naming the command and key. An instance only points at the
 * command name and the payload, so both must outlive it.
 */
#include "app/commands/command_args.h"

namespace tovima::app {
namespace {

// What a value is, for error texts: its kind and, cut short, how it was written.
std::string describe(const nlohmann::json& value) {
  std::string kind;
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "the boolean true" : "the boolean false";
    case nlohmann::json::value_t::string: kind = "a string"; break;
    case nlohmann::json::value_t::number_integer:
      kind = value.get<std::int64_t>() < 0 ? "a negative integer" : "an integer";
      break;
    case nlohmann::json::value_t::number_unsigned: kind = "an integer"; break;
    case nlohmann::json::value_t::number_float: kind = "a number with a fraction or exponent"; break;
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value of no JSON kind";
  }
  constexpr std::size_t shown = 40;
  // The default error handler throws on invalid UTF-8; replacing the bad bytes lets the error text
  // be built for such strings too.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The limit counts bytes of the dumped text, quotes included: 39 plain letters dump to 41 bytes,
  // so the first 40 are kept and "..." follows.
  if (text.size() > shown) text = text.substr(0, shown) + "...";
  return kind + " (" + text + ")";
}

}  // namespace

base::Result<CommandArgs> CommandArgs::of(const std::string& command, const desktop::CommandPayload& payload) {
  const auto* json = std::get_if<nlohmann::json>(&payload);
  if (!json) return base::fail(desktop::raw_payload_error(command));
  // With no object to search, required keys are reported as missing and optional ones as absent.
  if (json->is_null()) return CommandArgs(command, nullptr);
  if (!json->is_object()) return base::fail(desktop::arguments_not_object_error(command));
  return CommandArgs(command, json);
}

// The returned pointer leads into the payload itself, so it is valid only as long as that is.
const nlohmann::json* CommandArgs::find(std::string_view key) const {
  if (!object_) return nullptr;
  const auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

std::string CommandArgs::missing(std::string_view key) const {
  return desktop::missing_argument_error(*command_, std::string(key));
}

std::string CommandArgs::invalid(std::string_view key, std::string_view expected,
                                 const nlohmann::json& value) const {
  return desktop::invalid_argument_error(*command_, std::string(key),
                                         "expected " + std::string(expected) + ", found " + describe(value));
}

base::Result<std::string> CommandArgs::required_text(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value) return base::fail(missing(key));
  if (!value->is_string()) return base::fail(invalid(key, "a string", *value));
  return value->get<std::string>();
}

base::Result<bool> CommandArgs::required_bool(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value) return base::fail(missing(key));
  if (!value->is_boolean()) return base::fail(invalid(key, "a boolean", *value));
  return value->get<bool>();
}

base::Result<std::optional<std::uint64_t>> CommandArgs::optional_unsigned(std::string_view key) const {
  const nlohmann::json* value = find(key);
  // Absence is a success holding an empty optional, which callers must tell apart from the error
  // side of the result.
  if (!value || value->is_null()) return std::optional<std::uint64_t>();
  // The reader keeps the written form apart: a fraction or an exponent makes a float even
  // when its value is whole (1e2), and integers keep their sign (-0 is 0).
  if (value->is_number_unsigned()) return std::optional<std::uint64_t>(value->get<std::uint64_t>());
  // A signed integer can still qualify: -0 is stored as signed 0 and yields 0, while -5 falls
  // through to "expected an unsigned integer, found a negative integer (-5)".
  if (value->is_number_integer() && value->get<std::int64_t>() >= 0) {
    return std::optional<std::uint64_t>(static_cast<std::uint64_t>(value->get<std::int64_t>()));
  }
  return base::fail(invalid(key, "an unsigned integer", *value));
}

base::Result<const nlohmann::json*> CommandArgs::required_value(std::string_view key) const {
  const nlohmann::json* value = find(key);
  // Only an absent key fails here; an explicit null is returned like other values, for the caller
  // to judge.
  if (!value) return base::fail(missing(key));
  return value;
}

}  // namespace tovima::app
