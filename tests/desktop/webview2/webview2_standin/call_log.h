// The stand-in's record of the calls it receives, one line each, for the tests to read; when
// TOVIMA_STANDIN_LOG names a file, every line is appended to that file as well. One thread
// only.
#pragma once

#include <string>

namespace webview2_standin {

void record(std::string line);
void clear_calls();
// The kept lines, each followed by a line feed. The newest lines are kept, up to a bound
// far above what one test reads between two clears: a program that runs for long, with
// nobody reading, must not grow with its calls. When older lines were dropped, the text
// starts with a line that says how many.
std::string calls_text();

// The file of TOVIMA_STANDIN_LOG, or empty.
const std::wstring& log_file();

// UTF-16 as UTF-8 for the log; "(null)" for a null pointer.
std::string narrow(const wchar_t* text);

}  // namespace webview2_standin
