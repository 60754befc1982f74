// Decoding the arguments of one command call, by the same rules for every command: a
// required key must be present; a text is a JSON string only; a boolean is true or false;
// an unsigned argument is a JSON integer in 0..2^64-1 written without fraction or exponent,
// and null stands for an absent optional one. Extra keys are ignored. A payload of raw
// bytes is refused, and so is any JSON that is not an object (null counts as no keys).
//
// Every failure is the framework's error text for the call, naming the command and the
// argument; the command answers it and runs none of its steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "desktop/bridge/command_call.h"

namespace tovima::app {

// The error text that rejects the call.
struct ArgError {
  std::string text;
};

// A decoded value, or why it could not be decoded.
template <typename T>
using Arg = std::variant<T, ArgError>;

template <typename T>
bool failed(const Arg<T>& arg) {
  return std::holds_alternative<ArgError>(arg);
}
template <typename T>
const std::string& error_of(const Arg<T>& arg) {
  return std::get<ArgError>(arg).text;
}

class CommandArgs {
 public:
  // The call's argument object, or the error for a payload that is none.
  static Arg<CommandArgs> of(const std::string& command, const desktop::CommandPayload& payload);

  Arg<std::string> required_text(std::string_view key) const;
  Arg<bool> required_bool(std::string_view key) const;
  Arg<std::optional<std::uint64_t>> optional_unsigned(std::string_view key) const;
  // The value as it is, for arguments decoded by their own rules (set_settings' "next").
  Arg<const nlohmann::json*> required_value(std::string_view key) const;

 private:
  CommandArgs(const std::string& command, const nlohmann::json* object) : command_(&command), object_(object) {}

  const nlohmann::json* find(std::string_view key) const;
  std::string missing(std::string_view key) const;
  std::string invalid(std::string_view key, std::string_view expected, const nlohmann::json& value) const;

  const std::string* command_;     // the call's name; outlives the arguments
  const nlohmann::json* object_;   // the payload's object, or nullptr for no keys
};

}  // namespace tovima::app
