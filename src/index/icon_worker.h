// The icon workers: four threads ("tovima-icon-0" to "tovima-icon-3") that turn queued icon
// requests into data URLs. Each serves a request from the PNG file in the "icons" folder
// when there is a non-empty one, else asks the shell (then for the generic icon of the
// source's file type) and writes the file; then it caches the URL and announces it with
// "tovima://icons", or marks the identifier as failed.
//
// The workers share one receiving end behind a mutex held during the blocking receive, so
// one idle worker waits on the channel and the others on the mutex. They end when the
// request channel closes (in practice never: the sender lives in the application state).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/channel.h"
#include "base/guarded.h"
#include "index/events.h"
#include "index/icon_service.h"

namespace tovima::index {

using SharedIconReceiver = std::shared_ptr<base::MutexGuarded<base::Receiver<IconRequest>>>;

// How a worker makes icons; system_icon_maker() gives the real shell and data folder.
struct IconMaker {
  std::function<std::filesystem::path()> cache_dir;                         // icon_cache_dir
  std::function<std::optional<std::string>(std::string_view source)> extract;  // PNG bytes
  std::function<std::optional<std::string>(std::string_view extension)> type_icon;
  EventEmitter emit;  // left empty by system_icon_maker()
};

IconMaker system_icon_maker();

// The body of one worker thread; the shared pointers are the service's own.
void icon_worker_loop(SharedIconReceiver requests, const IconService& service, const IconMaker& maker);

inline constexpr int icon_worker_count = 4;

// A new icon service and its workers: the channel, an empty cache and sets, and the threads
// "tovima-icon-0" .. "tovima-icon-{count-1}" (a thread that cannot be created is skipped).
// The caller detaches or joins the threads; they end once every copy of the service's
// request sender is gone.
struct StartedIconService {
  IconService service;
  std::vector<std::thread> workers;
};
StartedIconService start_icon_service(IconMaker maker, int workers = icon_worker_count);

}  // namespace tovima::index
