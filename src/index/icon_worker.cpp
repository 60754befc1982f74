#include "index/icon_worker.h"

#include <string>
#include <utility>

#include "base/boundary.h"
#include "base/file_io.h"
#include "base/named_thread.h"
#include "index/icon_png.h"
#include "index/icon_source.h"
#include "index/shell_apartment.h"

namespace tovima::index {

namespace {

// The data URL for one request, or nothing when no icon can be made (or the request's
// identifier is none, which names no file). Disk errors are ignored: an unreadable file
// counts as missing, an unwritable one is simply not written.
std::optional<std::string> make_icon_url(const IconRequest& request, const IconMaker& maker) {
  const std::optional<std::filesystem::path> found = icon_file(maker.cache_dir(), request.id);
  if (!found) return std::nullopt;
  const std::filesystem::path& file = *found;
  if (std::optional<std::string> cached = base::read_file(file); cached && !cached->empty()) {
    return png_data_url(*cached);  // served as stored, not examined
  }
  std::optional<std::string> png = maker.extract(request.source);
  if (!png) {
    if (std::optional<std::string> extension = source_extension(request.source)) {
      png = maker.type_icon(*extension);
    }
  }
  if (!png) return std::nullopt;
  base::replace_file(file, *png);
  return png_data_url(*png);
}

void serve_icon_request(const IconRequest& request, const IconService& service, const IconMaker& maker) {
  // Out of memory on the way: no icon for this identifier.
  const std::optional<std::string> url = base::guard_boundary(
      "an icon request", std::optional<std::string>(), [&] { return make_icon_url(request, maker); });
  service.queued->lock()->erase(request.id);
  if (!url) {
    service.failed->lock()->insert(request.id);
    return;
  }
  service.cache->insert(request.id, std::make_shared<const std::string>(*url));
  // After the cache lock is released; a failed emission is ignored.
  if (maker.emit) maker.emit(base::icons_event, icons_payload(request.id, *url));
}

}  // namespace

void icon_worker_loop(SharedIconReceiver requests, const IconService& service, const IconMaker& maker) {
  const ShellApartment apartment;  // one COM apartment for the worker's whole life
  for (;;) {
    std::optional<IconRequest> request = requests->lock()->recv();
    if (!request) return;  // channel closed
    serve_icon_request(*request, service, maker);
  }
}

StartedIconService start_icon_service(IconMaker maker, int workers) {
  auto [sender, receiver] = base::make_channel<IconRequest>();
  StartedIconService started;
  started.service.requests = std::move(sender);
  auto shared_receiver = std::make_shared<base::MutexGuarded<base::Receiver<IconRequest>>>(std::move(receiver));
  // The workers hold the cache and sets but not the sender, so dropping the service's
  // sender closes their channel.
  IconService worker_view;
  worker_view.cache = started.service.cache;
  worker_view.queued = started.service.queued;
  worker_view.failed = started.service.failed;
  auto shared_maker = std::make_shared<const IconMaker>(std::move(maker));
  for (int i = 0; i < workers; ++i) {
    std::optional<std::thread> thread = base::start_named_thread(
        "tovima-icon-" + std::to_string(i),
        [shared_receiver, worker_view, shared_maker] { icon_worker_loop(shared_receiver, worker_view, *shared_maker); });
    if (thread) started.workers.push_back(std::move(*thread));
  }
  return started;
}

}  // namespace tovima::index
