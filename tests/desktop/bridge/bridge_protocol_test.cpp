/*
 * Checks both directions of the text protocol between a page and the application. Incoming JSON
 * becomes one of several message types, and whatever cannot be carried out becomes a bad message
 * with an error text and, where one could be read, the id of the waiting call. That id matters
 * because replies are matched to calls by it, so a refusal without it cannot reach its caller.
 * Outgoing replies and events are compared as exact text, which fixes the order of their keys as
 * well. Two helpers build messages of a chosen depth or size to test the limits from both sides.
 */
#include "desktop/bridge/bridge_protocol.h"

#include <string>

#include <gtest/gtest.h>

namespace tovima::desktop {
namespace {

using nlohmann::json;

TEST(DecodePageMessage, ReadsEachKind) {
  const PageMessage invoke =
      decode_page_message(R"({"kind":"invoke","id":7,"command":"search","args":{"query":"co","limit":8}})");
  ASSERT_TRUE(std::holds_alternative<InvokeMessage>(invoke));
  EXPECT_EQ(std::get<InvokeMessage>(invoke).id, 7u);
  EXPECT_EQ(std::get<InvokeMessage>(invoke).command, "search");
  EXPECT_EQ(std::get<InvokeMessage>(invoke).args, json({{"query", "co"}, {"limit", 8}}));

  const PageMessage resize =
      decode_page_message(R"({"kind":"window","id":8,"op":"setSize","width":792,"height":226})");
  ASSERT_TRUE(std::holds_alternative<WindowMessage>(resize));
  EXPECT_EQ(std::get<WindowMessage>(resize).operation, PageOperation::SetSize);
  EXPECT_EQ(std::get<WindowMessage>(resize).width, 792u);
  EXPECT_EQ(std::get<WindowMessage>(resize).height, 226u);

  const PageMessage listen = decode_page_message(R"({"kind":"listen","id":9,"event":"tovima://shown"})");
  ASSERT_TRUE(std::holds_alternative<ListenMessage>(listen));
  EXPECT_EQ(std::get<ListenMessage>(listen).event, "tovima://shown");

  // A drag needs no id.
  EXPECT_TRUE(std::holds_alternative<DragMessage>(decode_page_message(R"({"kind":"drag"})")));
}

TEST(DecodePageMessage, WindowOperationsByName) {
  const std::pair<const char*, PageOperation> cases[] = {
      {"scaleFactor", PageOperation::ScaleFactor}, {"innerSize", PageOperation::InnerSize},
      {"show", PageOperation::Show},               {"setFocus", PageOperation::SetFocus},
      {"close", PageOperation::Close},
  };
  for (const auto& [op, operation] : cases) {
    SCOPED_TRACE(op);
    const PageMessage message =
        decode_page_message(json({{"kind", "window"}, {"id", 1}, {"op", op}}).dump());
    ASSERT_TRUE(std::holds_alternative<WindowMessage>(message));
    EXPECT_EQ(std::get<WindowMessage>(message).operation, operation);
  }
}

TEST(DecodePageMessage, InvokeWithoutArgumentsGetsAnEmptyObject) {
  // A missing argument field and an explicit null are treated alike, so a command can count on
  // receiving an object.
  for (const char* text : {R"({"kind":"invoke","id":1,"command":"ui_config"})",
                           R"({"kind":"invoke","id":1,"command":"ui_config","args":null})"}) {
    SCOPED_TRACE(text);
    const PageMessage message = decode_page_message(text);
    ASSERT_TRUE(std::holds_alternative<InvokeMessage>(message));
    EXPECT_EQ(std::get<InvokeMessage>(message).args, json::object());
  }
}

TEST(DecodePageMessage, RejectsWhatItCannotCarryOut) {
  struct Case {
    const char* name;
    const char* text;
    // No value means that no usable id could be read, so there is no call to answer.
    std::optional<std::uint64_t> id;  // the call that gets the rejection
    const char* error_part;
  };
  // Rows without a usable id fail on that even when the rest is sound. The id 9007199254740992 is
  // 2^53, just past the integers a JavaScript number holds exactly. The width 4294967296 is 2^32,
  // one more than 32 unsigned bits can hold. Later rows have a good id, which must come back with
  // the error so that the page's call can be rejected.
  const Case cases[] = {
      {"not JSON", "{kind", std::nullopt, "not a JSON object"},
      {"not an object", "[1,2]", std::nullopt, "not a JSON object"},
      {"no id", R"({"kind":"invoke","command":"search"})", std::nullopt, "no usable id"},
      {"negative id", R"({"kind":"invoke","id":-1,"command":"search"})", std::nullopt, "no usable id"},
      {"fractional id", R"({"kind":"invoke","id":1.5,"command":"search"})", std::nullopt, "no usable id"},
      {"id beyond 2^53", R"({"kind":"invoke","id":9007199254740992,"command":"x"})", std::nullopt,
       "no usable id"},
      {"no kind", R"({"id":3})", 3, "no kind"},
      {"unknown kind", R"({"kind":"eval","id":3})", 3, "\"eval\""},
      {"no command", R"({"kind":"invoke","id":4})", 4, "command name"},
      {"arguments as an array", R"({"kind":"invoke","id":5,"command":"launch","args":[1]})", 5,
       "command \"launch\": the arguments are not a JSON object"},
      {"arguments as a string", R"({"kind":"invoke","id":5,"command":"search","args":"q"})", 5,
       "command \"search\""},
      {"unknown window operation", R"({"kind":"window","id":6,"op":"maximize"})", 6, "\"maximize\""},
      {"setSize without height", R"({"kind":"window","id":6,"op":"setSize","width":1})", 6, "setSize"},
      {"setSize with a fraction", R"({"kind":"window","id":6,"op":"setSize","width":1.5,"height":2})",
       6, "setSize"},
      {"setSize negative", R"({"kind":"window","id":6,"op":"setSize","width":-1,"height":2})", 6,
       "setSize"},
      {"setSize beyond 32 bits", R"({"kind":"window","id":6,"op":"setSize","width":4294967296,"height":2})",
       6, "setSize"},
      {"listen without event", R"({"kind":"listen","id":7})", 7, "event name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageMessage message = decode_page_message(c.text);
    ASSERT_TRUE(std::holds_alternative<BadMessage>(message));
    EXPECT_EQ(std::get<BadMessage>(message).id, c.id);
    // Only a telling part of the error is compared, so the wording around it may change; the full
    // text is printed on failure.
    EXPECT_NE(std::get<BadMessage>(message).error.find(c.error_part), std::string::npos)
        << std::get<BadMessage>(message).error;
  }
}

// An invoke message whose nesting reaches `levels`, the message object itself being the
// first level and its arguments the second; `id_last` puts the id after the arguments.
std::string nested_invoke(std::size_t levels, bool id_last = false) {
  // The level count must be at least 2, since a smaller one would wrap around in this unsigned
  // subtraction. For 127 levels the message and its arguments take two, leaving 125 arrays.
  const std::size_t arrays = levels - 2;
  const std::string args = R"({"v":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
  // With the id at the end, a decoder that gives up at the depth limit has not reached it yet, so
  // this form checks that the id is still found.
  if (id_last) return R"({"kind":"invoke","command":"search","args":)" + args + R"(,"id":7})";
  return R"({"kind":"invoke","id":7,"command":"search","args":)" + args + "}";
}

// An invoke message of exactly `size` bytes: its query fills what the rest leaves.
std::string invoke_of_size(std::size_t size) {
  // The size must be no smaller than the fixed head and tail together, or the subtraction below
  // wraps. They take 60 and 3 bytes, so a message of 65536 bytes carries 65473 filler letters.
  const std::string head = R"({"kind":"invoke","id":7,"command":"search","args":{"query":")";
  const std::string tail = R"("}})";
  return head + std::string(size - head.size() - tail.size(), 'q') + tail;
}

