// Diagnostic tracing, switched on by the environment variable "TOVIMA_TRACE".
//
// The variable is looked up on every call, so a trace can be switched on for a running
// test without restarting anything. Any value counts, the empty one included. Lines go to
// standard error only; there is no log file. Safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovima::base {

// True while "TOVIMA_TRACE" exists in the environment.
bool trace_enabled();

// A positive number that identifies the calling thread for the life of the process:
// 1 for the first thread that asks, then 2, 3, ... in the order threads first ask.
std::uint64_t thread_number();

// The trace line for `message` on the calling thread, line feed included:
// "tovima: <message> [thread ThreadId(<n>)]".
std::string trace_line(std::string_view message);

// Writes trace_line(message) to standard error when tracing is on.
void trace(std::string_view message);

// Writes "tovima: <message>" and a line feed to standard error when tracing is on, without
// the thread part (the window style, show timing and Alt+Space lines).
void trace_plain(std::string_view message);

// Writes `line` and a line feed to standard error whether tracing is on or not: the lines
// that report a failure, which carry their own "tovima: ".
void write_error_line(std::string_view line);

}  // namespace tovima::base
