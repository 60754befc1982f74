/*
 * Checks the channel and the one-shot reply pair, whose ends signal closing by being destroyed.
 * Senders can be copied, and the receiver sees the channel as closed only once the last copy is
 * gone and the queue is empty. Losing the receiving end makes send return false, and losing a
 * one-shot sender makes wait return nothing. The tests drop an end by moving it into a local of an
 * inner block or by assigning an empty sender.
 */
#include "base/channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/oneshot.h"

namespace {

using tovima::base::make_channel;
using tovima::base::make_oneshot;
using tovima::base::RecvStatus;
using namespace std::chrono_literals;

TEST(Channel, DeliversInSendingOrderThenClosesWhenTheLastSenderGoes) {
  auto [sender, receiver] = make_channel<int>();
  {
    // The clone ends with this block, yet the channel stays open because sender still belongs to
    // it.
    auto clone = sender;
    EXPECT_TRUE(sender.send(1));
    EXPECT_TRUE(clone.send(2));
  }
  EXPECT_TRUE(sender.send(3));
  sender = {};  // the last sender: queued values are still delivered, then "closed"
  EXPECT_EQ(receiver.recv(), 1);
  EXPECT_EQ(receiver.recv(), 2);
  EXPECT_EQ(receiver.recv(), 3);
  EXPECT_EQ(receiver.recv(), std::nullopt);
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
  auto [sender, receiver] = make_channel<std::string>();
  { auto gone = std::move(receiver); }
  EXPECT_FALSE(sender.send("late"));
  // A default-made sender belongs to no channel, so its send fails too.
  EXPECT_FALSE(tovima::base::Sender<int>{}.send(1));
}

TEST(Channel, WaitWithLimitTellsValueTimeoutAndClosed) {
  auto [sender, receiver] = make_channel<int>();
  std::optional<int> value;
  EXPECT_EQ(receiver.recv_for(10ms, value), RecvStatus::Timeout);
  EXPECT_FALSE(value);
  sender.send(7);
  EXPECT_EQ(receiver.recv_for(10ms, value), RecvStatus::Value);
  EXPECT_EQ(value, 7);
  sender = {};
  EXPECT_EQ(receiver.recv_for(10s, value), RecvStatus::Closed);
  // value held 7 before this call, so a Closed result must also have cleared it.
  EXPECT_FALSE(value);
}

TEST(Channel, ABlockedReceiverWakesForAValueFromAnotherThread) {
  auto [sender, receiver] = make_channel<int>();
  std::thread producer([sender = std::move(sender)] {
    // The pause makes it likely that recv is already waiting when the value is sent.
    std::this_thread::sleep_for(20ms);
    sender.send(42);
  });
  EXPECT_EQ(receiver.recv(), 42);
  producer.join();
  EXPECT_EQ(receiver.recv(), std::nullopt);  // the producer's sender went with it
}

TEST(Channel, DroppingTheReceiverDropsQueuedValues) {
  // Queued requests own their reply senders: dropping them must close the replies.
  auto [sender, receiver] = make_channel<tovima::base::OneshotSender<int>>();
  auto [reply, waiter] = make_oneshot<int>();
  sender.send(std::move(reply));
  { auto gone = std::move(receiver); }
  EXPECT_EQ(waiter.wait(), std::nullopt);
}

TEST(Oneshot, ReplyReachesTheWaiterAcrossThreads) {
  auto [reply, waiter] = make_oneshot<std::string>();
  std::thread answerer([reply = std::move(reply)]() mutable { EXPECT_TRUE(reply.send("done")); });
  EXPECT_EQ(waiter.wait(), "done");
  answerer.join();
}

TEST(Oneshot, ADroppedSenderIsSeenAsNoReplyAtOnce) {
  auto [reply, waiter] = make_oneshot<int>();
  { auto dropped = std::move(reply); }
  EXPECT_EQ(waiter.wait(), std::nullopt);
}

TEST(Oneshot, SendFailsWhenTheWaiterGaveUp) {
  auto [reply, waiter] = make_oneshot<int>();
  { auto gone = std::move(waiter); }
  EXPECT_FALSE(reply.send(1));
}

}  // namespace
