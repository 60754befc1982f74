/*
 * Writes and reads the JSON message. Encoding needs UTF-8 strings, since dump() throws on invalid
 * ones; decoding reports bad input as an empty optional.
 */
#include "desktop/framework/hand_over.h"

#include <nlohmann/json.hpp>

namespace tovima::desktop {

std::string encode_hand_over(const HandOver& hand_over) {
  nlohmann::json message = nlohmann::json::object();
  message["arguments"] = hand_over.arguments;
  message["working_folder"] = hand_over.working_folder;
  return message.dump();
}

std::optional<HandOver> decode_hand_over(std::string_view bytes) {
  // With exceptions off, malformed text gives a discarded value, which is no object and fails the
  // next check.
  const nlohmann::json message = nlohmann::json::parse(bytes, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  const auto arguments = message.find("arguments");
  const auto folder = message.find("working_folder");
  if (arguments == message.end() || !arguments->is_array() || folder == message.end() ||
      !folder->is_string()) {
    return std::nullopt;
  }
  HandOver hand_over;
  for (const nlohmann::json& argument : *arguments) {
    // One argument of another type refuses the whole message; an empty list is accepted.
    if (!argument.is_string()) return std::nullopt;
    hand_over.arguments.push_back(argument.get<std::string>());
  }
  hand_over.working_folder = folder->get<std::string>();
  return hand_over;
}

}  // namespace tovima::desktop
