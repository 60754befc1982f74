// What every implementation of desktop::App promises (app.h), as one table of cases run
// against each of them: the recording fake natively (tests/desktop/framework/fake_app_test.cpp) and
// the Windows framework under Wine (tests/desktop/framework/app_win_test.cpp). A behaviour the shell's
// tests rely on from the fake is held here to what the real framework does.
//
// Each framework comes with a harness that does what only a test can: let the framework
// deliver what it queued, run its loop, press keys, click the tray icon, hold a shortcut in
// another program, and see what reached the pages.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/framework/app.h"

namespace tovima::test_support {

struct SeenWindowEvent {
  std::string label;
  desktop::WindowEventKind kind;
};

struct SentToPages {
  std::string event;
  nlohmann::ordered_json payload;
};

class AppHarness {
 public:
  virtual ~AppHarness() = default;

  virtual desktop::App& app() = 0;

  // Lets the framework deliver what it has queued until `done` holds or `timeout_ms` pass;
  // returns done().
  virtual bool settle_until(const std::function<bool()>& done, unsigned timeout_ms = 10000) = 0;
  // Runs the event loop on this thread until an exit is requested; returns the exit code.
  // The loop has ended when it returns.
  virtual int run_loop() = 0;

  // The user presses the keys of `shortcut` (nothing reaches the program unless it
  // registered them).
  virtual void press(const desktop::Shortcut& shortcut) = 0;
  // Another program holds the combination for as long as the harness lives.
  virtual void hold_elsewhere(const desktop::Shortcut& shortcut) = 0;

  // The user releases the left button on the tray icon, or chooses the item at `index` of
  // its menu.
  virtual void left_click_tray_icon(std::string_view id) = 0;
  virtual void choose_menu_item(std::string_view tray_id, std::size_t index) = 0;
  // The tray icon's menu as shown: "text\taccelerator" or "text" per item, "-" for a
  // separator; nothing when there is no such icon.
  virtual std::optional<std::vector<std::string>> menu_texts(std::string_view tray_id) = 0;

  // What App::emit delivered to the pages, in order.
  virtual std::vector<SentToPages> sent_to_pages() = 0;

  // The window events the framework reported to its handler (the one window_event_handler()
  // makes), in order.
  std::vector<SeenWindowEvent> window_events() const;
  bool saw(std::string_view label, desktop::WindowEventKind kind) const;
  void forget_window_events();

 protected:
  // The handler each harness gives its framework: it records every event and prevents the
  // closing of windows whose label begins with "keep".
  std::function<void(desktop::App&, const std::string&, desktop::WindowEvent&)> window_event_handler();

 private:
  struct Seen {
    mutable std::mutex mutex;
    std::vector<SeenWindowEvent> events;  // guarded by mutex
  };
  std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

struct AppContractCase {
  const char* name;  // a gtest name: letters and digits
  void (*run)(AppHarness& harness);
};

// The table, for testing::ValuesIn.
const std::vector<AppContractCase>& app_contract_cases();

// Names a case in gtest's messages.
inline void PrintTo(const AppContractCase& contract_case, std::ostream* out) { *out << contract_case.name; }

}  // namespace tovima::test_support
