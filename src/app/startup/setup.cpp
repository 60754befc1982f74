/*
 * Brings the launcher to life once the loop is ready, by starting detached background threads and
 * then dressing the window and creating the tray icon. The indexer is the centre: the watcher, the
 * daily thread and the rest of the program send it requests through copies of one channel sender.
 * The threads hold the shared state by shared pointer but reach the application by reference.
 */
#include "app/startup/setup.h"

#include <string>
#include <utility>

#include "app/commands/autostart.h"
#include "app/launcher/chrome.h"
#include "app/launcher/shortcuts.h"
#include "app/launcher/tray.h"
#include "base/named_thread.h"
#include "base/trace.h"

namespace tovima::app {
namespace {

// Keeps a reference to `app`, and the emitter is handed to threads that are never joined, so the
// application must outlive them.
index::EventEmitter emitter_for(desktop::App& app) {
  return [&app](std::string_view event, const nlohmann::ordered_json& payload) { app.emit(event, payload); };
}

template <typename Body>
void start_detached(std::string name, Body body) {
  // A thread that cannot be created is skipped: the hook goes on without it.
  if (std::optional<std::thread> thread = base::start_named_thread(std::move(name), std::move(body))) {
    thread->detach();
  }
}

// The emitter has to be in place before the maker is moved into the service.
void start_icon_service(desktop::App& app, AppState& state, index::IconMaker maker) {
  maker.emit = emitter_for(app);
  index::StartedIconService started = index::start_icon_service(std::move(maker));
  for (std::thread& worker : started.workers) worker.detach();
  // From here on, searches ask for icons.
  state.icon_service.set(std::move(started.service));
}

}  // namespace

desktop::Status setup_app(desktop::App& app, StartupCapture capture, SetupEffects effects) {
  const SharedAppState state = capture.state;
  // A reference into `capture`: moving capture.sources out below leaves it valid, but
  // capture.settings must not be moved while this function runs.
  const base::Settings& settings = capture.settings;

  start_icon_service(app, *state, std::move(effects.icon_maker));

  auto [request_sender, request_receiver] = base::make_channel<index::IndexRequest>();
  index::IndexerEffects indexer_effects = std::move(effects.indexer_effects);
  indexer_effects.clear_icons = [state] { clear_icons(*state); };
  indexer_effects.emit = emitter_for(app);
  start_detached("tovima-indexer",
                 [state, receiver = std::move(request_receiver), kept = std::move(capture.sources),
                  indexer_effects = std::move(indexer_effects)]() mutable {
                   // Built inside the thread from the captured `state`, whose shared pointer keeps
                   // AppState alive for as long as the loop runs.
                   const index::IndexerShared shared{state->settings, state->usage, state->catalog,
                                                     state->last_stats, state->indexing};
                   index::indexer_loop(std::move(receiver), shared, std::move(kept), indexer_effects);
                 });

  const std::vector<std::filesystem::path> roots = effects.start_menu_roots();
  // Without roots, or when the watcher cannot be made, no debounce thread starts; the daily thread
  // and direct requests still reach the indexer.
  if (!roots.empty()) {
    auto [change_sender, change_receiver] = base::make_channel<index::ChangeSignal>();
    if (effects.watch_start_menu(roots, std::move(change_sender))) {
      start_detached("tovima-watch", [signals = std::move(change_receiver),
                                      requests = request_sender]() mutable {
        index::watch_debounce_thread(std::move(signals), std::move(requests));
      });
    }
  }
  start_detached("tovima-daily", [requests = request_sender]() mutable {
    index::daily_reindex_thread(std::move(requests));
  });

  // The original sender is moved only now, after the watcher and daily threads have taken their
  // copies. request_index is given nothing but the state, so the slot is filled before the call.
  state->index_requests.set(std::move(request_sender));
  request_index(*state, index::IndexRequest::full_scan());

  dress_launcher(app, settings.chrome);

  if (const std::optional<std::string> error = register_hotkeys(app, state, settings)) {
    base::write_error_line("tovima: " + *error);
    // The settings keep the user's shortcut; the launcher stays reachable all the same.
    register_shortcut(app, state, fallback_shortcut, settings.language);
  }

  desktop::TrayIconDeclaration tray;
  // A failure here or at the icon's creation returns with the threads above already running, and
  // skips the autostart and update steps.
  if (desktop::Status built = build_tray_menu(*state, tray.menu); !built.ok()) return built;
  tray.id = tray_icon_id;
  tray.tooltip = "Tovima";
  tray.icon = std::move(effects.window_icon);
  tray.menu_on_left_click = false;
  tray.on_menu = [state](desktop::App& owner, const std::string& item) {
    on_tray_menu(owner, *state, item);
  };
  tray.on_icon_event = [state](desktop::App& owner, const desktop::TrayIconEvent& event) {
    on_tray_icon_event(owner, *state, event);
  };
  if (desktop::Status created = app.create_tray_icon(std::move(tray)); !created.ok()) return created;

  set_autostart(app, settings.autostart);
  // An empty function is allowed and means no update loop; system_setup_effects leaves it empty
  // for the caller to fill.
  if (effects.spawn_update_check) effects.spawn_update_check(app, state);
  return {};
}

}  // namespace tovima::app
