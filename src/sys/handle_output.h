// An output stream over a Win32 file handle, for the report a GUI-subsystem program writes
// to the standard output its caller redirected: it goes straight to WriteFile, bypassing
// the C runtime's text mode (which would turn "\n" into "\r\n") and its console handling.
// Windows build only; one thread at a time.
#pragma once

#include <windows.h>

#include <ostream>
#include <streambuf>
#include <string>

namespace tovima::sys {

// Buffers until flushed. A null or invalid handle, or a failing write, discards the text
// without error: a program started without redirection simply has nowhere to write.
class HandleStreamBuf : public std::streambuf {
 public:
  explicit HandleStreamBuf(HANDLE handle) noexcept : handle_(handle) {}
  ~HandleStreamBuf() override { sync(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  HANDLE handle_;  // not owned: the process's standard handle
  std::string pending_;
};

// The process's standard output (GetStdHandle) as a stream.
class StdOutput {
 public:
  StdOutput() : buffer_(::GetStdHandle(STD_OUTPUT_HANDLE)), stream_(&buffer_) {}
  std::ostream& stream() { return stream_; }

 private:
  HandleStreamBuf buffer_;
  std::ostream stream_;
};

}  // namespace tovima::sys
