/*
 * Drives a BridgeRouter with the JSON text a page would send and checks what it does with it. The
 * fixture gives the router a scripted dispatcher and one attached page whose fake window logs its
 * calls. A message enters through handle_message with a page id and a source address; its effect
 * is then read from the dispatcher's call list, the window's log or the page's posted messages.
 * Posted messages pile up in order within a test, so a test that checks events after subscribing
 * clears them first.
 */
#include "desktop/bridge/bridge_router.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovima::desktop {
namespace {

using nlohmann::json;

constexpr const char* ours = "https://tovima.invalid/index.html";

// Operations are logged before the failure switch is consulted, so a test can tell an operation
// that was refused before reaching the window (empty log) from one that reached it and failed.
class FakeWindow final : public BridgeWindow {
 public:
  explicit FakeWindow(std::string label) : label_(std::move(label)) {}
  std::string label() const override { return label_; }
  base::Result<double> scale_factor() override {
    calls.push_back("scale_factor");
    return 1.5;
  }
  base::Result<PhysicalSize> inner_size() override {
    calls.push_back("inner_size");
    if (failing) return base::fail("no window");
    return PhysicalSize{792, 226};
  }
  WindowStatus set_size(PhysicalSize size) override {
    calls.push_back("set_size " + std::to_string(size.width) + "x" + std::to_string(size.height));
    return failing ? WindowStatus("no window") : std::nullopt;
  }
  WindowStatus show() override { return record("show"); }
  WindowStatus set_focus() override { return record("set_focus"); }
  WindowStatus close() override {
    // The hook runs inside the operation and before it is logged, which lets a test detach the
    // page while the router is still in the middle of handling the close.
    if (on_close) on_close();
    return record("close");
  }
  void start_dragging() override { calls.push_back("start_dragging"); }

  std::vector<std::string> calls;
  // Makes every operation that returns a status, and inner_size, fail with "no window";
  // scale_factor still answers 1.5.
  bool failing = false;
  std::function<void()> on_close;

 private:
  // An empty status means success, and a text is the error that the page should receive.
  WindowStatus record(const char* call) {
    calls.push_back(call);
    return failing ? WindowStatus("no window") : std::nullopt;
  }
  std::string label_;
};

// The callback given to the router captures this, so a Page must stay at the same address once
// attached and must outlive anything posted to it.
struct Page {
  FakeWindow window;
  std::vector<json> posted;
  BridgeRouter::PageId id = 0;

  explicit Page(std::string label) : window(std::move(label)) {}
  void attach(BridgeRouter& router) {
    // Parsing throws on malformed text, so only valid JSON ever lands in posted. The id is
    // assigned here, and messages sent for the page before that would carry 0.
    id = router.attach_page(window, [this](std::string text) { posted.push_back(json::parse(text)); });
  }
};

// Replies are compared as whole objects, so a stray "error" beside "value" would fail the test. An
// operation without a result is expected to carry an explicit null value, not to leave the key
// out.
json reply_ok(std::uint64_t id, json value) {
  return {{"kind", "reply"}, {"id", id}, {"ok", true}, {"value", std::move(value)}};
}
json reply_error(std::uint64_t id, std::string error) {
  return {{"kind", "reply"}, {"id", id}, {"ok", false}, {"error", std::move(error)}};
}

class BridgeRouterTest : public testing::Test {
 protected:
  BridgeRouterTest() {
    // Each name scripts one way a command can end. The return value says whether the name was
    // known: false makes the router answer "not found". The name is recorded before any matching,
    // so unknown commands show up in calls too.
    router.set_dispatcher([this](CommandCall call) {
      calls.push_back(call.name);
      if (call.name == "echo") {
        // Works only while the payload holds JSON; std::get throws for any other alternative of
        // the variant.
        call.responder.resolve(std::get<json>(call.payload));
        return true;
      }
      if (call.name == "fail") {
        call.responder.reject("it failed");
        return true;
      }
      if (call.name == "later") {
        // The stored copy keeps the call open after the dispatcher returns; without it the call
        // would be rejected as ended without a reply.
        later.push_back(call.responder);
        return true;
      }
      if (call.name == "throws") throw std::runtime_error("boom");
      // Claims the command but keeps no responder, so the last copy goes away with the call and
      // that produces the rejection.
      if (call.name == "forgets") return true;
      return false;
    });
    main.attach(router);
  }

