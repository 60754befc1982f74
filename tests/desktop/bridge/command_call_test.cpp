/*
 * Checks that a command gets exactly one reply however its Responder is used. Copies of a
 * Responder share one call: the first answer from any copy reaches the sink, later ones are
 * dropped, and if the last copy goes away unanswered the sink gets a rejection. The error texts
 * for bad calls are pinned here as well.
 */
#include "desktop/bridge/command_call.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tovima::desktop {
namespace {

struct Recorded {
  std::vector<CommandReply> replies;
  // The sink captures this, so a Recorded has to be declared before the responders that use it and
  // outlive them.
  Responder::Sink sink() {
    return [this](CommandReply reply) { replies.push_back(std::move(reply)); };
  }
};

TEST(Responder, AnswersOnceWhicheverCopyAnswersFirst) {
  Recorded recorded;
  {
    Responder responder("search", recorded.sink());
    Responder copy = responder;
    copy.resolve({{"items", 1}});
    responder.reject("too late");
    copy.resolve(2);
    EXPECT_TRUE(responder.answered());
  }
  ASSERT_EQ(recorded.replies.size(), 1u);
  EXPECT_TRUE(recorded.replies[0].ok);
  EXPECT_EQ(recorded.replies[0].value, ReplyValue({{"items", 1}}));
}

TEST(Responder, RejectsWhenTheLastCopyGoesAwayUnanswered) {
  Recorded recorded;
  {
    Responder responder("launch", recorded.sink());
    Responder kept = responder;
    { Responder dropped = std::move(responder); }
    EXPECT_TRUE(recorded.replies.empty()) << "a copy still holds the call";
  }
  ASSERT_EQ(recorded.replies.size(), 1u);
  EXPECT_FALSE(recorded.replies[0].ok);
  EXPECT_EQ(recorded.replies[0].error, "command \"launch\" ended without a reply");
}

TEST(Responder, ARejectionCarriesItsTextUnchanged) {
  Recorded recorded;
  Responder("set_settings", recorded.sink()).reject("Não foi possível salvar.");
  ASSERT_EQ(recorded.replies.size(), 1u);
  EXPECT_FALSE(recorded.replies[0].ok);
  EXPECT_EQ(recorded.replies[0].error, "Não foi possível salvar.");
}

TEST(Responder, ManyThreadsRacingStillAnswerOnce) {
  std::atomic<int> deliveries{0};
  for (int round = 0; round < 20; ++round) {
    Responder responder("reindex", [&](CommandReply) { ++deliveries; });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([responder, i] {
        // Threads 1 and 3 resolve while 0 and 2 reject, so each round makes four attempts for one
        // delivery: 80 attempts, 20 deliveries.
        if (i % 2) responder.resolve(i); else responder.reject("no");
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  EXPECT_EQ(deliveries.load(), 20);
}

TEST(Responder, ASinkThatThrowsDoesNotEscape) {
  Responder responder("open_site", [](CommandReply) { throw std::runtime_error("page gone"); });
  EXPECT_NO_THROW(responder.resolve(nullptr));
  // The call counts as answered although its delivery threw, so it cannot be answered a second
  // time.
  EXPECT_TRUE(responder.answered());
}

TEST(CommandErrors, NameTheCommandAndTheArgument) {
  EXPECT_EQ(unknown_command_error("Search"), "command \"Search\" not found");
  EXPECT_EQ(missing_argument_error("search", "query"),
            "command \"search\": missing required argument \"query\"");
  EXPECT_EQ(invalid_argument_error("search", "limit", "expected an unsigned integer, got -1"),
            "command \"search\": invalid argument \"limit\": expected an unsigned integer, got -1");
  EXPECT_NE(raw_payload_error("launch").find("\"launch\""), std::string::npos);
  EXPECT_NE(arguments_not_object_error("launch").find("\"launch\""), std::string::npos);
}

}  // namespace
}  // namespace tovima::desktop
