// The four icon workers on the real shell: each opens its own COM apartment, extracts,
// writes the PNG file and announces the icon.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "base/env_var.h"
#include "base/file_io.h"
#include "index/icon_png.h"
#include "index/icon_worker.h"
#include "index/png_reader.h"
#include "support/temp_dir.h"

namespace tovima::index {
namespace {

using namespace std::chrono_literals;

TEST(IconWorkersOnTheShell, ProduceRealIconsFilesAndEvents) {
  test_support::TempDir dir;
  std::mutex mutex;
  std::vector<nlohmann::json> events;  // guarded by mutex
  // Keeps the real shell callbacks and replaces only the folder and the event sink, so the files
  // land in the temporary folder.
  IconMaker maker = system_icon_maker();
  maker.cache_dir = [path = dir.path()] { return path; };
  maker.emit = [&](std::string_view event, const nlohmann::ordered_json& payload) {
    std::lock_guard lock(mutex);
    // Runs on the worker threads; events of other names are left out so that the count below means
    // icons.
    if (event == base::icons_event) events.push_back(payload);
  };
  StartedIconService started = start_icon_service(std::move(maker));
  ASSERT_EQ(started.workers.size(), 4u);

  const std::string windows = base::env_var("SystemRoot").value_or("C:\\windows");
  const std::string sources[] = {windows + "\\notepad.exe", windows + "\\regedit.exe", windows + "\\explorer.exe"};
  const std::string ids[] = {"00000000000000a1", "00000000000000a2", "00000000000000a3"};
  for (int i = 0; i < 3; ++i) icon_for(started.service, ids[i], sources[i]);  // queues each once

  // Polls for at most 300 * 100 ms = 30 seconds. The lock is released before each sleep, or the
  // workers could not add events meanwhile.
  for (int wait = 0; wait < 300; ++wait) {
    {
      std::lock_guard lock(mutex);
      if (events.size() == 3) break;
    }
    std::this_thread::sleep_for(100ms);
  }
  auto cache = started.service.cache;
  // Closing the channel lets the workers end. They must be joined before events is read without
  // the lock, and before the mutex and events they refer to go out of scope.
  started.service.requests = {};
  for (std::thread& worker : started.workers) worker.join();

  ASSERT_EQ(events.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(sources[i]);
    const IconUrl url = cache->get(ids[i]);
    ASSERT_NE(url, nullptr);
    const std::optional<std::string> png = base::read_file(dir / (ids[i] + ".png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(*url, png_data_url(*png));
    const test::PngReadResult read = test::read_png(*png);
    // The result holds either the decoded image or an error text, and the text is fetched only
    // when the check fails.
    ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(read)) << std::get<std::string>(read);
    EXPECT_GE(std::get<test::DecodedPng>(read).image.width, 16u);
  }
}

}  // namespace
}  // namespace tovima::index
