/*
 * Runs set_settings_command against a fake framework and checks the reply, the order of framework
 * calls, the stored record, the registered shortcuts and the index requests. A Program first
 * reproduces the state after start-up, then clears the call log and installs recording effects, so
 * the log a test reads begins with its own change. The save and the native dressing write notes
 * into the same log as the framework calls, which lets one list prove the order across both. The
 * index channel is real, but the test holds its receiving end and no indexer runs. Most
 * expectations are tables whose cases each get a new Program.
 */
#include "app/commands/set_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/launcher/shortcuts.h"
#include "app/launcher/tray.h"
#include "support/fake_app.h"

namespace tovima::base {
// GoogleTest finds this printer by argument-dependent lookup, so the declaration has to stay in
// the namespace of Settings and ahead of the assertions that print a record.
void PrintTo(const Settings& settings, std::ostream* out);  // tests/base/settings_test.cpp
}  // namespace tovima::base

namespace tovima::app {
namespace {

using base::Language;
using test_support::FakeApp;
using testing::ElementsAre;
using testing::IsEmpty;

// The compact form of the default record with 12 results, written out by hand.
constexpr const char* twelve_results_json =
    R"({"hotkey":"Alt+Space","hotkey_alt":null,"autostart":false,"language":"auto",)"
    R"("sources":{"start_menu":true,"store":true,"app_paths":true,"system":true,)"
    R"("settings_pages":true},"chrome":"auto","accent":null,"max_results":12})";

// The parse result is dereferenced unchecked, so the text must stay a valid shortcut. The static
// is built on the first call and lives until the program ends, which keeps the returned reference
// valid.
const desktop::Shortcut& taken_by_another_program() {
  static const desktop::Shortcut shortcut = *desktop::parse_shortcut("Ctrl+Alt+T");
  return shortcut;
}

// Takes the record by value, so the caller's copy stays as it was and can still serve as the "old"
// side of a comparison after the change is applied.
template <typename Change>
base::Settings with(base::Settings settings, Change change) {
  change(settings);
  return settings;
}

// The program as the setup hook leaves it: the launcher window on a 1920 x 1080 monitor,
// the shortcuts of the settings (or the Alt+Space fallback), the tray icon, the indexer's
// request channel. Native dressing and the save are recorded among the framework's calls.
class Program {
 public:
  // The order of the steps matters: the window, the monitor and the taken shortcut come before
  // registration, the tray menu needs the state, and the log is cleared last so that none of this
  // set-up shows up in a test's expected calls.
  explicit Program(const base::Settings& initial, Language windows_language = Language::En)
      : windows_language_(windows_language),
        state_(std::make_shared<AppState>(initial, search::prepare_search_items({}), model::Usage{})) {
    desktop::WindowDeclaration main;
    main.label = "main";
    main.width = 792;
    main.height = 226;
    main.visible = false;
    app_.add_window(main);
    // The expected window positions in the tests below follow from this size at scale 1.0;
    // changing the monitor means working out those numbers again.
    app_.set_monitors({{{0, 0}, {1920, 1080}, 1.0}});
    app_.set_cursor(desktop::CursorPoint{100, 100});
    // Has to come before register_hotkeys: a record that asks for Ctrl+Alt+T then fails to
    // register at start-up and the fallback path is taken.
    app_.take_shortcut(taken_by_another_program());

    // The state gets the sending end, as it would with a running indexer, and the test keeps the
    // receiving end to see what was asked.
    auto [sender, receiver] = base::make_channel<index::IndexRequest>();
    state_->index_requests.set(std::move(sender));
    receiver_ = std::move(receiver);
    // A filled result means that registration failed. With "Ctrl+Alt+T" as the main shortcut the
    // branch runs and the program starts on Alt+Space, while the stored record keeps the user's
    // text.
    if (register_hotkeys(app_, state_, initial)) {
      register_shortcut(app_, state_, fallback_shortcut, initial.language);
    }
    desktop::TrayIconDeclaration tray;
    tray.id = tray_icon_id;
    build_tray_menu(*state_, tray.menu);
    app_.create_tray_icon(std::move(tray));
    app_.clear_calls();
    record_effects();
  }

  FakeApp& app() { return app_; }
  const SharedAppState& state() const { return state_; }
  base::Settings stored() const { return state_->settings.copy(); }

