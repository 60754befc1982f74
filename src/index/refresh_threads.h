// What keeps the catalogue fresh without being asked: the Start Menu watcher's handler and
// debounce thread ("tovima-watch"), and the daily full scan ("tovima-daily"). Both threads
// send through their own request senders, never through the application state.
#pragma once

#include <chrono>

#include "base/channel.h"
#include "index/index_request.h"

namespace tovima::index {

// "Something changed below a watched Start Menu folder"; carries nothing.
struct ChangeSignal {};

using ChangeSender = base::Sender<ChangeSignal>;
using ChangeReceiver = base::Receiver<ChangeSignal>;

inline constexpr std::chrono::milliseconds watch_quiet_period{1200};
inline constexpr std::chrono::seconds daily_period{86400};

// The watcher's handler, on the watcher's own thread: a successful notification of any
// kind sends one signal (a failed send is ignored); a watcher error sends nothing.
void watch_callback(const ChangeSender& signals, bool notification_ok);

// "tovima-watch": waits for a signal, then until `quiet` passes without one (each wait
// measured from its own start), then sends one StartMenuScan. Ends when the signal channel
// closes while idle, or when a send fails. A close during a burst still sends its scan.
void watch_debounce_thread(ChangeReceiver signals, IndexRequestSender requests,
                           std::chrono::milliseconds quiet = watch_quiet_period);

// "tovima-daily": sleeps `period`, sends a FullScan without reply, again and again; ends
// when a send fails. The first daily scan thus comes one period after start-up.
void daily_reindex_thread(IndexRequestSender requests,
                          std::chrono::milliseconds period = daily_period);

}  // namespace tovima::index
