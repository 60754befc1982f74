/*
 * Checks Win32Error, which words an error code, and Result, which carries either a value or such
 * an error. The system's wording varies with its language, so the tests compare messages with each
 * other and with the numeric fallback.
 */
#include "sys/win32_error.h"

#include <gtest/gtest.h>

namespace tovima::sys {
namespace {

TEST(Win32Error, WordsCodesWithTheSystemsText) {
  const Win32Error denied = Win32Error::from_code(ERROR_ACCESS_DENIED);
  EXPECT_EQ(denied.code(), 5u);
  // The Win32 code sits in the low half, under the 8007 that marks a wrapped Win32 error.
  EXPECT_EQ(denied.hresult(), static_cast<HRESULT>(0x80070005));
  const std::string text = denied.message();
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text, "error 5") << "the system has a text for this code";
  // Windows ends its message texts with a line break, which must not reach the caller.
  EXPECT_NE(text.back(), '\n');

  // An HRESULT that wraps the same Win32 code reads the same.
  EXPECT_EQ(Win32Error::from_hresult(static_cast<HRESULT>(0x80070005)).message(), text);
  // A code the system has no text for is worded by its number.
  EXPECT_EQ(Win32Error::from_code(0x3FFFFFFF).message(), "error 1073741823");
  EXPECT_EQ(Win32Error::from_hresult(static_cast<HRESULT>(0xA0041234)).message(),
            "error 0xA0041234");
}

TEST(Win32Error, ResultsCarryTheCodeOfTheFailedCall) {
  // Closing a null handle fails and sets the last error, which check_bool has to pick up.
  const Result<void> failed = check_bool(::CloseHandle(nullptr));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().code(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));

  ::SetLastError(ERROR_SUCCESS);
  // The last error was just cleared to 0, so check_bool must put ERROR_GEN_FAILURE in its place.
  EXPECT_EQ(check_bool(FALSE).error().code(), static_cast<std::uint32_t>(ERROR_GEN_FAILURE))
      << "a failure without a code must not read as success";

  // S_FALSE is 1, and only negative HRESULTs are failures.
  EXPECT_TRUE(check_hresult(S_FALSE));
  // Here the code is the argument itself, not the thread's last error.
  EXPECT_EQ(check_status(ERROR_FILE_NOT_FOUND).error().code(), 2u);

  const Result<int> value = 7;
  ASSERT_TRUE(value);
  EXPECT_EQ(value.value(), 7);
  const Result<int> error = Win32Error::from_hresult(E_FAIL);
  EXPECT_FALSE(error);
  EXPECT_EQ(error.error().kind(), ErrorCodeKind::HResult);
}

}  // namespace
}  // namespace tovima::sys
