/*
 * Checks the tray icon: the menu built from the settings, the clicks on the icon and the action
 * behind each menu identifier. Menu tests flatten the built menu into rows and compare it whole.
 * Event tests share a fixture with a hidden launcher window, pass events to the handlers and then
 * look at the windows, the index request channel and the exit code.
 */
#include "app/launcher/tray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/fake_app.h"

namespace tovima::app {
namespace {

using desktop::MenuItem;
using test_support::FakeApp;
using testing::ElementsAre;

// Holds the parts of a menu item that the tests compare. The kind counts in the comparison but is
// not printed, so a failure message shows a separator as "||".
struct Row {
  MenuItem::Kind kind;
  std::string id;
  std::string text;
  std::string accelerator;
  friend bool operator==(const Row&, const Row&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.id << "|" << row.text << "|" << row.accelerator;
  }
};

std::vector<Row> rows(const desktop::Menu& menu) {
  std::vector<Row> out;
  for (const MenuItem& item : menu) out.push_back({item.kind, item.id, item.text, item.accelerator});
  return out;
}

SharedAppState state_with(base::Language language, std::string hotkey) {
  base::Settings settings;
  settings.language = language;
  settings.hotkey = std::move(hotkey);
  return std::make_shared<AppState>(settings, search::prepare_search_items({}), model::Usage{});
}

constexpr auto text = MenuItem::Kind::Text;
constexpr auto line = MenuItem::Kind::Separator;

TEST(TrayMenu, ListsTheFourItemsInTheInterfaceLanguage) {
  desktop::Menu menu;
  ASSERT_TRUE(build_tray_menu(*state_with(base::Language::En, " Alt+Space "), menu));
  EXPECT_THAT(rows(menu), ElementsAre(Row{text, "open", "Open", "Alt+Space"}, Row{line, "", "", ""},
                                      Row{text, "reindex", "Reindex now", ""},
                                      Row{text, "settings", "Settings\xE2\x80\xA6", "Ctrl+Comma"},
                                      Row{line, "", "", ""}, Row{text, "quit", "Quit", ""}));

  // The same menu object is passed again and exactly six rows are expected, so build_tray_menu
  // must replace the earlier content and not append to it.
  ASSERT_TRUE(build_tray_menu(*state_with(base::Language::PtBr, "Ctrl+Shift+K"), menu));
  EXPECT_THAT(rows(menu),
              ElementsAre(Row{text, "open", "Abrir", "Ctrl+Shift+K"}, Row{line, "", "", ""},
                          Row{text, "reindex", "Reindexar agora", ""},
                          Row{text, "settings", "Configura\xC3\xA7\xC3\xB5" "es\xE2\x80\xA6", "Ctrl+Comma"},
                          Row{line, "", "", ""}, Row{text, "quit", "Sair", ""}));
}

// A hotkey that does not parse must not cost the user the tray menu: building still succeeds and
// just the accelerator text is dropped.
TEST(TrayMenu, AShortcutTheMenuCannotShowLeavesOpenWithoutAccelerator) {
  desktop::Menu menu;
  ASSERT_TRUE(build_tray_menu(*state_with(base::Language::En, "Alt+Blorp"), menu));
  EXPECT_EQ(menu.front().text, "Open");
  EXPECT_EQ(menu.front().accelerator, "");
}

// The launcher starts hidden, so a test that finds it visible knows that the handler showed it.
struct TrayFixture : testing::Test {
  TrayFixture() {
    desktop::WindowDeclaration main;
    main.label = "main";
    main.visible = false;
    app.add_window(main);
    app.set_monitors({{{0, 0}, {1920, 1080}, 1.0}});
  }
  FakeApp app;
  SharedAppState state = state_with(base::Language::En, "Alt+Space");
};

TEST_F(TrayFixture, LeftClickReleasedShowsAndNeverHides) {
  using Event = desktop::TrayIconEvent;
  // Each event differs from the accepted one, a left Click with the button Up, in a single field,
  // so every condition of the handler is tested by itself.
  const Event ignored[] = {
      {Event::Kind::Click, desktop::MouseButton::Right, desktop::ButtonState::Up},
      {Event::Kind::Click, desktop::MouseButton::Left, desktop::ButtonState::Down},
      {Event::Kind::DoubleClick, desktop::MouseButton::Left, desktop::ButtonState::Up},
      {Event::Kind::Move, desktop::MouseButton::Left, desktop::ButtonState::Up},
  };
  for (const Event& event : ignored) on_tray_icon_event(app, *state, event);
  EXPECT_EQ(app.is_visible("main"), false);

  const Event click{Event::Kind::Click, desktop::MouseButton::Left, desktop::ButtonState::Up};
  on_tray_icon_event(app, *state, click);
  // The second click would hide the window again if the icon toggled as the hotkey does.
  on_tray_icon_event(app, *state, click);
  EXPECT_EQ(app.is_visible("main"), true);
  EXPECT_GT(state->show_guard.load(), 0u);
}

TEST_F(TrayFixture, MenuItemsOpenReindexShowSettingsAndQuit) {
  // The state gets the sending end and the test keeps the receiving end, where it can read what
  // the menu handler asks of the indexer.
  auto [sender, receiver] = base::make_channel<index::IndexRequest>();
  state->index_requests.set(std::move(sender));

  on_tray_menu(app, *state, "reindex");
  std::optional<index::IndexRequest> request;
  // With a wait of zero seconds, the request has to be queued before on_tray_menu returns. It
  // carries no reply, since nobody waits for the result of a rescan started from the menu.
  ASSERT_EQ(receiver.recv_for(std::chrono::seconds(0), request), base::RecvStatus::Value);
  EXPECT_EQ(request->kind, index::IndexRequestKind::ClearIconsAndScan);
  EXPECT_FALSE(request->reply.has_value());

  on_tray_menu(app, *state, "open");
  EXPECT_EQ(app.is_visible("main"), true);

  // This step relies on "open" having shown the launcher just before; otherwise the check that it
  // is hidden would prove nothing.
  on_tray_menu(app, *state, "settings");
  EXPECT_TRUE(app.window_exists("settings"));
  EXPECT_EQ(app.is_visible("main"), false) << "opening the settings hides the launcher";

  // Calls recorded by the earlier steps are cleared so that an empty list shows that "Quit" did
  // nothing.
  app.clear_calls();
  on_tray_menu(app, *state, "Quit");  // identifiers are exact
  EXPECT_TRUE(app.calls().empty());
  on_tray_menu(app, *state, "quit");
  EXPECT_EQ(app.exit_code(), 0);
}

}  // namespace
}  // namespace tovima::app
