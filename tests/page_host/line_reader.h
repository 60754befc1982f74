// The page host program's input: a thread that reads lines from a stream and hands each
// one on, then says when the stream has ended (the driver closed it or went away).
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace tovima::page_host {

// Starts the reading thread. `on_line` gets every line without its line ending (LF or
// CR LF); `on_end` runs once, after the last line. Nothing when the thread cannot start.
std::optional<std::thread> start_line_reader(std::FILE* in, std::function<void(std::string)> on_line,
                                             std::function<void()> on_end);

// The lines of `in` up to its end, as start_line_reader's thread reads them.
void read_lines(std::FILE* in, const std::function<void(std::string)>& on_line);

}  // namespace tovima::page_host
