// The dispatcher and the command bodies against the recording fake desktop, a catalogue of
// hand-made entries and shell jobs that the tests script.
#include "app/commands/invoke_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "base/clock.h"
#include "base/file_io.h"
#include "index/usage_file.h"
#include "search/catalog.h"
#include "support/fake_app.h"
#include "support/recorded_reply.h"
#include "support/scoped_env_var.h"
#include "support/temp_dir.h"

namespace tovima::app {
namespace {

using nlohmann::json;
using test_support::FakeApp;
using test_support::RecordedReplies;

// The kind stays at its default, which a search reply writes as "app". The fixed arguments and
// folder let a launch test see that they reach the shell.
model::Entry file_entry(std::string id, std::string name, std::string path) {
  model::Entry entry;
  entry.id = std::move(id);
  entry.name = std::move(name);
  entry.subtitle = "App";
  entry.launch = model::FileLaunch{std::move(path), "--flag", "C:\\Work"};
  return entry;
}

// A shell entry has a target only, with no arguments or folder. Whether it can be revealed depends
// on that target: "services" holds a drive path, "display" does not.
model::Entry shell_entry(std::string id, std::string name, std::string target) {
  model::Entry entry;
  entry.id = std::move(id);
  entry.name = std::move(name);
  entry.kind = model::ItemKind::System;
  entry.launch = model::ShellLaunch{std::move(target)};
  return entry;
}

// What the channel holds right now, without waiting.
template <typename T>
std::optional<T> take_now(base::Receiver<T>& receiver) {
  std::optional<T> value;
  // With a wait of zero an empty channel leaves value unset, so the caller learns from the
  // optional alone whether something was queued.
  receiver.recv_for(std::chrono::milliseconds(0), value);
  return value;
}

// The native data folder lies under the temporary folder: point it at the test's own.
// (The Windows build finds its data folder through the shell, not TMPDIR: these tests are
// for the native build, against the fake desktop.)
#if !defined(_WIN32)
class CommandsTest : public ::testing::Test {
 protected:
  // Sets up a visible "main" window, a catalogue of 43 entries (40 numbered items, "notepad",
  // "services" and "display") and shell hooks that record instead of starting anything. The tests
  // for "total" rely on that 43.
  CommandsTest() {
    desktop::WindowDeclaration launcher;
    launcher.label = "main";
    app_.add_window(launcher);
    app_.window("main")->visible = true;
    std::vector<model::Entry> entries;
    // More items than the limit of 32 match "item", so a search that forgot to cut would return
    // too many and be noticed.
    for (int i = 0; i < 40; ++i) entries.push_back(file_entry("item" + std::to_string(i), "Item " + std::to_string(i), "C:\\x.exe"));
    entries.push_back(file_entry("notepad", "Notepad", "C:\\Windows\\notepad.exe"));
    entries.push_back(shell_entry("services", "Services", "C:\\Windows\\system32\\services.msc"));
    entries.push_back(shell_entry("display", "Display", "ms-settings:display"));
    state_ = std::make_shared<AppState>(base::Settings{}, search::prepare_search_items(entries), model::Usage{});
    context_ = std::make_shared<CommandContext>(CommandContext{.state = state_, .app = app_, .runtime = runtime_});
    // The context was created as a non-const object and is only held through a pointer to const,
    // so changing it through the cast is well defined. It has to happen before a call is
    // dispatched.
    auto& shell = const_cast<CommandContext&>(*context_).shell;
    shell.start_entry = [this](const std::string& file, const std::string& params, const std::string& dir, bool elevated,
                               base::Language) -> std::optional<std::string> {
      // Launch jobs are async commands and may run on another thread than the test, so the hooks
      // and started() share this lock.
      std::lock_guard lock(mutex_);
      // Recorded as file|params|dir|verb, and before the throw below, so that a start which fails
      // still leaves its trace.
      started_.push_back(file + "|" + params + "|" + dir + "|" + (elevated ? "runas" : "open"));
      if (start_throws_) throw std::runtime_error("the shell fell over");
      return start_error_;
    };
    shell.select_in_explorer = [this](const std::string& path, base::Language) -> std::optional<std::string> {
      std::lock_guard lock(mutex_);
      started_.push_back("select " + path);
      return start_error_;
    };
    shell.open_product_site = [this](base::Language) -> std::optional<std::string> {
      std::lock_guard lock(mutex_);
      started_.push_back("site");
      if (start_throws_) throw std::runtime_error("no browser");
      return start_error_;
    };
  }

