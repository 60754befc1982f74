/*
 * Drives LinesPageHost as the browser driver would, with a fake app for the windows and small
 * lambdas as dispatcher and asset answerer. Tests send lines through handle_line or call the host
 * directly, then compare what it wrote. Each written line is kept twice: parsed, to compare
 * content, and raw, to compare key order.
 */
#include "page_host/page_host_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_app.h"

namespace tovima::desktop {
namespace {

using nlohmann::json;
using test_support::FakeApp;

class LinesPageHostTest : public testing::Test {
 protected:
  // Both commands resolve before they return, so the tests compare lines without waiting for a
  // thread.
  LinesPageHostTest()
      : host(app,
             [](CommandCall call) {
               if (call.name == "stats") {
                 call.responder.resolve({{"total", 9}, {"start_menu", 3}, {"elapsed_ms", 40}});
                 return true;
               }
               if (call.name != "echo") return false;
               call.responder.resolve(std::get<json>(call.payload));
               return true;
             },
             [](std::string_view uri) {
               if (uri == "https://tovima.invalid/index.html") {
                 return HttpAnswer{200, "OK", {{"Content-Type", "text/html"}}, "hi!"};
               }
               return HttpAnswer{403, "Forbidden", {}, {}};
             },
             [this](std::string line) {
               // Parsing must come before the move below takes the text; a line that is not JSON
               // throws and fails the test.
               written.push_back(json::parse(line));
               lines.push_back(std::move(line));
             }) {
    WindowDeclaration declaration;
    declaration.label = "main";
    FakeApp::Window& window = app.add_window(declaration);
    // 800 x 500 physical pixels at 1.25 make the 640 x 400 that the open line reports.
    window.scale_factor = 1.25;
    window.size = {800, 500};
  }

  // The bridge message is dumped to text and placed as a string in the line, because handle_line
  // reads data as text.
  void from_page(const json& data, const char* source = "https://tovima.invalid/index.html") {
    host.handle_line(json({{"kind", "message"}, {"label", "main"}, {"source", source}, {"data", data.dump()}}).dump());
  }

  FakeApp app;
  std::vector<json> written;
  std::vector<std::string> lines;  // as written, for the order of their keys
  // Declared last because its callback fills the vectors and it refers to the app: they must be
  // built before it and destroyed after it.
  LinesPageHost host;
};

// The drag message has no id and yields a drag line in place of a reply; a null payload reaches
// the page as null.
TEST_F(LinesPageHostTest, OpensPagesAndCarriesTheBridgeBothWays) {
  ASSERT_TRUE(host.open_page("main", 0, "index.html").ok());
  from_page({{"kind", "invoke"}, {"id", 1}, {"command", "echo"}, {"args", {{"q", 1}}}});
  from_page({{"kind", "window"}, {"id", 2}, {"op", "scaleFactor"}});
  from_page({{"kind", "listen"}, {"id", 3}, {"event", "tovima://shown"}});
  from_page({{"kind", "drag"}});
  host.emit("tovima://shown", nullptr);
  host.close_page("main");
  const std::vector<json> expected = {
      {{"kind", "open"}, {"label", "main"}, {"width", 640}, {"height", 400}, {"url", "https://tovima.invalid/index.html"}},
      {{"kind", "post"}, {"label", "main"}, {"data", {{"kind", "reply"}, {"id", 1}, {"ok", true}, {"value", {{"q", 1}}}}}},
      {{"kind", "post"}, {"label", "main"}, {"data", {{"kind", "reply"}, {"id", 2}, {"ok", true}, {"value", 1.25}}}},
      {{"kind", "post"}, {"label", "main"}, {"data", {{"kind", "reply"}, {"id", 3}, {"ok", true}, {"value", nullptr}}}},
      {{"kind", "drag"}, {"label", "main"}},
      {{"kind", "post"}, {"label", "main"}, {"data", {{"kind", "event"}, {"event", "tovima://shown"}, {"payload", nullptr}}}},
      {{"kind", "close"}, {"label", "main"}},
  };
  EXPECT_EQ(written, expected);
}

TEST_F(LinesPageHostTest, RepliesAndEventsKeepTheirKeysInTheOrderTheNativeSideWroteThem) {
  ASSERT_TRUE(host.open_page("main", 0, "index.html").ok());
  from_page({{"kind", "invoke"}, {"id", 1}, {"command", "stats"}});
  from_page({{"kind", "listen"}, {"id", 2}, {"event", "tovima://reindexed"}});
  host.emit("tovima://reindexed", nlohmann::ordered_json{{"total", 9}, {"start_menu", 3}, {"elapsed_ms", 40}});
  // The lines are open, stats reply, listen reply and event. Two are compared as text because
  // plain json sorts its keys, which would put elapsed_ms first.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1],
            R"({"kind":"post","label":"main","data":{"kind":"reply","id":1,"ok":true,)"
            R"("value":{"total":9,"start_menu":3,"elapsed_ms":40}}})");
  EXPECT_EQ(lines[3],
            R"({"kind":"post","label":"main","data":{"kind":"event","event":"tovima://reindexed",)"
            R"("payload":{"total":9,"start_menu":3,"elapsed_ms":40}}})");
}

// 1001 / 1.25 = 800.8 rounds to 801; at scale 2.0, 500.5 rounds away from zero to 501. The three
// lines are the open line and two resizes.
TEST_F(LinesPageHostTest, ResizesTheViewportToTheInnerSizeInCssPixels) {
  ASSERT_TRUE(host.open_page("main", 0, "index.html").ok());
  app.window("main")->size = {1001, 250};
  host.window_resized("main");
  host.window_resized("settings");  // no page there: nothing to say
  app.window("main")->scale_factor = 2.0;
  host.window_resized("main");
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[1], json({{"kind", "resize"}, {"label", "main"}, {"width", 801}, {"height", 200}}));
  EXPECT_EQ(written[2], json({{"kind", "resize"}, {"label", "main"}, {"width", 501}, {"height", 125}}));
}

// No page is opened first, since requests do not depend on one; aGkh is the Base64 form of the
// body "hi!".
TEST_F(LinesPageHostTest, AnswersRequestsThroughTheAssetProtocol) {
  host.handle_line(R"({"kind":"request","id":7,"uri":"https://tovima.invalid/index.html"})");
  host.handle_line(R"({"kind":"request","id":8,"uri":"https://example.com/x.js"})");
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], json({{"kind", "response"}, {"id", 7}, {"status", 200}, {"reason", "OK"},
                              {"headers", json::array({json::array({"Content-Type", "text/html"})})}, {"body", "aGkh"}}));
  EXPECT_EQ(written[1]["status"], 403);
  EXPECT_EQ(written[1]["body"], "");
}

// Covers three failures: text that is not JSON, an unknown kind, and a message for a label without
// a page. Each gets its own error line, and the host goes on to the next.
TEST_F(LinesPageHostTest, LinesItCannotUseAreReported) {
  host.handle_line("nonsense");
  host.handle_line(R"({"kind":"teleport"})");
  from_page({{"kind", "invoke"}, {"id", 1}, {"command", "echo"}});  // no page opened yet
  ASSERT_EQ(written.size(), 3u);
  for (const json& line : written) EXPECT_EQ(line["kind"], "error");
}

}  // namespace
}  // namespace tovima::desktop
