/*
 * Checks the stream buffer that writes to a Windows handle by giving it one end of a pipe and
 * reading the bytes back from the other. One line is read after a flush, the next after the buffer
 * is destroyed. Absent handles are tried as well.
 */
#include "sys/handle_output.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "sys/unique_handle.h"

namespace tovima::sys {
namespace {

// Reads until ReadFile fails or gives no bytes. On a pipe that comes only when the write end is
// closed, so a caller that still holds it would wait here forever.
std::string read_all(HANDLE pipe) {
  std::string text;
  char buffer[256];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

TEST(HandleOutput, WritesLinesAsTheyAreFlushedWithoutCarriageReturns) {
  UniqueKernelHandle read_end;
  UniqueKernelHandle write_end;
  ASSERT_TRUE(::CreatePipe(read_end.put(), write_end.put(), nullptr, 0));
  {
    HandleStreamBuf buffer(write_end.get());
    std::ostream out(&buffer);
    out << "Índice final : 3 itens\n";
    out.flush();
    char first[64] = {};
    DWORD got = 0;
    ASSERT_TRUE(::ReadFile(read_end.get(), first, sizeof first, &got, nullptr));
    EXPECT_EQ(std::string(first, got), "Índice final : 3 itens\n");
    out << "second\n";
  }  // the rest is written when the buffer goes away
  // Must come before read_all, which needs the closed pipe to finish.
  write_end.reset();
  EXPECT_EQ(read_all(read_end.get()), "second\n");
}

TEST(HandleOutput, MissingHandleDiscardsQuietly) {
  // GetStdHandle gives null when a process has no such handle and INVALID_HANDLE_VALUE when it
  // fails, so both count as absent.
  for (HANDLE absent : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    HandleStreamBuf buffer(absent);
    std::ostream out(&buffer);
    out << "nowhere\n";
    out.flush();
    EXPECT_TRUE(out.good());
  }
}

}  // namespace
}  // namespace tovima::sys