  void send(Page& page, const json& message, const char* source = ours) {
    router.handle_message(page.id, source, message.dump());
  }
  static json invoke(std::uint64_t id, const char* command, json args = json::object()) {
    return {{"kind", "invoke"}, {"id", id}, {"command", command}, {"args", std::move(args)}};
  }

  BridgeRouter router;
  Page main{"main"};
  std::vector<std::string> calls;
  // Members are destroyed in reverse order, so responders still held here go first, while main and
  // router are alive to take a last rejection.
  std::vector<Responder> later;
};

TEST_F(BridgeRouterTest, CommandsReachTheDispatcherAndTheirAnswersTheirPage) {
  send(main, invoke(1, "echo", {{"query", "co"}}));
  send(main, invoke(2, "fail"));
  EXPECT_EQ(calls, (std::vector<std::string>{"echo", "fail"}));
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[0], reply_ok(1, {{"query", "co"}}));
  EXPECT_EQ(main.posted[1], reply_error(2, "it failed"));
}

TEST_F(BridgeRouterTest, AnswersFromLaterAndFromOtherThreads) {
  send(main, invoke(3, "later"));
  EXPECT_TRUE(main.posted.empty());
  // The responder is copied into the thread, and join comes before posted is read, so the vector
  // is never touched from two threads at once. The reply is there right after the join, without
  // any loop being run.
  std::thread([responder = later.front()] { responder.resolve("done"); }).join();
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0], reply_ok(3, "done"));
}

// "Search" matches no branch and returns false. "throws" leaves its responder unanswered as well,
// yet gets a single reply carrying the exception's text, not a second one for ending without a
// reply.
TEST_F(BridgeRouterTest, UnknownFailingAndForgetfulCommandsAreAnsweredOnce) {
  send(main, invoke(4, "Search"));
  send(main, invoke(5, "throws"));
  send(main, invoke(6, "forgets"));
  ASSERT_EQ(main.posted.size(), 3u);
  EXPECT_EQ(main.posted[0], reply_error(4, "command \"Search\" not found"));
  EXPECT_EQ(main.posted[1], reply_error(5, "command \"throws\" failed: boom"));
  EXPECT_EQ(main.posted[2], reply_error(6, "command \"forgets\" ended without a reply"));
}

TEST_F(BridgeRouterTest, WithoutADispatcherEveryCommandIsUnknown) {
  BridgeRouter bare;
  Page page("main");
  page.attach(bare);
  bare.handle_message(page.id, ours, invoke(1, "search").dump());
  ASSERT_EQ(page.posted.size(), 1u);
  EXPECT_EQ(page.posted[0], reply_error(1, "command \"search\" not found"));
}

TEST_F(BridgeRouterTest, UndecodableMessagesAreRejectedWhenSomebodyWaits) {
  // The arguments are a string, so the call is refused, but id 9 can still be read and the waiting
  // caller gets its error. The next message yields no id, so there is nobody to answer and posted
  // stays at one.
  router.handle_message(main.id, ours, R"({"kind":"invoke","id":9,"command":"launch","args":"x"})");
  router.handle_message(main.id, ours, "not json");
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0], reply_error(9, "command \"launch\": the arguments are not a JSON object"));
}

