// What a second start hands to the running instance: its arguments (the program's path
// first) and working folder. The wire form is a JSON object
// {"arguments": [...], "working_folder": "..."}; decoding refuses anything else, since any
// program of the session can send it. Portable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovima::desktop {

struct HandOver {
  std::vector<std::string> arguments;
  std::string working_folder;
  friend bool operator==(const HandOver&, const HandOver&) = default;
};

std::string encode_hand_over(const HandOver& hand_over);
std::optional<HandOver> decode_hand_over(std::string_view bytes);

}  // namespace tovima::desktop