  // Dispatches one call and waits for its answer; nothing when the name was not known.
  std::optional<desktop::CommandReply> call(const std::string& name, desktop::CommandPayload payload = json::object()) {
    RecordedReplies replies;
    // Kept as the framework keeps it, to reject an unknown name itself.
    const desktop::Responder responder = replies.responder(name);
    const bool known = invoke_handler(context_, {name, std::move(payload), responder});
    if (!known) {
      EXPECT_FALSE(responder.answered()) << "an unknown name must not be answered";
      return std::nullopt;
    }
    // Async commands answer after invoke_handler has returned, so reading the replies without this
    // wait could find none.
    EXPECT_TRUE(replies.wait_for(1)) << name << " was never answered";
    const auto all = replies.all();
    EXPECT_EQ(all.size(), 1u) << name << " answered more than once";
    // The failed expectations above do not stop the function, so an empty list must not reach
    // front().
    return all.empty() ? std::nullopt : std::optional(all.front());
  }

  // For calls that must fail: a success or an unknown name fails the test here, and the caller
  // then compares against whatever text there is.
  std::string error_of_call(const std::string& name, desktop::CommandPayload payload) {
    const auto reply = call(name, std::move(payload));
    EXPECT_TRUE(reply && !reply->ok);
    return reply ? reply->error : std::string();
  }

  std::size_t item_count(const desktop::CommandReply& reply) { return reply.value.at("items").size(); }

  std::vector<std::string> started() {
    std::lock_guard lock(mutex_);
    return started_;
  }

