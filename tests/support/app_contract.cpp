/*
 * Checks windows, focus, closing, main-thread jobs, page events, shortcuts and the tray against
 * whichever framework an AppHarness wraps. The harness's window event handler writes each event
 * into a mutex-guarded record, and the cases read copies of it to learn what the framework
 * reported. The cases are plain functions that act through App, let the harness play the user or
 * run the loop, and then assert; app_contract_cases() pairs each with its name. Cases reuse labels
 * such as "main" and expect empty records at the start, so each one needs a fresh harness.
 */
#include "support/app_contract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace tovima::test_support {

using desktop::App;
using desktop::PhysicalPosition;
using desktop::PhysicalSize;
using desktop::Shortcut;
using desktop::ShortcutState;
using desktop::WindowEventKind;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

std::vector<SeenWindowEvent> AppHarness::window_events() const {
  std::lock_guard lock(seen_->mutex);
  return seen_->events;
}

// Searches a copy taken by window_events(), so the lock is not held during the search and this can
// be polled from settle_until while another thread records events.
bool AppHarness::saw(std::string_view label, desktop::WindowEventKind kind) const {
  const std::vector<SeenWindowEvent> events = window_events();
  return std::any_of(events.begin(), events.end(),
                     [&](const SeenWindowEvent& event) { return event.label == label && event.kind == kind; });
}

void AppHarness::forget_window_events() {
  std::lock_guard lock(seen_->mutex);
  seen_->events.clear();
}

// The lambda holds its own shared_ptr to the record rather than `this`, so a handler that the
// framework keeps longer than the harness still writes to live memory.
std::function<void(App&, const std::string&, desktop::WindowEvent&)> AppHarness::window_event_handler() {
  return [seen = seen_](App&, const std::string& label, desktop::WindowEvent& event) {
    {
      std::lock_guard lock(seen->mutex);
      // Recorded before the decision below, so a close request that is then prevented still shows
      // up in the record.
      seen->events.push_back({label, event.kind});
    }
    // rfind with start position 0 can match only at the beginning: "keep" and "keeper" are kept
    // open, "upkeep" is not.
    if (event.kind == WindowEventKind::CloseRequested && label.rfind("keep", 0) == 0) event.prevent_close();
  };
}

