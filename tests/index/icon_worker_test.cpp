/*
 * Drives the icon worker with a scripted shell and checks its results in memory, on disk and in
 * events. A request first tries the cache file named after its identifier, then extraction from
 * the source, then the icon of the source's file type. The outcome ends up in the cache or in the
 * failed set, and the identifier leaves the queued set. All tests but the last run the loop on
 * their own thread over a channel that is already closed, so it returns by itself; the last one
 * starts the four worker threads.
 */
#include "index/icon_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/file_io.h"
#include "support/temp_dir.h"

namespace {

using tovima::index::IconMaker;
using tovima::index::IconRequest;
using tovima::test_support::TempDir;

// Sixteen lowercase hexadecimal digits, a form the worker accepts as an identifier; the cache file
// is this plus .png.
const std::string kId = "0123456789abcdef";

// A maker over a temporary "icons" folder whose shell answers from scripted tables and
// whose events are recorded.
struct MakerRig {
  TempDir dir;
  // Empty by default, as is the next field, so a test that sets neither gets a shell that finds no
  // icon.
  std::optional<std::string> extracted;     // what the shell gives for any source
  std::optional<std::string> type_icon_png; // what it gives for a file type
  std::mutex mutex;
  std::vector<std::string> calls;           // guarded by mutex
  std::vector<std::string> events;          // guarded by mutex