TEST(DecodePageMessage, BoundsNestingAndSizeAndStillAnswersTheCall) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::uint64_t> id;  // the call that gets the refusal
    const char* error_part;           // empty: the message is carried out
  };
  // Each limit is tested at the last accepted value and just beyond it. The final row breaks both
  // limits, with 32768 levels in 65589 bytes, and has to report the size, which therefore takes
  // precedence over the depth. The rows of 3,000 levels check that depth far past the limit is
  // refused with an ordinary error.
  const Case cases[] = {
      {"127 levels, as deep as the data files go", nested_invoke(127), std::nullopt, ""},
      {"128 levels", nested_invoke(128), 7, "nested deeper than 127 levels"},
      {"3,000 levels", nested_invoke(3000), 7, "nested deeper than 127 levels"},
      {"3,000 levels before the id", nested_invoke(3000, true), 7, "nested deeper than 127 levels"},
      {"3,000 levels without an id", R"({"kind":"drag","x":)" + std::string(3000, '[') + std::string(3000, ']') + "}",
       std::nullopt, "nested deeper than 127 levels"},
      {"the largest message", invoke_of_size(max_page_message_bytes), std::nullopt, ""},
      {"one byte larger", invoke_of_size(max_page_message_bytes + 1), 7, "larger than 65536 bytes"},
      {"one byte larger and deep", nested_invoke(max_page_message_bytes / 2), 7, "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageMessage message = decode_page_message(c.text);
    // An empty error part marks a row whose message must be accepted; it skips the checks for a
    // refusal.
    if (*c.error_part == '\0') {
      ASSERT_TRUE(std::holds_alternative<InvokeMessage>(message));
      EXPECT_EQ(std::get<InvokeMessage>(message).id, 7u);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<BadMessage>(message));
    EXPECT_EQ(std::get<BadMessage>(message).id, c.id);
    EXPECT_NE(std::get<BadMessage>(message).error.find(c.error_part), std::string::npos)
        << std::get<BadMessage>(message).error;
  }
}

