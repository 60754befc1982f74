/*
 * Joins an answer's headers into one text block, which is empty when there are none and has no CR
 * LF at its end.
 */
#include "desktop/assets/http_answer.h"

namespace tovima::desktop {

std::string header_block(const HttpAnswer& answer) {
  std::string block;
  for (const auto& [name, value] : answer.headers) {
    if (!block.empty()) block += "\r\n";
    block += name;
    block += ": ";
    block += value;
  }
  return block;
}

}  // namespace tovima::desktop
