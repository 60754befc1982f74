// tovima.exe: a GUI-subsystem program, so Windows starts it without a console; the
// diagnostics still reach standard output and error when the caller redirects them.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup/program_entry.h"
#include "sys/utf16.h"

namespace {

// The command line as UTF-8 arguments, the program path first, from the runtime's wide
// parse (-municode). Unpaired surrogates become U+FFFD, so such an argument never equals
// "--probe" by accident and never stops the program.
std::vector<std::string> command_line_arguments() {
  std::vector<std::string> arguments;
  if (__wargv == nullptr) return arguments;
  for (int i = 0; i < __argc; ++i) arguments.push_back(tovima::sys::to_utf8(__wargv[i]));
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return tovima::app::program_entry(command_line_arguments());
}
