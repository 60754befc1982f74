// Decoding the arguments of one command call, by the same rules for every command: a
// required key must be present; a text is a JSON string only; a boolean is true or false;
// an unsigned argument is a JSON integer in 0..2^64-1 written without fraction or exponent,
// and null stands for an absent optional one. Extra keys are ignored. A payload of raw
// bytes is refused, and so is any JSON that is not an object (null counts as no keys).
//
// Every failure is the framework's error text for the call, naming the command and the
// argument (the error side of each base::Result); the command answers it and runs none of
// its steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "desktop/bridge/command_call.h"

namespace tovima::app {

class CommandArgs {
 public:
  // The call's argument object, or the error for a payload that is none.
  static base::Result<CommandArgs> of(const std::string& command, const desktop::CommandPayload& payload);

  base::Result<std::string> required_text(std::string_view key) const;
  base::Result<bool> required_bool(std::string_view key) const;
  base::Result<std::optional<std::uint64_t>> optional_unsigned(std::string_view key) const;
  // The value as it is, for arguments decoded by their own rules (set_settings' "next").
  base::Result<const nlohmann::json*> required_value(std::string_view key) const;

 private:
  CommandArgs(const std::string& command, const nlohmann::json* object) : command_(&command), object_(object) {}

  const nlohmann::json* find(std::string_view key) const;
  std::string missing(std::string_view key) const;
  std::string invalid(std::string_view key, std::string_view expected, const nlohmann::json& value) const;

  const std::string* command_;     // the call's name; outlives the arguments
  const nlohmann::json* object_;   // the payload's object, or nullptr for no keys
};

}  // namespace tovima::app