  // Passes the recording effects, so no settings file is written and no native window call is
  // made, whatever the record asks for.
  desktop::CommandReply apply(const base::Settings& next) {
    return set_settings_command(app_, state_, next, effects_);
  }

  // Renders the parsed shortcuts back to text in registration order, main before alternate. The
  // spelling is therefore the normal one: a stored "alt+space" is reported here as "Alt+Space".
  std::vector<std::string> registered() const {
    std::vector<std::string> texts;
    for (const auto& entry : app_.shortcuts()) texts.push_back(desktop::shortcut_text(entry.shortcut));
    return texts;
  }

  // The kinds of the index requests sent since the last look, in order.
  std::vector<index::IndexRequestKind> requests() {
    std::vector<index::IndexRequestKind> kinds;
    std::optional<index::IndexRequest> request;
    // A wait of zero returns at once when the queue is empty, so this drains what is there without
    // blocking. The requests are consumed: a second call reports only what was sent in between.
    while (receiver_.recv_for(std::chrono::milliseconds(0), request) == base::RecvStatus::Value) {
      kinds.push_back(request->kind);
    }
    return kinds;
  }

  // "Open [its accelerator]" of the tray menu as it stands.
  std::string tray_open_item() const {
    // Relies on the constructor having created the icon and on "Open" being the first menu item.
    // The local copy has to outlive the reference taken into it on the next line.
    const std::optional<desktop::TrayIconDeclaration> tray = app_.tray_icon(tray_icon_id);
    const desktop::MenuItem& open = tray->menu.front();
    return open.text + " [" + open.accelerator + "]";
  }

  std::vector<base::Settings> saved;           // what each save was given
  std::vector<base::Settings> stored_at_save;  // the record in force while it saved
  std::vector<bool> request_queued_at_save;

 private:
  // The lambdas capture this, so a Program must stay at the address where it was built; the tests
  // keep it as a local and never copy or move it.
  void record_effects() {
    effects_.save = [this](const base::Settings& settings) {
      app_.note("save");
      saved.push_back(settings);
      // Reads the shared state from inside the save, which is the one moment that shows whether
      // the new record was stored too early.
      stored_at_save.push_back(stored());
      // Looks without waiting whether a request was already queued when the save began. A request
      // found here is also taken out of the queue, so a later requests() would no longer report
      // it.
      std::optional<index::IndexRequest> queued;
      request_queued_at_save.push_back(
          receiver_.recv_for(std::chrono::milliseconds(0), queued) == base::RecvStatus::Value);
    };
    // Ties "auto" to the language given to the constructor, so the results do not depend on the
    // locale of the machine that runs the tests.
    effects_.resolve_language = [this](Language setting) {
      return setting == Language::Auto ? windows_language_ : setting;
    };
    effects_.dressing.apply_backdrop = [this](NativeHandle) { app_.note("apply_backdrop"); };
    effects_.dressing.clear_backdrop = [this](NativeHandle) { app_.note("clear_backdrop"); };
    // Notes the chrome as it arrives already resolved: acrylic gives round corners and any other
    // value square ones.
    effects_.dressing.apply_corner_preference = [this](NativeHandle, EffectiveChrome chrome) {
      app_.note(chrome == EffectiveChrome::Acrylic ? "corners round" : "corners square");
    };
  }