TEST(EncodeForPage, RepliesAndEvents) {
  // A successful reply has a value and a failed one has an error, never both.
  EXPECT_EQ(encode_reply(7, CommandReply::success({{"total", 3}})),
            R"({"kind":"reply","id":7,"ok":true,"value":{"total":3}})");
  // A reply's objects keep the order the command wrote their keys in.
  EXPECT_EQ(encode_reply(6, CommandReply::success({{"items", 1}, {"indexing", false}, {"total", 2}})),
            R"({"kind":"reply","id":6,"ok":true,"value":{"items":1,"indexing":false,"total":2}})");
  // A null result is still written out, so the value key is present in a successful reply.
  EXPECT_EQ(encode_reply(8, CommandReply::success(nullptr)),
            R"({"kind":"reply","id":8,"ok":true,"value":null})");
  // Quotes are escaped while valid UTF-8 passes through unchanged.
  EXPECT_EQ(encode_reply(9, CommandReply::failure("Não \"achei\"")),
            R"({"kind":"reply","id":9,"ok":false,"error":"Não \"achei\""})");
  // A plain string is a valid payload and is encoded as a JSON string, not wrapped in an object.
  EXPECT_EQ(encode_event("tovima://alt-space", "Ctrl+Alt+Space"),
            R"({"kind":"event","event":"tovima://alt-space","payload":"Ctrl+Alt+Space"})");
  // An event's payload keeps the order its sender wrote the keys in, as a reply does.
  EXPECT_EQ(encode_event("tovima://reindexed", nlohmann::ordered_json{{"total", 3}, {"elapsed_ms", 1}}),
            R"({"kind":"event","event":"tovima://reindexed","payload":{"total":3,"elapsed_ms":1}})");
  // Bytes that are not UTF-8 cannot stop a reply.
  EXPECT_EQ(encode_reply(1, CommandReply::failure("bad \xff byte")),
            "{\"kind\":\"reply\",\"id\":1,\"ok\":false,\"error\":\"bad \xEF\xBF\xBD byte\"}");
}

}  // namespace
}  // namespace tovima::desktop
