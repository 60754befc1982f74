/*
 * Keeps the recorded calls in one function-local list that record, clear_calls and calls_text
 * share, and appends each line to a file when one is named.
 */
#include "call_log.h"

#include <windows.h>

#include <cstdio>
#include <deque>

namespace webview2_standin {
namespace {

constexpr std::size_t kept_lines = 4096;

struct CallLog {
  std::deque<std::string> lines;
  std::size_t dropped = 0;  // older lines let go since the last clear
};

CallLog& call_log() {
  static CallLog log;
  return log;
}

}  // namespace

void record(std::string line) {
  if (!log_file().empty()) {
    // Opened for every line, so that the file is complete whenever the program is stopped.
    if (FILE* file = _wfopen(log_file().c_str(), L"ab")) {
      std::fputs((line + "\n").c_str(), file);
      std::fclose(file);
    }
  }
  CallLog& log = call_log();
  log.lines.push_back(std::move(line));
  if (log.lines.size() > kept_lines) {
    log.lines.pop_front();
    ++log.dropped;
  }
}

void clear_calls() {
  call_log().lines.clear();
  call_log().dropped = 0;
}

std::string calls_text() {
  const CallLog& log = call_log();
  std::string text;
  if (log.dropped > 0) text = "(" + std::to_string(log.dropped) + " earlier calls dropped)\n";
  for (const std::string& line : log.lines) text += line + "\n";
  return text;
}

const std::wstring& log_file() {
  static const std::wstring path = [] {
    wchar_t value[MAX_PATH];
    // On success the size leaves out the terminating zero; for a value that does not fit it is the
    // size needed, so size < MAX_PATH rejects it.
    const DWORD size = GetEnvironmentVariableW(L"TOVIMA_STANDIN_LOG", value, MAX_PATH);
    return size > 0 && size < MAX_PATH ? std::wstring(value, size) : std::wstring();
  }();
  return path;
}

std::string narrow(const wchar_t* text) {
  if (text == nullptr) return "(null)";
  // With -1 the size counts the terminating zero: "GET" gives 4, and the string gets 3.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace webview2_standin
