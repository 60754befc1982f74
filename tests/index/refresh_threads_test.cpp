/*
 * Drives the watch callback and the bodies of two refresh threads over in-memory channels, with no
 * folder watched and no index built. The tests hold the far ends: they send ChangeSignal values or
 * close the sender, and read the IndexRequest values that come out of the other channel. A sender
 * is closed by assigning an empty one to it, a receiver by moving it into a scope that ends. Joins
 * come after the event that makes a thread return, because a join before it would hang the test.
 */
#include "index/refresh_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using tovima::index::ChangeSignal;
using tovima::index::IndexRequest;
using tovima::index::IndexRequestKind;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WatchCallback, ASuccessfulNoticeSendsOneSignalAnErrorNone) {
  auto [signals, receiver] = tovima::base::make_channel<ChangeSignal>();
  tovima::index::watch_callback(signals, true);
  tovima::index::watch_callback(signals, false);
  tovima::index::watch_callback(signals, true);
  // Closes the channel, so that the loop below ends after the queued signals instead of blocking
  // for a third one.
  signals = {};
  int received = 0;
  while (receiver.recv()) ++received;
  EXPECT_EQ(received, 2);
}

TEST(WatchDebounce, TenChangesThreeHundredMillisecondsApartGiveOneScanAfterTheQuietPeriod) {
  auto [signals, signal_receiver] = tovima::base::make_channel<ChangeSignal>();
  auto [requests, request_receiver] = tovima::base::make_channel<IndexRequest>();
  std::thread watch(tovima::index::watch_debounce_thread, std::move(signal_receiver), std::move(requests),
                    tovima::index::watch_quiet_period);

  // Nine sleeps of 300 ms spread the ten changes over at least 2700 ms.
  Clock::time_point last_signal;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) std::this_thread::sleep_for(300ms);
    // Taken before the send: the quiet period starts when the thread receives the change,
    // which a busy machine may let happen before this thread runs again.
    last_signal = Clock::now();
    signals.send(ChangeSignal{});
    std::optional<IndexRequest> early;
    // A wait of 0 ms is a poll: a request found here would mean that the burst had been split.
    EXPECT_EQ(request_receiver.recv_for(0ms, early), tovima::base::RecvStatus::Timeout) << "after change " << i;
  }
  std::optional<IndexRequest> scan = request_receiver.recv();
  const auto waited = Clock::now() - last_signal;
  ASSERT_TRUE(scan);
  EXPECT_EQ(scan->kind, IndexRequestKind::StartMenuScan);
  EXPECT_FALSE(scan->reply);
  EXPECT_GE(waited, 1200ms);
  EXPECT_LT(waited, 3000ms);  // about the quiet period, not another burst's worth

  std::optional<IndexRequest> more;
  EXPECT_EQ(request_receiver.recv_for(1500ms, more), tovima::base::RecvStatus::Timeout);
  signals = {};  // idle: the thread ends without another scan
  watch.join();
  EXPECT_EQ(request_receiver.recv_for(0ms, more), tovima::base::RecvStatus::Closed);
}

TEST(WatchDebounce, AClosedSignalChannelDuringABurstStillSendsItsScan) {
  auto [signals, signal_receiver] = tovima::base::make_channel<ChangeSignal>();
  auto [requests, request_receiver] = tovima::base::make_channel<IndexRequest>();
  // Both changes and the close are in place before the thread starts, so the outcome does not
  // depend on scheduling.
  signals.send(ChangeSignal{});
  signals.send(ChangeSignal{});
  signals = {};
  std::thread watch(tovima::index::watch_debounce_thread, std::move(signal_receiver), std::move(requests), 10s);
  watch.join();  // no quiet period waited: the close ends the burst
  std::optional<IndexRequest> scan = request_receiver.recv();
  ASSERT_TRUE(scan);
  EXPECT_EQ(scan->kind, IndexRequestKind::StartMenuScan);
  EXPECT_FALSE(request_receiver.recv());
}

TEST(WatchDebounce, EndsWhenTheScanCannotBeSent) {
  auto [signals, signal_receiver] = tovima::base::make_channel<ChangeSignal>();
  auto [requests, request_receiver] = tovima::base::make_channel<IndexRequest>();
  { auto gone = std::move(request_receiver); }
  std::thread watch(tovima::index::watch_debounce_thread, std::move(signal_receiver), std::move(requests), 10ms);
  // The request receiver is already gone, so the scan that follows this change fails to send.
  signals.send(ChangeSignal{});
  watch.join();  // ends although its signal channel is still open
}

TEST(DailyReindex, SendsAFullScanWithoutReplyEveryPeriodAndEndsWhenSendingFails) {
  auto [requests, request_receiver] = tovima::base::make_channel<IndexRequest>();
  const auto started = Clock::now();
  std::thread daily(tovima::index::daily_reindex_thread, std::move(requests), 50ms);
  for (int i = 0; i < 2; ++i) {
    std::optional<IndexRequest> scan = request_receiver.recv();
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->kind, IndexRequestKind::FullScan);
    EXPECT_FALSE(scan->reply);
  }
  // Two periods of 50 ms make 100 ms; a thread that sent its first request at once would deliver
  // the second after about 50 ms.
  EXPECT_GE(Clock::now() - started, 100ms);  // the first one only after a whole period
  { auto gone = std::move(request_receiver); }
  daily.join();
}

}  // namespace