TEST_F(BridgeRouterTest, ARefusedMessageIsAnsweredAndTheNextCallStillIs) {
  // 3000 nested arrays go far past the limit of 127 levels. The id stands ahead of the oversized
  // part in both bad messages, and each must still be answered under it.
  const std::string deep = R"({"kind":"invoke","id":1,"command":"echo","args":{"v":)" + std::string(3000, '[') +
                           std::string(3000, ']') + "}}";
  // The q's alone fill the whole allowance of 65536 bytes, so the envelope around them takes the
  // message over it.
  const std::string large =
      R"({"kind":"invoke","id":3,"command":"echo","args":{"q":")" + std::string(max_page_message_bytes, 'q') + "\"}}";
  router.handle_message(main.id, ours, deep);
  send(main, invoke(2, "echo", {{"query", "co"}}));
  router.handle_message(main.id, ours, large);
  send(main, invoke(4, "echo", {{"query", "cod"}}));
  EXPECT_EQ(calls, (std::vector<std::string>{"echo", "echo"})) << "only the good calls reach the dispatcher";
  EXPECT_EQ(main.posted,
            (std::vector<json>{reply_error(1, "the bridge message is nested deeper than 127 levels"),
                               reply_ok(2, {{"query", "co"}}),
                               reply_error(3, "the bridge message is larger than 65536 bytes"),
                               reply_ok(4, {{"query", "cod"}})}));
}

TEST_F(BridgeRouterTest, APageListensToABoundedNumberOfEvents) {
  const auto listen = [&](std::uint64_t id, const std::string& event) {
    send(main, {{"kind", "listen"}, {"id", id}, {"event", event}});
    // Relies on every listen being answered before handle_message returns; back() on an empty
    // vector would be undefined.
    return main.posted.back();
  };
  // Fills the limit exactly: with 32 allowed, the names run from event-0 to event-31. Asking for
  // event-0 again afterwards succeeds because a repeated name takes no new place.
  for (std::size_t i = 0; i < max_page_events; ++i) {
    ASSERT_EQ(listen(i, "tovima://event-" + std::to_string(i)), reply_ok(i, nullptr));
  }
  EXPECT_EQ(listen(100, "tovima://one-too-many"), reply_error(100, "a page listens to at most 32 events"));
  EXPECT_EQ(listen(101, "tovima://event-0"), reply_ok(101, nullptr)) << "a name it listens to already";

  main.posted.clear();
  // The refused name must not have been subscribed in spite of its error, while event-31, the last
  // one accepted, must still be delivered.
  router.emit("tovima://one-too-many", nullptr);
  router.emit("tovima://event-31", nullptr);
  EXPECT_EQ(main.posted, (std::vector<json>{{{"kind", "event"}, {"event", "tovima://event-31"}, {"payload", nullptr}}}));

  // Resetting drops the subscriptions but keeps the page attached under the same id, so the listen
  // that follows is answered and has room again.
  router.reset_page(main.id);
  EXPECT_EQ(listen(102, "tovima://one-too-many"), reply_ok(102, nullptr)) << "a new document starts afresh";
}

TEST_F(BridgeRouterTest, ForeignPagesReachNeitherCommandsNorTheWindow) {
  send(main, invoke(1, "echo"), "https://example.com/");
  send(main, {{"kind", "window"}, {"id", 2}, {"op", "show"}}, "https://example.com/");
  // A drag carries no id and gets no reply even when refused, which is why three messages leave
  // only two answers.
  send(main, {{"kind", "drag"}}, "https://example.com/");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(main.window.calls.empty());
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_FALSE(main.posted[0]["ok"].get<bool>());
  EXPECT_FALSE(main.posted[1]["ok"].get<bool>());
}

TEST_F(BridgeRouterTest, WindowOperationsReachThePagesOwnWindow) {
  Page settings("settings");
  settings.attach(router);
  send(main, {{"kind", "window"}, {"id", 1}, {"op", "scaleFactor"}});
  send(main, {{"kind", "window"}, {"id", 2}, {"op", "innerSize"}});
  send(main, {{"kind", "window"}, {"id", 3}, {"op", "setSize"}, {"width", 640}, {"height", 92}});
  send(settings, {{"kind", "window"}, {"id", 4}, {"op", "show"}});
  send(settings, {{"kind", "window"}, {"id", 5}, {"op", "setFocus"}});
  send(settings, {{"kind", "window"}, {"id", 6}, {"op", "close"}});
  EXPECT_EQ(main.window.calls, (std::vector<std::string>{"scale_factor", "inner_size", "set_size 640x92"}));
  EXPECT_EQ(settings.window.calls, (std::vector<std::string>{"show", "set_focus", "close"}));
  EXPECT_EQ(main.posted, (std::vector<json>{reply_ok(1, 1.5), reply_ok(2, {{"width", 792}, {"height", 226}}),
                                            reply_ok(3, nullptr)}));
  EXPECT_EQ(settings.posted, (std::vector<json>{reply_ok(4, nullptr), reply_ok(5, nullptr), reply_ok(6, nullptr)}));
}

