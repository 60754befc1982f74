/*
 * Checks how an icon lookup is answered from memory or turned into a request, and how icon memory
 * and the files on disk are cleared. The lookup tests hold the receiving end of the request
 * channel themselves and run no worker, so a queued identifier stays queued and whatever was sent
 * can be inspected. The deletion tests work on a temporary folder and need no service.
 */
#include "index/icon_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "support/temp_dir.h"

namespace {

using tovima::index::icon_for;
using tovima::index::IconRequest;
using tovima::index::IconService;
using namespace std::chrono_literals;

struct ServiceWithQueue {
  IconService service;
  tovima::base::Receiver<IconRequest> queue;

  ServiceWithQueue() {
    // Replaces the service's sender with one whose receiver stays here, so what icon_for sends
    // lands in queue instead of reaching a worker.
    auto [sender, receiver] = tovima::base::make_channel<IconRequest>();
    service.requests = std::move(sender);
    queue = std::move(receiver);
  }
  // The request waiting in the channel, if any (never blocks for long).
  std::optional<IconRequest> next_request() {
    std::optional<IconRequest> request;
    // Waits at most 1 ms; on a timeout request stays empty, which the tests read as nothing sent.
    queue.recv_for(1ms, request);
    return request;
  }
  bool queued(const std::string& id) { return service.queued->lock()->contains(id); }
  bool failed(const std::string& id) { return service.failed->lock()->contains(id); }
};

TEST(IconFor, AMissQueuesOneRequestAndAnswersNothing) {
  ServiceWithQueue s;
  EXPECT_EQ(icon_for(s.service, "a1", "C:\\x.exe"), nullptr);
  EXPECT_TRUE(s.queued("a1"));
  const auto request = s.next_request();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->id, "a1");
  EXPECT_EQ(request->source, "C:\\x.exe");

  // Shown again while outstanding: nothing more is sent.
  EXPECT_EQ(icon_for(s.service, "a1", "C:\\x.exe"), nullptr);
  EXPECT_FALSE(s.next_request());
}

TEST(IconFor, ACachedIconIsAnsweredWithoutARequest) {
  ServiceWithQueue s;
  s.service.cache->insert("a1", std::make_shared<const std::string>("data:image/png;base64,AA=="));
  const auto url = icon_for(s.service, "a1", "C:\\x.exe");
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(*url, "data:image/png;base64,AA==");
  EXPECT_FALSE(s.queued("a1"));
  EXPECT_FALSE(s.next_request());
}

TEST(IconFor, AFailedIdentifierIsNotAskedForAgain) {
  ServiceWithQueue s;
  s.service.failed->lock()->insert("a1");
  EXPECT_EQ(icon_for(s.service, "a1", "C:\\x.exe"), nullptr);
  EXPECT_FALSE(s.queued("a1"));
  EXPECT_FALSE(s.next_request());
}

TEST(IconFor, AFailedSendLeavesTheIdentifierQueued) {
  ServiceWithQueue s;
  { auto gone = std::move(s.queue); }
  // The receiver is already destroyed, so the send fails; the caller still just gets a null icon.
  EXPECT_EQ(icon_for(s.service, "a1", "C:\\x.exe"), nullptr);
  EXPECT_TRUE(s.queued("a1"));
}

TEST(ClearIconMemory, EmptiesCacheAndFailedSetButKeepsQueuedIdentifiers) {
  ServiceWithQueue s;
  s.service.cache->insert("cached", std::make_shared<const std::string>("u"));
  s.service.failed->lock()->insert("failed");
  icon_for(s.service, "queued", "src");
  tovima::index::clear_icon_memory(s.service);
  EXPECT_EQ(s.service.cache->size(), 0u);
  EXPECT_FALSE(s.failed("failed"));
  EXPECT_TRUE(s.queued("queued"));
  // A formerly failed identifier is asked for again.
  s.next_request();
  icon_for(s.service, "failed", "src2");
  // The request for "queued" had to be taken out of the channel first, or it would arrive here
  // instead.
  const auto request = s.next_request();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->id, "failed");
}

TEST(DeleteCachedIcons, RemovesFilesAndLeavesFolders) {
  tovima::test_support::TempDir dir;
  dir.write_file("icons/0123456789abcdef.png", "png");
  dir.write_file("icons/not-an-icon.txt", "x");
  dir.write_file("icons/sub/inner.png", "y");
  // Files directly in the folder go whatever their name or extension, while sub and its content
  // stay.
  tovima::index::delete_cached_icons_in(dir / "icons");
  EXPECT_FALSE(std::filesystem::exists(dir / "icons/0123456789abcdef.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "icons/not-an-icon.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "icons/sub/inner.png"));
}

TEST(DeleteCachedIcons, AMissingFolderIsIgnored) {
  tovima::test_support::TempDir dir;
  tovima::index::delete_cached_icons_in(dir / "absent");
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

}  // namespace
