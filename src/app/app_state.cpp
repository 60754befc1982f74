#include "app/app_state.h"

namespace tovima::app {

void request_index(const AppState& state, index::IndexRequest request) {
  if (const index::IndexRequestSender* sender = state.index_requests.get()) sender->send(std::move(request));
  // Otherwise `request` goes out of scope here, which closes its reply channel.
}

void clear_icons(const AppState& state) {
  index::delete_cached_icons();
  if (const index::IconService* service = state.icon_service.get()) index::clear_icon_memory(*service);
}

}  // namespace tovima::app
