#include "model/entry.h"

namespace tovima::model {

const char* item_kind_name(ItemKind kind) {
  switch (kind) {
    case ItemKind::App: return "app";
    case ItemKind::System: return "system";
    case ItemKind::Store: return "store";
  }
  return "app";
}

}  // namespace tovima::model
