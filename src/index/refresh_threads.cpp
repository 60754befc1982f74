/*
 * Turns bursts of change signals into single scan requests and adds a timed full scan, with
 * channels as the only link to the rest of the program.
 */
#include "index/refresh_threads.h"

#include <optional>
#include <thread>

namespace tovima::index {

void watch_callback(const ChangeSender& signals, bool notification_ok) {
  if (notification_ok) signals.send(ChangeSignal{});
}

void watch_debounce_thread(ChangeReceiver signals, IndexRequestSender requests,
                           std::chrono::milliseconds quiet) {
  while (signals.recv()) {
    std::optional<ChangeSignal> further;
    // The received value is dropped: each arrival merely restarts the wait, so signals that keep
    // coming less than `quiet` apart hold the scan back for as long as they last.
    while (signals.recv_for(quiet, further) == base::RecvStatus::Value) {
    }
    if (!requests.send(IndexRequest::start_menu_scan())) return;
  }
}

void daily_reindex_thread(IndexRequestSender requests, std::chrono::milliseconds period) {
  do {
    std::this_thread::sleep_for(period);
  } while (requests.send(IndexRequest::full_scan()));
}

}  // namespace tovima::index