namespace {

// Starts hidden, so a case decides itself when a window appears. Without decorations there is no
// frame, which is what lets windows_by_label compare the inner size with the size it set; the
// focus case asks for decorated windows instead.
desktop::WindowDeclaration hidden_window(const char* label, bool decorated = false) {
  desktop::WindowDeclaration declaration;
  declaration.label = label;
  declaration.title = std::string("Tovima contract ") + label;
  declaration.width = 400;
  declaration.height = 300;
  declaration.visible = false;
  declaration.decorations = decorated;
  return declaration;
}

// Dereferences the parse result unchecked, so `text` must be a combination that parse_shortcut
// accepts. "Alt+F25" is one such: it parses, and is refused only on registration.
Shortcut shortcut(const char* text) { return *desktop::parse_shortcut(text); }

// Takes one window through create, show, resize, move and hide, reading the state back after the
// steps, then asks the same questions about a label that was never created.
void windows_by_label(AppHarness& harness) {
  App& app = harness.app();
  ASSERT_TRUE(app.create_window(hidden_window("main")));
  EXPECT_TRUE(app.window_exists("main"));
  // The answer is an optional, so comparing with false also fails when there is no answer at all;
  // a plain negation would accept a missing window as hidden.
  EXPECT_EQ(app.is_visible("main"), false);
  EXPECT_EQ(app.inner_size("main"), (PhysicalSize{400, 300}));
  // Handle and scale factor differ between frameworks and screens, so only their presence is
  // checked.
  EXPECT_NE(app.native_handle("main"), std::nullopt);
  EXPECT_NE(app.scale_factor("main"), std::nullopt);

  ASSERT_TRUE(app.show("main"));
  EXPECT_EQ(app.is_visible("main"), true);
  ASSERT_TRUE(app.set_size("main", {792, 226}));
  ASSERT_TRUE(app.set_position("main", {564, 455}));
  EXPECT_EQ(app.inner_size("main"), (PhysicalSize{792, 226})) << "no frame: inner is outer";
  EXPECT_EQ(app.outer_position("main"), (PhysicalPosition{564, 455}));
  ASSERT_TRUE(app.hide("main"));
  EXPECT_EQ(app.is_visible("main"), false);

  EXPECT_FALSE(app.create_window(hidden_window("main"))) << "labels are unique";
  ASSERT_TRUE(app.create_window(hidden_window("second")));
  EXPECT_NE(app.native_handle("second"), app.native_handle("main"));

  // No window by that label: every operation fails and every question has no answer.
  EXPECT_FALSE(app.window_exists("nowhere"));
  EXPECT_FALSE(app.show("nowhere"));
  EXPECT_FALSE(app.hide("nowhere"));
  EXPECT_FALSE(app.set_focus("nowhere"));
  EXPECT_FALSE(app.set_size("nowhere", {10, 10}));
  EXPECT_FALSE(app.set_position("nowhere", {10, 10}));
  EXPECT_FALSE(app.close("nowhere"));
  EXPECT_EQ(app.is_visible("nowhere"), std::nullopt);
  EXPECT_EQ(app.inner_size("nowhere"), std::nullopt);
  EXPECT_EQ(app.outer_position("nowhere"), std::nullopt);
  EXPECT_EQ(app.scale_factor("nowhere"), std::nullopt);
  EXPECT_EQ(app.native_handle("nowhere"), std::nullopt);
  EXPECT_EQ(app.monitor_of("nowhere"), std::nullopt);
}

void focus_changes_reach_the_handler(AppHarness& harness) {
  App& app = harness.app();
  ASSERT_TRUE(app.create_window(hidden_window("first", true)));
  ASSERT_TRUE(app.create_window(hidden_window("other", true)));
  ASSERT_TRUE(app.show("first"));
  ASSERT_TRUE(app.set_focus("first"));
  // Focus may be reported later than set_focus returns, hence the wait. "first" must really have
  // the focus before it can be seen to lose it.
  ASSERT_TRUE(harness.settle_until([&] { return harness.saw("first", WindowEventKind::Focused); }));
  // Starts from an empty record, so that an Unfocused event from the set-up above cannot satisfy
  // the wait below.
  harness.forget_window_events();

  ASSERT_TRUE(app.show("other"));
  ASSERT_TRUE(app.set_focus("other"));
  EXPECT_TRUE(harness.settle_until([&] {
    return harness.saw("first", WindowEventKind::Unfocused) && harness.saw("other", WindowEventKind::Focused);
  }));
}

// Relies on the harness's handler: "keep" matches its prefix and survives, "other" does not and
// goes away. close() reports success in both cases, because it only says that the request was
// made.
void close_requests_reach_the_handler_which_may_prevent_them(AppHarness& harness) {
  App& app = harness.app();
  ASSERT_TRUE(app.create_window(hidden_window("keep")));
  ASSERT_TRUE(app.create_window(hidden_window("other")));
  harness.forget_window_events();

  ASSERT_TRUE(app.close("keep"));
  ASSERT_TRUE(app.close("other"));
  std::vector<std::string> asked_to_close;
  // Other kinds of event may be recorded in between, so only close requests are compared. There is
  // no settling first: the handler must have been asked by the time close() returns.
  for (const SeenWindowEvent& event : harness.window_events()) {
    if (event.kind == WindowEventKind::CloseRequested) asked_to_close.push_back(event.label);
  }
  EXPECT_THAT(asked_to_close, ElementsAre("keep", "other"));
  EXPECT_TRUE(app.window_exists("keep")) << "the handler prevented it";
  EXPECT_FALSE(app.window_exists("other"));
  // The label is free again once the closed window is gone.
  harness.settle_until([] { return false; }, 100);
  EXPECT_TRUE(app.create_window(hidden_window("other")));
}

// Uses a second thread for all requests, since run_loop() occupies this one. The loop must be
// running for the worker's blocking call to be answered, and the worker ends it with its last
// request.
void jobs_run_on_the_main_thread_until_the_loop_ends(AppHarness& harness) {
  App& app = harness.app();
  ASSERT_TRUE(app.create_window(hidden_window("main")));
  std::mutex mutex;
  std::vector<int> ran;        // guarded by mutex
  bool all_on_main = true;     // guarded by mutex
  // Makes a job that logs its number. `number` is copied because the parameter is gone by the time
  // the job runs; everything else is captured by reference and has to outlive the loop and both
  // threads.
  const auto job = [&](int number) {
    return [&, number] {
      std::lock_guard lock(mutex);
      ran.push_back(number);
      // A single job off the main thread turns this false for good.
      all_on_main = all_on_main && app.is_main_thread();
    };
  };
  std::optional<int> answer;
  std::optional<bool> shown_from_worker;

  std::thread worker([&] {
    EXPECT_TRUE(app.post(job(1)));
    EXPECT_TRUE(app.run_on_main_thread(job(2)));
    // Blocks the worker until the main thread has run the function, so the 42 also shows that the
    // loop was alive at that point.
    answer = desktop::call_on_main_thread(app, [] { return 42; });
    // Window operations may come from any thread.
    EXPECT_TRUE(app.show("main"));
    shown_from_worker = app.is_visible("main");
    // Comes last, because the steps above need a running loop.
    EXPECT_TRUE(app.request_exit(7));
  });
  const int code = harness.run_loop();
  // The loop can return while the worker is still finishing; joining first makes `answer` and
  // `shown_from_worker` ready to read.
  worker.join();

  EXPECT_EQ(code, 7);
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(shown_from_worker, true);
  {
    std::lock_guard lock(mutex);
    // Order is left open, as the two calls may differ in timing: the fake runs job 2 at once while
    // job 1 is still queued, giving 2, 1.
    EXPECT_THAT(ran, UnorderedElementsAre(1, 2)) << "a job posted before the exit request still runs";
    EXPECT_TRUE(all_on_main);
  }

  // After the loop: nothing more is accepted, and a waiting caller is not left hanging.
  std::thread late([&] {
    EXPECT_FALSE(app.post(job(3)));
    EXPECT_FALSE(app.run_on_main_thread(job(4)));
    EXPECT_EQ(desktop::call_on_main_thread(app, [] { return 42; }), std::nullopt);
    EXPECT_FALSE(app.request_exit(0));
  });
  late.join();
  std::lock_guard lock(mutex);
  // Numbers 3 and 4 are absent, so the refused jobs were not run either.
  EXPECT_THAT(ran, UnorderedElementsAre(1, 2));
}

void emitted_events_reach_the_pages(AppHarness& harness) {
  App& app = harness.app();
  ASSERT_TRUE(app.emit("tovima://shown", nullptr));
  // "b" comes before "a" on purpose: a JSON type that sorts its keys would turn them round and
  // fail the dump below.
  ASSERT_TRUE(app.emit("tovima://settings", nlohmann::ordered_json{{"b", 1}, {"a", 2}}));
  const std::vector<SentToPages> sent = harness.sent_to_pages();
  // Stops the case on a wrong count, since the lines below index both elements.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].event, "tovima://shown");
  EXPECT_TRUE(sent[0].payload.is_null());
  EXPECT_EQ(sent[1].event, "tovima://settings");
  EXPECT_EQ(sent[1].payload.dump(), R"({"b":1,"a":2})") << "keys in the order the sender wrote them";
}

void shortcuts_are_refused_with_the_registrars_texts(AppHarness& harness) {
  App& app = harness.app();
  const desktop::ShortcutHandler ignore = [](App&, const Shortcut&, ShortcutState) {};

  ASSERT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F11"), ignore));
  // Same keys with other letter case and modifier order, so it must count as the same shortcut;
  // the refusal spells it in the standard form.
  EXPECT_EQ(app.register_shortcut(shortcut("ctrl+shift+alt+f11"), ignore).error(),
            "HotKey already registered: Ctrl+Alt+Shift+F11");
  EXPECT_EQ(app.register_shortcut(shortcut("Alt+F25"), ignore).error(),
            "Unable to register hotkey: Unknown VKCode for F25");
  // Another program holding the combination is refused the same way.
  harness.hold_elsewhere(shortcut("Ctrl+Alt+F12"));
  EXPECT_EQ(app.register_shortcut(shortcut("Ctrl+Alt+F12"), ignore).error(),
            "HotKey already registered: Ctrl+Alt+F12");

  EXPECT_TRUE(app.unregister_shortcut(shortcut("Ctrl+Alt+Shift+F11")));
  EXPECT_FALSE(app.unregister_shortcut(shortcut("Ctrl+Alt+Shift+F11"))) << "no longer registered";
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F11"), ignore)) << "free again";
  // With two shortcuts registered, registering both again after the bulk removal shows that
  // neither was left behind.
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F10"), ignore));
  EXPECT_TRUE(app.unregister_all_shortcuts());
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F11"), ignore));
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F10"), ignore));
}

// The handler writes to locals by reference, so it must be unregistered before the function
// returns.
void presses_reach_the_handler_until_unregistered(AppHarness& harness) {
  App& app = harness.app();
  int presses = 0;
  std::string pressed;
  bool on_main = false;
  ASSERT_TRUE(app.register_shortcut(shortcut("ctrl+shift+alt+F9"), [&](App& from, const Shortcut& keys,
                                                                        ShortcutState state) {
    // Only presses are counted, so that a framework which also reports the release still gives 1
    // for one keystroke.
    if (state == ShortcutState::Pressed) ++presses;
    pressed = desktop::shortcut_text(keys);
    on_main = from.is_main_thread();
  }));
  harness.press(shortcut("Ctrl+Alt+Shift+F9"));
  EXPECT_TRUE(harness.settle_until([&] { return presses == 1; }));
  EXPECT_EQ(pressed, "Ctrl+Alt+Shift+F9");
  EXPECT_TRUE(on_main);

  ASSERT_TRUE(app.unregister_all_shortcuts());
  harness.press(shortcut("Ctrl+Alt+Shift+F9"));
  // The condition never holds, so this waits the full 100 ms and gives a stray delivery time to
  // arrive.
  harness.settle_until([] { return false; }, 100);
  EXPECT_EQ(presses, 1) << "an unregistered shortcut reaches no handler";
}

void tray_menu_is_built_replaced_and_reports_choices_and_clicks(AppHarness& harness) {
  App& app = harness.app();
  std::vector<desktop::TrayIconEvent> icon_events;
  std::vector<std::string> chosen;
  desktop::TrayIconDeclaration declaration;
  declaration.id = "tovima";
  declaration.tooltip = "Tovima";
  declaration.icon = desktop::IconImage{1, 1, {255, 0, 0, 255}};
  declaration.menu = {*desktop::make_text_item("open", "Open", true, "Alt+Space"), desktop::MenuItem::separator(),
                      *desktop::make_text_item("quit", "Quit", true, std::nullopt)};
  declaration.on_icon_event = [&](App&, const desktop::TrayIconEvent& event) { icon_events.push_back(event); };
  declaration.on_menu = [&](App&, const std::string& item) { chosen.push_back(item); };
  ASSERT_TRUE(app.create_tray_icon(declaration));
  EXPECT_TRUE(app.tray_icon_exists("tovima"));
  EXPECT_FALSE(app.tray_icon_exists("other"));
  EXPECT_FALSE(app.create_tray_icon(declaration)) << "identifiers are unique";
  EXPECT_THAT(harness.menu_texts("tovima"),
              testing::Optional(ElementsAre("Open\tAlt+Space", "-", "Quit")));
  // Separators count as positions: 0 is "open", 1 the separator, 2 "quit".
  harness.choose_menu_item("tovima", 2);
  EXPECT_THAT(chosen, ElementsAre("quit"));

  ASSERT_TRUE(app.set_tray_menu("tovima", {*desktop::make_text_item("open", "Abrir", true, "Ctrl+K"),
                                           *desktop::make_text_item("settings", "Configurações…", true,
                                                                    "Ctrl+Comma")}));
  EXPECT_THAT(harness.menu_texts("tovima"),
              testing::Optional(ElementsAre("Abrir\tCtrl+K", "Configurações…\tCtrl+Comma")));
  EXPECT_FALSE(app.set_tray_menu("other", {}));
  EXPECT_EQ(harness.menu_texts("other"), std::nullopt);
  // Position 1 was the separator in the old menu and is "settings" in the new one. The on_menu
  // handler given at creation still receives the choice.
  harness.choose_menu_item("tovima", 1);
  EXPECT_THAT(chosen, ElementsAre("quit", "settings")) << "the choice is made in the new menu";

  harness.left_click_tray_icon("tovima");
  // Matches exactly one event, so choosing menu items above must not have been reported as icon
  // clicks.
  EXPECT_THAT(icon_events, ElementsAre(desktop::TrayIconEvent{desktop::TrayIconEvent::Kind::Click,
                                                              desktop::MouseButton::Left,
                                                              desktop::ButtonState::Up}));
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. A new case runs only once it has a row here, under a name of its own.
const std::vector<AppContractCase>& app_contract_cases() {
  static const std::vector<AppContractCase> cases = {
      {"WindowsByLabel", windows_by_label},
      {"FocusChangesReachTheHandler", focus_changes_reach_the_handler},
      {"CloseRequestsReachTheHandlerWhichMayPreventThem", close_requests_reach_the_handler_which_may_prevent_them},
      {"JobsRunOnTheMainThreadUntilTheLoopEnds", jobs_run_on_the_main_thread_until_the_loop_ends},
      {"EmittedEventsReachThePages", emitted_events_reach_the_pages},
      {"ShortcutsAreRefusedWithTheRegistrarsTexts", shortcuts_are_refused_with_the_registrars_texts},
      {"PressesReachTheHandlerUntilUnregistered", presses_reach_the_handler_until_unregistered},
      {"TrayMenuIsBuiltReplacedAndReportsChoicesAndClicks", tray_menu_is_built_replaced_and_reports_choices_and_clicks},
  };
  return cases;
}

}  // namespace tovima::test_support
