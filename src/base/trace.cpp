/*
 * Builds each diagnostic line whole in memory and hands it to one writer for standard error. The
 * two trace functions look at the environment first, so no line is formatted while tracing is off;
 * write_error_line skips that check. The only state kept here is the counter that numbers threads.
 */
#include "base/trace.h"

#include <atomic>
#include <cstdio>

#include "base/env_var.h"

namespace tovima::base {
namespace {

void write_stderr(const std::string& line) {
  // One fwrite per line keeps lines of different threads from interleaving.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

bool trace_enabled() {
  return env_var("TOVIMA_TRACE").has_value();
}

std::uint64_t thread_number() {
  static std::atomic<std::uint64_t> next{1};
  // Runs once per thread, at its first call. fetch_add returns the value before the addition, so
  // the first thread gets 1. Relaxed order is enough because only the number's uniqueness matters.
  thread_local const std::uint64_t mine = next.fetch_add(1, std::memory_order_relaxed);
  return mine;
}

std::string trace_line(std::string_view message) {
  std::string line = "tovima: ";
  line.append(message);
  line += " [thread ThreadId(";
  line += std::to_string(thread_number());
  line += ")]\n";
  return line;
}

void trace(std::string_view message) {
  if (trace_enabled()) write_stderr(trace_line(message));
}

void trace_plain(std::string_view message) {
  if (!trace_enabled()) return;
  std::string line = "tovima: ";
  line.append(message);
  line += '\n';
  write_stderr(line);
}

void write_error_line(std::string_view line) {
  std::string text(line);
  text += '\n';
  write_stderr(text);
}

}  // namespace tovima::base