  Language windows_language_;
  FakeApp app_;
  SharedAppState state_;
  index::IndexRequestReceiver receiver_;
  SetSettingsEffects effects_;
};

// The record in force is Portuguese, yet the English case expects an English text: the message
// follows the language of the refused record, with "auto" resolved through the effects.
TEST(SetSettings, RefusalsChangeNothingAndSpeakTheNewRecordsLanguage) {
  // The new main shortcut is there as bait: if shortcuts were handled before the check, the call
  // log and the registered list would show it.
  const auto no_source = [](base::Settings& s) {
    s.sources = {false, false, false, false, false};
    s.hotkey = "Ctrl+Shift+K";
  };
  // Differs from the default "Alt+Space" only in outer blanks and letter case, which the check
  // ignores.
  const auto alt_repeats_main = [](base::Settings& s) { s.hotkey_alt = " alt+SPACE "; };
  struct Case {
    const char* name;
    Language asked;
    std::function<void(base::Settings&)> change;
    const char* error;
  };
  const Case cases[] = {
      {"no source, English asked while Portuguese is in force", Language::En, no_source,
       "At least one data source must stay on."},
      {"no source, Portuguese asked", Language::PtBr, no_source,
       "Pelo menos uma fonte de dados precisa ficar ligada."},
      {"alternate repeats the main, English", Language::En, alt_repeats_main,
       "The alternate shortcut must differ from the main one."},
      {"alternate repeats the main, auto on a Portuguese Windows", Language::Auto, alt_repeats_main,
       "O atalho alternativo precisa ser diferente do principal."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const base::Settings old = with(base::Settings{}, [](base::Settings& s) { s.language = Language::PtBr; });
    Program program(old, Language::PtBr);
    base::Settings next = with(old, c.change);
    next.language = c.asked;
    // Autostart and chrome change as well, so an early side effect of any of these kinds would
    // leave a trace in the log that must stay empty.
    next.autostart = true;
    next.chrome = base::Chrome::Acrylic;

    const desktop::CommandReply reply = program.apply(next);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, c.error);
    EXPECT_THAT(program.app().calls(), IsEmpty());
    EXPECT_EQ(program.stored(), old);
    EXPECT_THAT(program.requests(), IsEmpty());
    EXPECT_THAT(program.registered(), ElementsAre("Alt+Space"));
  }
}

// Nothing differs, so shortcuts, autostart, window, menu and index are left alone, even though the
// record has an alternate, autostart and acrylic set. The save and the event are not conditional
// on a difference.
TEST(SetSettings, AnIdenticalRecordIsSavedStoredAndAnnouncedOnly) {
  const base::Settings current = with(base::Settings{}, [](base::Settings& s) {
    s.hotkey_alt = "Ctrl+K";
    s.autostart = true;
    s.chrome = base::Chrome::Acrylic;
  });
  Program program(current);
  const desktop::CommandReply reply = program.apply(current);
  ASSERT_TRUE(reply.ok);
  EXPECT_THAT(program.app().calls(), ElementsAre("save", "emit tovima://settings"));
  EXPECT_THAT(program.saved, ElementsAre(current));
  EXPECT_THAT(program.requests(), IsEmpty());
  EXPECT_THAT(program.registered(), ElementsAre("Alt+Space", "Ctrl+K"));
}

TEST(SetSettings, OnlyTheResultCountChangedAnswersAndAnnouncesTheStoredRecord) {
  Program program(base::Settings{});
  const base::Settings next = with(base::Settings{}, [](base::Settings& s) { s.max_results = 12; });
  const desktop::CommandReply reply = program.apply(next);

  ASSERT_TRUE(reply.ok);
  // Compares the dumped text and not the parsed values, since only the text reveals a change in
  // key order. The event payload below must match the same text.
  EXPECT_EQ(reply.value.dump(), twelve_results_json) << "keys in declared order";
  EXPECT_THAT(program.app().calls(), ElementsAre("save", "emit tovima://settings"));
  ASSERT_EQ(program.app().emitted().size(), 1u);
  EXPECT_EQ(program.app().emitted()[0].payload.dump(), twelve_results_json) << "keys in declared order";
  EXPECT_EQ(program.stored().max_results, 12u);
  EXPECT_THAT(program.saved, ElementsAre(next));
}

// Touches every group of settings at once, so a single call list fixes their relative order.
TEST(SetSettings, ChangesEverythingInOrderAndStoresAfterTheSave) {
  Program program(base::Settings{});
  const base::Settings next = with(base::Settings{}, [](base::Settings& s) {
    s.hotkey = "Ctrl+Shift+K";
    s.hotkey_alt = "Ctrl+Shift+J";
    s.autostart = true;
    s.language = Language::PtBr;
    s.sources.store = false;
    s.chrome = base::Chrome::Acrylic;
  });
  ASSERT_TRUE(program.apply(next).ok);

  // The old shortcuts are dropped before the new ones are registered, and the window, menu and
  // event come after the save. The position is centred: x is (1920 - 640) / 2 = 640 and y is 540 -
  // 74 / 2 = 503.
  EXPECT_THAT(program.app().calls(),
              ElementsAre("unregister_all_shortcuts", "register_shortcut Ctrl+Shift+K",
                          "register_shortcut Ctrl+Shift+J", "set_autostart true", "save",
                          // acrylic: no shadow margins, 640 x 74 with the bar on line 540
                          "set_size main 640x74", "set_position main 640,503", "apply_backdrop",
                          "corners round", "set_tray_menu tovima", "emit tovima://settings"));
  // The save comes before the store and before the merge request.
  EXPECT_THAT(program.stored_at_save, ElementsAre(base::Settings{}));
  EXPECT_THAT(program.request_queued_at_save, ElementsAre(false));
  // One source switched off leads to exactly one request, and it is a merge of what is already
  // known.
  EXPECT_THAT(program.requests(), ElementsAre(index::IndexRequestKind::Remerge));
  EXPECT_EQ(program.stored(), next);
  EXPECT_THAT(program.registered(), ElementsAre("Ctrl+Shift+K", "Ctrl+Shift+J"));
  EXPECT_TRUE(program.app().autostart());
  // The menu was built from the stored record: Portuguese, with the new main shortcut.
  EXPECT_EQ(program.tray_open_item(), "Abrir [Ctrl+Shift+K]");
}

// Shortcuts are the step that can still refuse a record after the checks, so they are tried before
// anything that would need undoing.
TEST(SetSettings, AShortcutThatCannotBeRegisteredPutsTheOldOnesBack) {
  struct Case {
    const char* name;
    std::string main;
    std::optional<std::string> alternate;
    Language language;
    const char* error;
  };
  // In the last case Ctrl+Shift+K is already registered when the alternate fails, so it has to be
  // removed again before the old pair returns. The blanks around that alternate are trimmed before
  // it is registered and named in the message.
  const Case cases[] = {
      {"not a shortcut", "Ctrl+", std::nullopt, Language::En, "Invalid shortcut: Ctrl+"},
      {"held by another program, Portuguese asked", "Ctrl+Alt+T", std::nullopt, Language::PtBr,
       "N\xC3\xA3o foi poss\xC3\xADvel registrar Ctrl+Alt+T: HotKey already registered: Ctrl+Alt+T"},
      {"the alternate held, after the new main registered", "Ctrl+Shift+K", " Ctrl+Alt+T ",
       Language::En, "Could not register Ctrl+Alt+T: HotKey already registered: Ctrl+Alt+T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const base::Settings old = with(base::Settings{}, [](base::Settings& s) { s.hotkey_alt = "Ctrl+Shift+F5"; });
    Program program(old);
    base::Settings next = old;
    next.hotkey = c.main;
    next.hotkey_alt = c.alternate;
    next.language = c.language;
    // These three changes must not take effect: the failed registration ends the command before
    // autostart, index or window are reached.
    next.autostart = true;
    next.sources.system = false;
    next.chrome = base::Chrome::Solid;

    const desktop::CommandReply reply = program.apply(next);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, c.error);
    EXPECT_THAT(program.registered(), ElementsAre("Alt+Space", "Ctrl+Shift+F5"));
    EXPECT_THAT(program.saved, IsEmpty());
    EXPECT_EQ(program.stored(), old);
    EXPECT_THAT(program.requests(), IsEmpty());
    EXPECT_FALSE(program.app().autostart());
    EXPECT_THAT(program.app().emitted(), IsEmpty());
    // The old alternate is the last shortcut to be put back, so finding it at the end of the log
    // shows that no save, dressing or event followed.
    EXPECT_EQ(program.app().calls().back(), "register_shortcut Ctrl+Shift+F5")
        << "nothing after putting the shortcuts back";
  }
}

TEST(SetSettings, AFailedChangeKeepsTheFallbackTheProgramWasRunningOn) {
  // The user's shortcut was taken at start-up: the launcher answers to Alt+Space instead.
  const base::Settings old = with(base::Settings{}, [](base::Settings& s) { s.hotkey = "Ctrl+Alt+T"; });
  // The constructor meets the taken Ctrl+Alt+T and registers the fallback, so here the stored
  // shortcut and the registered one differ from the start.
  Program program(old);
  ASSERT_THAT(program.registered(), ElementsAre("Alt+Space"));

  // Changing something else leaves the registrar alone.
  ASSERT_TRUE(program.apply(with(old, [](base::Settings& s) { s.max_results = 5; })).ok);
  // The shortcut texts did not change, so there is no new attempt at Ctrl+Alt+T and the fallback
  // stays registered.
  EXPECT_THAT(program.registered(), ElementsAre("Alt+Space"));

  // A shortcut change that fails too must not leave the launcher unreachable.
  program.app().take_shortcut(*desktop::parse_shortcut("Ctrl+Alt+U"));
  // Both the new Ctrl+Alt+U and the old Ctrl+Alt+T are held elsewhere. Putting back only the
  // stored shortcut would leave nothing registered, so Alt+Space has to return.
  const desktop::CommandReply reply =
      program.apply(with(old, [](base::Settings& s) { s.hotkey = "Ctrl+Alt+U"; }));
  EXPECT_EQ(reply.error, "Could not register Ctrl+Alt+U: HotKey already registered: Ctrl+Alt+U");
  EXPECT_THAT(program.registered(), ElementsAre("Alt+Space"));
  EXPECT_EQ(program.stored().hotkey, "Ctrl+Alt+T");
}

// The menu shows the main shortcut only, so a new alternate registers again without rebuilding the
// menu.
TEST(SetSettings, ShortcutChangesAndTheTrayMenu) {
  struct Case {
    const char* name;
    std::function<void(base::Settings&)> change;
    std::vector<std::string> registered;
    bool menu_rebuilt;
    const char* open_item;
  };
  // Texts are compared as typed. "alt+space" registers the same combination as before, but the
  // menu has to show the new spelling; going from no alternate to a blank one also counts as a
  // change, although nothing extra is registered.
  const Case cases[] = {
      {"main in lower case counts as a change", [](base::Settings& s) { s.hotkey = "alt+space"; },
       {"Alt+Space"}, true, "Open [alt+space]"},
      {"only the alternate", [](base::Settings& s) { s.hotkey_alt = "Ctrl+K"; },
       {"Alt+Space", "Ctrl+K"}, false, "Open [Alt+Space]"},
      {"a blank alternate is stored, not registered", [](base::Settings& s) { s.hotkey_alt = "  "; },
       {"Alt+Space"}, false, "Open [Alt+Space]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program program(base::Settings{});
    const base::Settings next = with(base::Settings{}, c.change);
    ASSERT_TRUE(program.apply(next).ok);
    EXPECT_EQ(program.registered(), c.registered);
    const std::vector<std::string> calls = program.app().calls();
    EXPECT_EQ(calls.front(), "unregister_all_shortcuts");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set_tray_menu tovima"), c.menu_rebuilt ? 1 : 0);
    EXPECT_EQ(program.tray_open_item(), c.open_item);
    EXPECT_EQ(program.stored(), next);
  }
}

// What counts is the language after "auto" is resolved. Auto to Portuguese on a Portuguese Windows
// gives the same menu, so only the save and the event remain.
TEST(SetSettings, TheMenuFollowsTheResolvedLanguage) {
  struct Case {
    const char* name;
    Language windows_language;
    Language asked;
    std::optional<const char*> open_item;  // nothing: not rebuilt
  };
  const Case cases[] = {
      {"auto to pt-br on a Portuguese Windows", Language::PtBr, Language::PtBr, std::nullopt},
      {"auto to en on a Portuguese Windows", Language::PtBr, Language::En, "Open [Alt+Space]"},
      {"auto to pt-br on an English Windows", Language::En, Language::PtBr, "Abrir [Alt+Space]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program program(base::Settings{}, c.windows_language);
    ASSERT_TRUE(program.apply(with(base::Settings{}, [&](base::Settings& s) { s.language = c.asked; })).ok);
    if (c.open_item) {
      EXPECT_THAT(program.app().calls(), ElementsAre("save", "set_tray_menu tovima", "emit tovima://settings"));
      EXPECT_EQ(program.tray_open_item(), *c.open_item);
    } else {
      EXPECT_THAT(program.app().calls(), ElementsAre("save", "emit tovima://settings"));
    }
  }
}

TEST(SetSettings, AChromeChangeDressesTheLauncherAgain) {
  struct Case {
    const char* name;
    base::Chrome from;
    base::Chrome to;
    std::vector<std::string> dressing;
  };
  // The glass and solid window is centred too: x is (1920 - 792) / 2 = 564. Its top at 455 lies 48
  // above the acrylic one at 503.
  const Case cases[] = {
      // The native build has no transparency setting, so auto already means glass there.
      {"auto to glass, dressed all the same", base::Chrome::Auto, base::Chrome::Glass,
       {"set_size main 792x226", "set_position main 564,455", "clear_backdrop", "corners square"}},
      {"glass to acrylic", base::Chrome::Glass, base::Chrome::Acrylic,
       {"set_size main 640x74", "set_position main 640,503", "apply_backdrop", "corners round"}},
      {"acrylic to solid", base::Chrome::Acrylic, base::Chrome::Solid,
       {"set_size main 792x226", "set_position main 564,455", "clear_backdrop", "corners square"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake window starts at 792x226 whatever the first chrome is. Auto to glass still expects
    // set_size with those same numbers, so the calls are made without comparing sizes first.
    Program program(with(base::Settings{}, [&](base::Settings& s) { s.chrome = c.from; }));
    ASSERT_TRUE(program.apply(with(base::Settings{}, [&](base::Settings& s) { s.chrome = c.to; })).ok);
    std::vector<std::string> expected = {"save"};
    expected.insert(expected.end(), c.dressing.begin(), c.dressing.end());
    expected.push_back("emit tovima://settings");
    EXPECT_EQ(program.app().calls(), expected);
  }
}

// Losing the window, the monitor or a framework call must not turn into an error reply: the record
// is stored and the merge request sent in all three cases.
TEST(SetSettings, MissingPartsAndFailuresAfterTheSaveStillSucceed) {
  struct Case {
    const char* name;
    std::function<void(FakeApp&)> arrange;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"no launcher window", [](FakeApp& app) {
         // Closing removes the launcher window, so the expected list has neither size and position
         // nor backdrop and corners.
         app.fire_window_event("main", desktop::WindowEventKind::CloseRequested);
       },
       {"set_autostart true", "save", "set_tray_menu tovima", "emit tovima://settings"}},
      {"no monitor: the window keeps its size and place", [](FakeApp& app) { app.set_monitors({}); },
       {"set_autostart true", "save", "apply_backdrop", "corners round", "set_tray_menu tovima",
        "emit tovima://settings"}},
      {"every framework call fails", [](FakeApp& app) {
         // The fake logs a call before it fails it, so this list equals that of a run where all
         // succeed. A refused set_autostart comes before the save and still does not stop it.
         for (const char* operation : {"set_autostart", "set_size", "set_position", "set_tray_menu", "emit"}) {
           app.fail(operation, "refused");
         }
       },
       {"set_autostart true", "save", "set_size main 640x74", "set_position main 640,503",
        "apply_backdrop", "corners round", "set_tray_menu tovima", "emit tovima://settings"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program program(base::Settings{});
    c.arrange(program.app());
    // Arranging a case may itself leave entries in the log, so it is cleared a second time.
    program.app().clear_calls();
    const base::Settings next = with(base::Settings{}, [](base::Settings& s) {
      s.autostart = true;
      s.chrome = base::Chrome::Acrylic;
      s.language = Language::PtBr;
      s.sources.app_paths = false;
    });
    const desktop::CommandReply reply = program.apply(next);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(program.app().calls(), c.calls);
    EXPECT_EQ(program.stored(), next);
    EXPECT_THAT(program.requests(), ElementsAre(index::IndexRequestKind::Remerge));
  }
}

// Built without Program, because that would supply both the tray icon and the index channel. The
// hotkey and source changes would use them, yet the command skips these steps and still saves and
// announces.
TEST(SetSettings, NoTrayIconAndNoIndexerYetAreNotErrors) {
  FakeApp app;
  const SharedAppState state =
      std::make_shared<AppState>(base::Settings{}, search::prepare_search_items({}), model::Usage{});
  SetSettingsEffects effects;
  effects.save = [&](const base::Settings&) { app.note("save"); };
  const base::Settings next = with(base::Settings{}, [](base::Settings& s) {
    s.hotkey = "Ctrl+Shift+K";
    s.sources.store = false;
  });
  const desktop::CommandReply reply = set_settings_command(app, state, next, effects);
  EXPECT_TRUE(reply.ok);
  EXPECT_THAT(app.calls(), ElementsAre("unregister_all_shortcuts", "register_shortcut Ctrl+Shift+K",
                                       "save", "emit tovima://settings"));
  EXPECT_EQ(state->settings.copy(), next);
}

}  // namespace
}  // namespace tovima::app
