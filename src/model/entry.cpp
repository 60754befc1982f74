/*
 * Checks the form of item identifiers and maps item kinds to their labels.
 */
#include "model/entry.h"

#include <algorithm>

namespace tovima::model {

bool is_item_id(std::string_view text) {
  const auto hex_digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  return text.size() == item_id_length && std::all_of(text.begin(), text.end(), hex_digit);
}

std::string_view item_kind_name(ItemKind kind) {
  const auto position = static_cast<std::size_t>(kind);
  // A value outside the enum, such as 3, gets "app" instead of reading past the array.
  return position < item_kind_names.size() ? item_kind_names[position] : item_kind_names[0];
}

}  // namespace tovima::model