  // The callbacks capture this rig, so it must outlive the maker and any worker running it. They
  // lock because the four-worker test calls them from several threads.
  IconMaker maker() {
    IconMaker m;
    m.cache_dir = [this] { return dir.path(); };
    m.extract = [this](std::string_view source) {
      std::lock_guard lock(mutex);
      calls.push_back("extract " + std::string(source));
      return extracted;
    };
    m.type_icon = [this](std::string_view extension) {
      std::lock_guard lock(mutex);
      calls.push_back("type " + std::string(extension));
      return type_icon_png;
    };
    m.emit = [this](std::string_view event, const nlohmann::ordered_json& payload) {
      std::lock_guard lock(mutex);
      events.push_back(std::string(event) + " " + payload.dump());
    };
    return m;
  }
};

// Runs one worker over the given request (already queued by icon_for) until it is served.
void serve_one(tovima::index::IconService& service, const IconMaker& maker, const IconRequest& request) {
  auto [sender, receiver] = tovima::base::make_channel<IconRequest>();
  // Sets the mark icon_for would leave, so the tests can see the worker remove it.
  service.queued->lock()->insert(request.id);
  sender.send(request);
  // Dropping the sole sender closes the channel; without this the loop would wait for more
  // requests and never return.
  sender = {};
  // Workers share one receiver behind a mutex, so even a single worker gets it in that form.
  auto shared = std::make_shared<tovima::base::MutexGuarded<tovima::base::Receiver<IconRequest>>>(std::move(receiver));
  tovima::index::icon_worker_loop(shared, service, maker);  // returns once the channel is drained
}

std::string url_of(std::string_view bytes) { return "data:image/png;base64," + tovima::base::base64_encode(bytes); }

TEST(IconWorker, ANonEmptyCacheFileIsServedUnchangedWithoutAskingTheShell) {
  MakerRig rig;
  rig.dir.write_file(kId + ".png", "not even a png");
  tovima::index::IconService service;
  serve_one(service, rig.maker(), {kId, "C:\\app.exe"});
  EXPECT_TRUE(rig.calls.empty());
  ASSERT_NE(service.cache->get(kId), nullptr);
  EXPECT_EQ(*service.cache->get(kId), url_of("not even a png"));
  EXPECT_EQ(rig.events, std::vector<std::string>{"tovima://icons {\"icons\":[[\"" + kId + "\",\"" +
                                                 url_of("not even a png") + "\"]]}"});
  EXPECT_FALSE(service.queued->lock()->contains(kId));
}

TEST(IconWorker, AnEmptyCacheFileCountsAsMissingAndIsRewritten) {
  MakerRig rig;
  rig.dir.write_file(kId + ".png", "");
  rig.extracted = "PNGBYTES";
  tovima::index::IconService service;
  serve_one(service, rig.maker(), {kId, "C:\\app.exe"});
  // One call only: once extraction succeeds, the file type is not asked for.
  EXPECT_EQ(rig.calls, std::vector<std::string>{"extract C:\\app.exe"});
  EXPECT_EQ(tovima::base::read_file(rig.dir / (kId + ".png")), "PNGBYTES");
  EXPECT_EQ(*service.cache->get(kId), url_of("PNGBYTES"));
}

TEST(IconWorker, FallsBackToTheFileTypeIconByTheLastComponentsExtension) {
  struct Case {
    const char* source;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"shell:AppsFolder\\Contoso.App_8wekyb3d8bbwe!App",
       {"extract shell:AppsFolder\\Contoso.App_8wekyb3d8bbwe!App", "type App_8wekyb3d8bbwe!App"}},
      {"C:\\Tools\\run.cmd", {"extract C:\\Tools\\run.cmd", "type cmd"}},
      {"C:\\dotted.dir\\noext", {"extract C:\\dotted.dir\\noext"}},
      {"C:\\x\\.hidden", {"extract C:\\x\\.hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    MakerRig rig;
    rig.type_icon_png = "TYPEPNG";
    tovima::index::IconService service;
    serve_one(service, rig.maker(), {kId, c.source});
    EXPECT_EQ(rig.calls, c.calls);
    // A second call means the source had an extension and the type icon was used, as run.cmd gives
    // cmd. Without one, TYPEPNG is never asked for and the icon fails.
    const bool by_type = c.calls.size() == 2;
    EXPECT_EQ(service.cache->get(kId) != nullptr, by_type);
    EXPECT_EQ(service.failed->lock()->contains(kId), !by_type);
    EXPECT_EQ(tovima::base::read_file(rig.dir / (kId + ".png")).has_value(), by_type);
  }
}

TEST(IconWorker, AnIconThatCannotBeMadeIsMarkedFailedWithoutAnEvent) {
  MakerRig rig;
  tovima::index::IconService service;
  serve_one(service, rig.maker(), {kId, "C:\\app.exe"});
  EXPECT_TRUE(rig.events.empty());
  EXPECT_EQ(service.cache->get(kId), nullptr);
  EXPECT_TRUE(service.failed->lock()->contains(kId));
  EXPECT_FALSE(service.queued->lock()->contains(kId));
}

// Identifiers name the cache files: one that is not an identifier reaches neither the disk
// nor the shell, even when a file waits where its name would lead.
TEST(IconWorker, RefusesWhatIsNotAnIdentifier) {
  const std::pair<const char*, const char*> cases[] = {
      {"a path out of the folder", "../outside"},
      {"upper-case digits", "0123456789ABCDEF"},
  };
  for (const auto& [name, id] : cases) {
    SCOPED_TRACE(name);
    MakerRig rig;
    rig.dir.write_file("outside.png", "PLANTED");
    rig.dir.write_file("icons/0123456789ABCDEF.png", "PLANTED");
    rig.extracted = "PNGBYTES";
    IconMaker maker = rig.maker();
    // Moves the cache one level down, so ../outside plus .png would lead to the planted
    // outside.png, still inside the temporary folder.
    maker.cache_dir = [&rig] { return rig.dir / "icons"; };
    tovima::index::IconService service;
    serve_one(service, maker, {id, "C:\\app.exe"});
    EXPECT_TRUE(rig.calls.empty()) << "the shell is not asked";
    EXPECT_TRUE(rig.events.empty());
    EXPECT_EQ(service.cache->get(id), nullptr);
    EXPECT_TRUE(service.failed->lock()->contains(id));
    EXPECT_EQ(tovima::base::read_file(rig.dir / "outside.png"), "PLANTED");
    EXPECT_EQ(tovima::base::read_file(rig.dir / "icons/0123456789ABCDEF.png"), "PLANTED");
  }
}

TEST(IconWorker, ReinsertingAfterTheQueuedGapReplacesTheCachedUrl) {
  MakerRig rig;
  rig.extracted = "FIRST";
  tovima::index::IconService service;
  serve_one(service, rig.maker(), {kId, "C:\\app.exe"});
  rig.dir.write_file(kId + ".png", "SECOND");  // the file changed since
  // FIRST is already cached, yet the worker goes to the file again and its bytes replace the old
  // URL under the same key.
  serve_one(service, rig.maker(), {kId, "C:\\app.exe"});
  EXPECT_EQ(*service.cache->get(kId), url_of("SECOND"));
  EXPECT_EQ(service.cache->size(), 1u);
  EXPECT_EQ(rig.events.size(), 2u);
}

TEST(IconService, FourWorkersServeEveryQueuedIconAndEndWhenTheServiceGoes) {
  MakerRig rig;
  rig.extracted = "PNG";
  auto started = tovima::index::start_icon_service(rig.maker());
  ASSERT_EQ(started.workers.size(), 4u);
  constexpr const char* digits = "0123456789abcdef";
  for (int n = 0; n < 40; ++n) {
    // Two hexadecimal digits after fourteen zeros give 40 different identifiers: n = 39 ends in
    // 27, since 39 = 2 * 16 + 7. A repeated one would upset the counts below.
    const std::string id = std::string(14, '0') + digits[n / 16] + digits[n % 16];
    tovima::index::icon_for(started.service, id, "C:\\a.exe");
  }
  auto cache = started.service.cache;
  started.service.requests = {};  // closes the channel: the workers drain it and end
  // After the joins no thread touches the rig, so its events can be read without the mutex.
  for (auto& worker : started.workers) worker.join();
  EXPECT_EQ(cache->size(), 40u);
  EXPECT_EQ(rig.events.size(), 40u);
  EXPECT_TRUE(started.service.queued->lock()->empty());
}

}  // namespace