TEST_F(BridgeRouterTest, WindowFailuresRejectWithTheirText) {
  main.window.failing = true;
  send(main, {{"kind", "window"}, {"id", 1}, {"op", "innerSize"}});
  send(main, {{"kind", "window"}, {"id", 2}, {"op", "show"}});
  EXPECT_EQ(main.posted, (std::vector<json>{reply_error(1, "no window"), reply_error(2, "no window")}));
}

// The message names no window: the label in the refusal comes from the window the page was
// attached with. The refused drag shows only in the empty call log.
TEST_F(BridgeRouterTest, AnUngrantedWindowIsRefused) {
  Page other("probe");
  other.attach(router);
  send(other, {{"kind", "window"}, {"id", 1}, {"op", "close"}});
  send(other, {{"kind", "drag"}});
  EXPECT_TRUE(other.window.calls.empty());
  ASSERT_EQ(other.posted.size(), 1u);
  EXPECT_EQ(other.posted[0]["error"], "window:close not allowed on window \"probe\"");
}

TEST_F(BridgeRouterTest, ClosingDetachesThePageAndTheReplyStillGoesOut) {
  // The page is detached from within its own close operation, so the router must still be able to
  // post the reply after its entry for the page is gone.
  main.window.on_close = [&] { router.detach_page(main.id); };
  send(main, {{"kind", "window"}, {"id", 1}, {"op", "close"}});
  EXPECT_EQ(main.posted, (std::vector<json>{reply_ok(1, nullptr)}));
  send(main, invoke(2, "echo"));
  EXPECT_TRUE(calls.empty()) << "a detached page is no longer heard";
}

TEST_F(BridgeRouterTest, DragsStartTheNativeMove) {
  send(main, {{"kind", "drag"}});
  EXPECT_EQ(main.window.calls, (std::vector<std::string>{"start_dragging"}));
  EXPECT_TRUE(main.posted.empty());
}

TEST_F(BridgeRouterTest, EventsReachEveryPageThatSubscribed) {
  Page settings("settings");
  settings.attach(router);
  send(main, {{"kind", "listen"}, {"id", 1}, {"event", "tovima://reindexed"}});
  send(settings, {{"kind", "listen"}, {"id", 1}, {"event", "tovima://reindexed"}});
  send(settings, {{"kind", "listen"}, {"id", 2}, {"event", "tovima://alt-space"}});
  // Drops the replies to the listen messages so that only events are compared below.
  main.posted.clear();
  settings.posted.clear();

  router.emit("tovima://reindexed", {{"total", 812}});
  router.emit("tovima://alt-space", "Alt+Space");
  // Nobody subscribed to this name, so it must add nothing to either page.
  router.emit("tovima://shown", nullptr);
  const json reindexed = {{"kind", "event"}, {"event", "tovima://reindexed"}, {"payload", {{"total", 812}}}};
  EXPECT_EQ(main.posted, (std::vector<json>{reindexed}));
  EXPECT_EQ(settings.posted,
            (std::vector<json>{reindexed,
                               {{"kind", "event"}, {"event", "tovima://alt-space"}, {"payload", "Alt+Space"}}}));

  router.reset_page(settings.id);
  router.emit("tovima://alt-space", "Alt+Space");
  // The two are the events delivered before the reset; a third would mean the old subscription
  // survived.
  EXPECT_EQ(settings.posted.size(), 2u) << "a new document subscribes again";
}

}  // namespace
}  // namespace tovima::desktop