  // The order of these members matters. temp_ must exist before data_dir_ takes its path, and app_
  // and runtime_ are declared before context_ so that they are destroyed after it.
  test_support::TempDir temp_;
  test_support::ScopedEnvVar data_dir_{"TMPDIR", temp_.path().string()};
  FakeApp app_;
  CommandRuntime runtime_{2, 4};
  // The context holds a second reference to this state, so dropping the state for good takes a
  // reset of both.
  SharedAppState state_;
  std::shared_ptr<const CommandContext> context_;
  std::mutex mutex_;
  std::vector<std::string> started_;  // guarded by mutex_
  // Empty means that the start succeeds; a text is returned by the hooks as the reason why it
  // failed. Tests set it before they dispatch the call.
  std::optional<std::string> start_error_;
  bool start_throws_ = false;
};

// The request's limit is used if there is one, otherwise max_results, and the outcome is then cut
// to 1 through 32. So limit 33 gives 32, a null limit with max_results 5 gives 5, and max_results
// 0 still gives one result.
TEST_F(CommandsTest, SearchCutsTheLimitTo1Through32) {
  struct Case {
    const char* name;
    json args;
    std::uint64_t max_results;
    std::size_t expected;
  };
  const Case cases[] = {
      {"limit 0 gives one", {{"query", "item"}, {"limit", 0}}, 8, 1},
      {"limit 32 stays", {{"query", "item"}, {"limit", 32}}, 8, 32},
      {"limit 33 gives 32", {{"query", "item"}, {"limit", 33}}, 8, 32},
      {"limit 10000 gives 32", {{"query", "item"}, {"limit", 10000}}, 8, 32},
      {"no limit takes max_results", {{"query", "item"}}, 8, 8},
      {"null limit takes max_results", {{"query", "item"}, {"limit", nullptr}}, 5, 5},
      {"max_results 0 gives one", {{"query", "item"}}, 0, 1},
      {"max_results 100 gives 32", {{"query", "item"}}, 100, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The write access ends with this statement, before the search reads the settings. Changing
    // the value between calls also shows that it is read anew for each search.
    state_->settings.write()->max_results = c.max_results;
    const auto reply = call("search", c.args);
    ASSERT_TRUE(reply && reply->ok);
    EXPECT_EQ(item_count(*reply), c.expected);
    // The total counts the whole catalogue, not the hits or the results returned: it stays 43 even
    // when one item comes back.
    EXPECT_EQ(reply->value.at("total"), 43u);
  }
}

TEST_F(CommandsTest, SearchWritesItsRecordsInDeclaredOrder) {
  state_->indexing = true;
  const auto reply = call("search", json{{"query", "notepad"}, {"limit", 1}});
  ASSERT_TRUE(reply && reply->ok) << (reply ? reply->error : "");
  // Compared as text, because the order of the keys is part of what is checked and a comparison of
  // parsed objects could miss it. The matches are the positions of the matched letters, here 0 to
  // 6 for the seven letters of "Notepad".
  EXPECT_EQ(reply->value.dump(),
            R"({"items":[{"id":"notepad","name":"Notepad","subtitle":"App","kind":"app","icon":null,)"
            R"("matches":[0,1,2,3,4,5,6]}],"indexing":true,"total":43})");
  EXPECT_EQ(state_->last_query.copy(), "notepad");
}

// The arguments must be decoded in full before the query is stored. A refused search would
// otherwise replace the last query, and a later launch would be counted under text that was never
// searched.
TEST_F(CommandsTest, SearchWithBadArgumentsKeepsTheLastQuery) {
  ASSERT_TRUE(call("search", json{{"query", "  before "}})->ok);
  // The query is kept as typed, with its surrounding spaces.
  EXPECT_EQ(state_->last_query.copy(), "  before ");
  for (const json& limit : {json(-1), json(2.5), json::parse("1e2"), json("8"), json(true)}) {
    SCOPED_TRACE(limit.dump());
    const std::string error = error_of_call("search", json{{"query", "after"}, {"limit", limit}});
    EXPECT_NE(error.find("\"limit\""), std::string::npos) << error;
    EXPECT_EQ(state_->last_query.copy(), "  before ");
  }
  EXPECT_EQ(error_of_call("search", json{{"limit", 3}}), desktop::missing_argument_error("search", "query"));
  // These two bytes would spell an empty JSON object, but raw bytes are refused as such and not
  // parsed.
  EXPECT_EQ(error_of_call("search", desktop::RawPayload{'{', '}'}), desktop::raw_payload_error("search"));
  EXPECT_EQ(state_->last_query.copy(), "  before ");
}

// An icon is sent with the result only if it is already in the cache. Otherwise the result carries
// null at once and a request is queued for later, so a search does not wait for an icon.
TEST_F(CommandsTest, SearchAsksNoIconBeforeTheServiceExistsThenQueuesThem) {
  auto reply = call("search", json{{"query", "item"}, {"limit", 3}});
  for (const auto& item : reply->value.at("items")) EXPECT_TRUE(item.at("icon").is_null());

  auto [sender, receiver] = base::make_channel<index::IconRequest>();
  index::IconService service{std::move(sender)};
  // Only "item1" is cached, so the two searches below take different paths: the first finds its
  // icon, the second has to ask for it.
  service.cache->insert("item1", std::make_shared<const std::string>("data:image/png;base64,AA=="));
  ASSERT_TRUE(state_->icon_service.set(service));
  reply = call("search", json{{"query", "item 1"}, {"limit", 1}});
  ASSERT_EQ(item_count(*reply), 1u);
  EXPECT_EQ(reply->value.at("items")[0].at("icon"), "data:image/png;base64,AA==");
  reply = call("search", json{{"query", "item 2"}, {"limit", 1}});
  EXPECT_TRUE(reply->value.at("items")[0].at("icon").is_null());
  // The first request in the channel is the one for "item2", which also shows that the cached
  // "item1" queued nothing.
  const auto queued = take_now(receiver);
  ASSERT_TRUE(queued.has_value());
  EXPECT_EQ(queued->id, "item2");
  EXPECT_EQ(queued->source, "C:\\x.exe");
}

// Names are compared byte for byte, so another case, an added space or an empty name is unknown.
TEST_F(CommandsTest, OnlyTheSeventeenExactNamesAreKnown) {
  for (const char* name : {"Search", "search ", " search", "SEARCH", "launch2", "", "invoke"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(call(name, json{{"query", "x"}}), std::nullopt);
  }
  for (const char* name : {"search", "launch", "reveal_in_explorer", "reindex", "index_stats", "begin_drag",
                           "end_drag", "hide_window", "ui_config", "open_site", "clear_usage", "check_update",
                           "get_settings", "set_settings", "open_settings", "install_update", "clear_icon_cache"}) {
    SCOPED_TRACE(name);
    // Only being known is checked here. Without arguments "launch" answers that "id" is missing,
    // and an error reply like that still counts as an answer.
    EXPECT_TRUE(call(name, json::object()).has_value());
  }
}

TEST_F(CommandsTest, SmallSynchronousCommands) {
  // Nothing has been indexed yet, so the counts are zeros rather than an error or null.
  EXPECT_EQ(call("index_stats")->value.dump(),
            R"({"total":0,"start_menu":0,"store":0,"app_paths":0,"system":0,"settings_pages":0,"elapsed_ms":0})");

  const std::uint64_t before = base::now_ms();
  EXPECT_TRUE(call("begin_drag")->value.is_null());
  // The guard holds a point in time 30,000 ms after the call. The exact moment of the call is
  // unknown, so it is bracketed between the clock readings before and after; end_drag sets the
  // guard back to 0.
  EXPECT_GE(state_->drag_guard.load(), before + 30'000);
  EXPECT_LE(state_->drag_guard.load(), base::now_ms() + 30'000);
  EXPECT_TRUE(call("end_drag")->value.is_null());
  EXPECT_EQ(state_->drag_guard.load(), 0u);

  app_.clear_calls();
  EXPECT_TRUE(call("hide_window", desktop::RawPayload{1})->value.is_null());  // no arguments: payload ignored
  EXPECT_EQ(app_.calls(), std::vector<std::string>{"hide main"});

  {
    // The inner block ends the write access before get_settings has to read the same settings.
    auto settings = state_->settings.write();
    settings->hotkey_alt = "Ctrl+Shift+K";
    settings->language = base::Language::PtBr;
    settings->sources.store = false;
    settings->chrome = base::Chrome::Acrylic;
    settings->max_results = 3;
  }
  // The settings are returned as stored: the language is written "pt-br" here, while ui_config
  // writes "pt-BR".
  EXPECT_EQ(call("get_settings")->value.dump(),
            R"({"hotkey":"Alt+Space","hotkey_alt":"Ctrl+Shift+K","autostart":false,"language":"pt-br",)"
            R"("sources":{"start_menu":true,"store":false,"app_paths":true,"system":true,"settings_pages":true},)"
            R"("chrome":"acrylic","accent":null,"max_results":3})");
}

TEST_F(CommandsTest, UiConfigReadsTheSystemValuesItIsGiven) {
  auto& context = const_cast<CommandContext&>(*context_);
  // The colour's bytes come out in reverse and without the top one: 0xff112233 has 33 lowest, then
  // 22, then 11, and becomes "#332211".
  context.ui_system = [] { return UiSystemValues{0, 0xff112233, 19045}; };
  {
    auto settings = state_->settings.write();
    settings->language = base::Language::PtBr;
    settings->chrome = base::Chrome::Acrylic;
    // ui_config cuts this 40 to the same upper bound of 32 that the search applies, so the page is
    // not told a number it cannot get.
    settings->max_results = 40;
  }
  EXPECT_EQ(call("ui_config")->value.dump(),
            R"({"lang":"pt-BR","chrome":"acrylic","accent":"#332211","maxResults":32,"panelRadius":0,)"
            R"("systemTint":true,"version":"1.0.1"})");
}

TEST_F(CommandsTest, ClearUsageEmptiesTheFileAndRepeatsTheLastCounts) {
  {
    // The lock is held for this statement only, so that clear_usage can take it afterwards.
    state_->usage.lock()->change([](model::Usage& usage) {
      usage.items["notepad"] = {3, 100};
      usage.queries["note"]["notepad"] = 3;
    });
  }
  // These counts deliberately differ from the 43 entries of the catalogue: an event with total 12
  // can only repeat the last statistics, not a fresh count.
  state_->last_stats.replace({12, 1, 2, 3, 4, 2, 99});
  // The command takes no arguments, so even a raw payload is not refused.
  EXPECT_TRUE(call("clear_usage", desktop::RawPayload{})->value.is_null());
  EXPECT_EQ(state_->usage.lock()->stats(), model::Usage{});
  // TMPDIR points at the test's folder, so this is the file the command wrote. It is rewritten
  // with empty maps, not deleted.
  const auto written = base::read_file(temp_.path() / "Tovima" / "usage.json");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, R"({"items":{},"queries":{}})");
  const auto emitted = app_.emitted();
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ(emitted[0].event, "tovima://reindexed");
  EXPECT_EQ(emitted[0].payload.dump(),
            R"({"total":12,"start_menu":1,"store":2,"app_paths":3,"system":4,"settings_pages":2,"elapsed_ms":99})");
}

TEST_F(CommandsTest, ClearIconCacheAsksForARemerge) {
  auto [sender, receiver] = base::make_channel<index::IndexRequest>();
  ASSERT_TRUE(state_->index_requests.set(std::move(sender)));
  EXPECT_TRUE(call("clear_icon_cache")->value.is_null());
  // The request is already in the channel when the answer arrives, so looking without waiting is
  // enough.
  const auto request = take_now(receiver);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->kind, index::IndexRequestKind::Remerge);
}

// The page sends only an identifier and the elevated flag; path, arguments and folder come from
// the catalogue entry. The launch is counted in memory and in the file, both for the item and
// under the last query, here "note".
TEST_F(CommandsTest, LaunchCountsHidesAndStartsTheCataloguesValues) {
  *state_->last_query.lock() = "note";
  app_.clear_calls();
  const auto reply = call("launch", json{{"id", "notepad"}, {"elevated", true}});
  ASSERT_TRUE(reply && reply->ok) << reply->error;
  EXPECT_TRUE(reply->value.is_null());
  EXPECT_EQ(started(), std::vector<std::string>{"C:\\Windows\\notepad.exe|--flag|C:\\Work|runas"});
  EXPECT_EQ(app_.calls(), std::vector<std::string>{"hide main"});
  EXPECT_EQ(state_->usage.lock()->stats().items.at("notepad").count, 1u);
  EXPECT_EQ(state_->usage.lock()->stats().queries.at("note").at("notepad"), 1u);
  EXPECT_EQ(state_->last_query.copy(), "note");
  const auto written = index::load_usage_from(temp_.path() / "Tovima" / "usage.json");
  EXPECT_EQ(written.items.at("notepad").count, 1u);
  // Only a failed start brings the window back and sets this guard, so it stays 0 after a success.
  EXPECT_EQ(state_->show_guard.load(), 0u);
}

// Launch statistics must affect the ranking at once, with no new index run in between, and
// clearing them must undo the effect just as quickly.
TEST_F(CommandsTest, ALaunchAndClearingTheUsageChangeTheVeryNextSearch) {
  const auto first_of = [this](const char* query) {
    const auto reply = call("search", json{{"query", query}, {"limit", 1}});
    EXPECT_TRUE(reply && reply->ok && item_count(*reply) == 1);
    return reply && reply->ok ? reply->value.at("items").at(0).at("id").get<std::string>() : std::string();
  };
  EXPECT_EQ(first_of("item"), "item0");  // "Item 0" to "Item 9" score best, then byte order
  // The search just made left "item" as the last query, so this launch is counted under it.
  ASSERT_TRUE(call("launch", json{{"id", "item37"}, {"elevated", false}})->ok);
  EXPECT_EQ(first_of("item"), "item37");  // launched after "item": boosted
  EXPECT_EQ(first_of("item 1"), "item1");
  ASSERT_TRUE(call("clear_usage", desktop::RawPayload{})->value.is_null());
  EXPECT_EQ(first_of("item"), "item0");
}

// The launcher is hidden and the launch counted before the result of the start is known. A failure
// therefore does not take back the count; it shows the window again and answers with the item's
// name in front of the reason.
TEST_F(CommandsTest, AFailedStartCountsRestoresAndGuardsFor250ms) {
  start_error_ = "The program file was not found.";
  app_.clear_calls();
  const std::uint64_t before = base::now_ms();
  const auto reply = call("launch", json{{"id", "notepad"}, {"elevated", false}});
  ASSERT_TRUE(reply && !reply->ok);
  EXPECT_EQ(reply->error, "Notepad: The program file was not found.");
  EXPECT_EQ(state_->usage.lock()->stats().items.at("notepad").count, 1u);
  // The guard is a point in time 250 ms after the failure, bracketed by two clock readings because
  // the exact moment is not known.
  EXPECT_GE(state_->show_guard.load(), before + 250);
  EXPECT_LE(state_->show_guard.load(), base::now_ms() + 250);
  const auto calls = app_.calls();
  // More window calls may follow the show, so only the first two are fixed.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "hide main");
  EXPECT_EQ(calls[1], "show main");
}

TEST_F(CommandsTest, LaunchOfAGoneItemChangesNothing) {
  state_->settings.write()->language = base::Language::PtBr;
  app_.clear_calls();
  EXPECT_EQ(error_of_call("launch", json{{"id", "gone"}, {"elevated", false}}), "Este item saiu do índice.");
  // "Notepad" is the entry's name. Items are looked up by their identifier "notepad" in its exact
  // case, so this one counts as gone too.
  EXPECT_EQ(error_of_call("launch", json{{"id", "Notepad"}, {"elevated", false}}), "Este item saiu do índice.");
  EXPECT_TRUE(started().empty());
  EXPECT_TRUE(app_.calls().empty());
  EXPECT_EQ(state_->usage.lock()->stats(), model::Usage{});
  // A launch that finds no item must not even create the statistics file.
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "Tovima" / "usage.json"));
}

// The identifier used here exists, so these errors can only come from decoding the arguments,
// which happens before anything is counted or started.
TEST_F(CommandsTest, LaunchArgumentErrorsComeFirst) {
  EXPECT_EQ(error_of_call("launch", json{{"elevated", false}}), desktop::missing_argument_error("launch", "id"));
  EXPECT_EQ(error_of_call("launch", json{{"id", "notepad"}}), desktop::missing_argument_error("launch", "elevated"));
  const std::string error = error_of_call("launch", json{{"id", "notepad"}, {"elevated", "yes"}});
  EXPECT_NE(error.find("\"elevated\""), std::string::npos) << error;
  EXPECT_EQ(error_of_call("launch", desktop::RawPayload{}), desktop::raw_payload_error("launch"));
  EXPECT_TRUE(started().empty());
  EXPECT_EQ(state_->usage.lock()->stats(), model::Usage{});
}

// A hook that throws is treated differently from one that returns a reason: the answer is a
// general text without the item's name, the window is not shown again and the show guard stays 0.
TEST_F(CommandsTest, AStartThatEndsAbnormallyIsInterrupted) {
  start_throws_ = true;
  app_.clear_calls();
  EXPECT_EQ(error_of_call("launch", json{{"id", "notepad"}, {"elevated", false}}), "Launching was interrupted.");
  EXPECT_EQ(app_.calls(), std::vector<std::string>{"hide main"});  // stays hidden
  EXPECT_EQ(state_->show_guard.load(), 0u);
  EXPECT_EQ(error_of_call("open_site", json::object()), "Launching was interrupted.");
}

TEST_F(CommandsTest, RevealNeedsAFileAndAnswersTheJobsTextAsItIs) {
  app_.clear_calls();
  EXPECT_EQ(error_of_call("reveal_in_explorer", json{{"id", "display"}}), "This item is not a file on disk.");
  // The item is refused before the launcher is hidden, so the user keeps the window in which the
  // error can appear.
  EXPECT_TRUE(app_.calls().empty());
  EXPECT_EQ(error_of_call("reveal_in_explorer", json{{"id", "nothing"}}), "This item is no longer in the index.");

  // "services" is a shell entry, but its target is a drive path, so it counts as a file on disk.
  EXPECT_TRUE(call("reveal_in_explorer", json{{"id", "services"}})->value.is_null());
  EXPECT_EQ(started(), std::vector<std::string>{"select C:\\Windows\\system32\\services.msc"});

  start_error_ = "Explorer refused the operation (-1).";
  // Unlike a failed launch, the reason is passed on without the item's name in front. The show
  // guard is set here as well.
  EXPECT_EQ(error_of_call("reveal_in_explorer", json{{"id", "notepad"}}), "Explorer refused the operation (-1).");
  EXPECT_GT(state_->show_guard.load(), 0u);
}

TEST_F(CommandsTest, OpenSiteNeverTouchesTheLauncher) {
  app_.clear_calls();
  EXPECT_TRUE(call("open_site")->value.is_null());
  start_error_ = "Windows refused to run it (code 1).";
  EXPECT_EQ(error_of_call("open_site", json::object()), "Windows refused to run it (code 1).");
  EXPECT_TRUE(app_.calls().empty());
}

// The command only posts the work to the application's loop and answers without waiting for it.
// That is why it still answers null after the loop has ended.
TEST_F(CommandsTest, OpenSettingsAnswersAtOnceAndPostsTheWindow) {
  EXPECT_TRUE(call("open_settings")->value.is_null());
  EXPECT_EQ(app_.posted_count(), 1u);
  app_.end_loop();
  EXPECT_TRUE(call("open_settings")->value.is_null());
}

// No sender was ever put into index_requests. The command must then answer with an error in the
// chosen language instead of waiting for a reply that cannot come.
TEST_F(CommandsTest, ReindexWithoutAnIndexerHasNoReply) {
  state_->settings.write()->language = base::Language::PtBr;
  EXPECT_EQ(error_of_call("reindex", json::object()), "A indexação não respondeu.");
}

// Two requests made close together are not merged: each carries its own reply channel and gets the
// statistics of the run made for it.
TEST_F(CommandsTest, TwoReindexCallsEachGetTheirOwnRun) {
  auto [sender, receiver] = base::make_channel<index::IndexRequest>();
  ASSERT_TRUE(state_->index_requests.set(std::move(sender)));
  // A stand-in indexer that serves requests one after the other, numbering its runs.
  std::thread indexer([receiver = std::move(receiver)]() mutable {
    std::uint64_t run = 0;
    // recv gives nothing once the channel is closed, which ends the loop and lets the thread be
    // joined.
    while (auto request = receiver.recv()) {
      ++run;
      EXPECT_EQ(request->kind, index::IndexRequestKind::ClearIconsAndScan);
      // elapsed_ms is ten times the run number, so the test can tell that both values in a reply
      // come from the same run.
      if (request->reply) request->reply->send(index::IndexStats{run, 0, 0, 0, 0, 0, run * 10});
    }
  });
  RecordedReplies replies;
  // Dispatched directly, since call() would wait for the first answer and the two requests would
  // never be pending together.
  ASSERT_TRUE(invoke_handler(context_, {"reindex", json::object(), replies.responder("reindex")}));
  ASSERT_TRUE(invoke_handler(context_, {"reindex", json::object(), replies.responder("reindex")}));
  ASSERT_TRUE(replies.wait_for(2));
  std::vector<std::uint64_t> totals;
  for (const auto& reply : replies.all()) {
    ASSERT_TRUE(reply.ok) << reply.error;
    totals.push_back(reply.value.at("total").get<std::uint64_t>());
    EXPECT_EQ(reply.value.at("elapsed_ms").get<std::uint64_t>(), totals.back() * 10);
  }
  // The two answers may arrive in either order, so only the set of runs is compared.
  std::sort(totals.begin(), totals.end());
  EXPECT_EQ(totals, (std::vector<std::uint64_t>{1, 2}));
  const_cast<CommandContext&>(*context_).state.reset();  // nothing else holds the sender...
  state_.reset();                                        // ...so the indexer's channel closes
  indexer.join();
}

// An exception that leaves a command body becomes an error reply with the command's name and the
// exception's text, so the page is not left waiting.
TEST_F(CommandsTest, BodiesThatFailStillAnswer) {
  auto& context = const_cast<CommandContext&>(*context_);
  context.ui_system = []() -> UiSystemValues { throw std::runtime_error("registry gone"); };
  EXPECT_EQ(error_of_call("ui_config", json::object()), desktop::handler_failed_error("ui_config", "registry gone"));
  context.set_settings = [](const CommandContext&, base::Settings) -> desktop::CommandReply {
    throw std::runtime_error("disk gone");
  };
  // A complete record of default settings is needed here, because a payload that did not decode
  // would be answered before the throwing body is reached.
  EXPECT_EQ(error_of_call("set_settings", json{{"next", json::parse(base::settings_json(base::Settings{}))}}),
            desktop::handler_failed_error("set_settings", "disk gone"));
  // A context without the updater answers so.
  EXPECT_EQ(error_of_call("install_update", json::object()),
            desktop::handler_failed_error("install_update", "not available in this build"));
}

TEST_F(CommandsTest, SetSettingsDecodesItsRecordBeforeTheBody) {
  EXPECT_EQ(error_of_call("set_settings", json::object()), desktop::missing_argument_error("set_settings", "next"));
  // The number 5 is no settings record, and the error has to name the argument it came in.
  const std::string error = error_of_call("set_settings", json{{"next", 5}});
  EXPECT_NE(error.find("\"next\""), std::string::npos) << error;
}

#endif  // !defined(_WIN32)

}  // namespace
}  // namespace tovima::app
