#include "model/entry.h"

namespace tovima::model {

std::string_view item_kind_name(ItemKind kind) {
  const auto position = static_cast<std::size_t>(kind);
  return position < item_kind_names.size() ? item_kind_names[position] : item_kind_names[0];
}

}  // namespace tovima::model
