/*
 * Checks that switching autostart on and off keeps two registry values in step: the command under
 * the Run key and a 12-byte state under the approved key. The first test takes one entry through
 * off, on, switched off by the user, on again and off; each step starts from what the previous one
 * left in the sandbox's keys, so their order matters. The second test only inspects the fields of
 * the entry built for the running program.
 */
#include "desktop/framework/autostart_win.h"

#include <gtest/gtest.h>

#include "support/registry_sandbox.h"
#include "sys/registry.h"
#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

using test_support::RegistrySandbox;

// Asks twice: the first call has no buffer and yields the size, the second fills a string of that
// size. An absent key or value, or one that is not REG_BINARY, gives nullopt.
std::optional<std::string> approved_bytes(const RegistrySandbox& sandbox, const std::string& name) {
  DWORD size = 0;
  const std::wstring key = sys::to_utf16(sandbox.path("Approved"));
  const std::wstring value = sys::to_utf16(name);
  if (::RegGetValueW(RegistrySandbox::root(), key.c_str(), value.c_str(), RRF_RT_REG_BINARY, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  ::RegGetValueW(RegistrySandbox::root(), key.c_str(), value.c_str(), RRF_RT_REG_BINARY, nullptr, bytes.data(), &size);
  return bytes;
}

TEST(Autostart, SwitchesTheRunValueAndItsStartupApprovedState) {
  RegistrySandbox sandbox;
  AutostartEntry entry;
  entry.root = RegistrySandbox::root();
  entry.run_key = sandbox.path("Run");
  entry.approved_key = sandbox.path("Approved");
  entry.name = "Tovima";
  entry.command = "\"C:\\Program Files\\Tovima\\tovima.exe\"";

  EXPECT_EQ(autostart_enabled(entry), false);
  ASSERT_TRUE(set_autostart(entry, true));
  EXPECT_EQ(sys::read_string_value(entry.root, entry.run_key, "Tovima"), entry.command);
  // The length is passed because the literal holds NULs; without it the string would end after the
  // 02 byte.
  EXPECT_EQ(approved_bytes(sandbox, "Tovima"), std::string("\x02\0\0\0\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(autostart_enabled(entry), true);
  ASSERT_TRUE(set_autostart(entry, true)) << "switching on twice is fine";

  // The user switched it off in the Task Manager: 03 and the time of the change.
  ASSERT_TRUE(sys::write_raw_value(entry.root, entry.approved_key, "Tovima", REG_BINARY,
                                   std::string("\x03\0\0\0\x10\x20\x30\x40\x50\x60\x70\x01", 12)));
  // The Run value is still there, so the approved state alone is enough to turn the entry off.
  EXPECT_EQ(autostart_enabled(entry), false);
  ASSERT_TRUE(set_autostart(entry, true));
  EXPECT_EQ(autostart_enabled(entry), true) << "switching on clears the user's off state";

  ASSERT_TRUE(set_autostart(entry, false));
  EXPECT_EQ(sys::read_string_value(entry.root, entry.run_key, "Tovima"), std::nullopt);
  EXPECT_EQ(approved_bytes(sandbox, "Tovima"), std::nullopt);
  EXPECT_EQ(autostart_enabled(entry), false);
  ASSERT_TRUE(set_autostart(entry, false)) << "switching off twice is fine";
}

TEST(Autostart, TheProgramsEntryRunsThisExecutableQuoted) {
  const AutostartEntry entry = program_autostart_entry("Tovima");
  EXPECT_EQ(entry.name, "Tovima");
  EXPECT_EQ(entry.run_key, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  EXPECT_EQ(entry.approved_key, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run");
  // Calling front() on an empty string is undefined, and a lone quote would pass both checks
  // below.
  ASSERT_GE(entry.command.size(), 2u);
  EXPECT_EQ(entry.command.front(), '"');
  EXPECT_EQ(entry.command.back(), '"');
  EXPECT_NE(entry.command.find("tovima_tests.exe"), std::string::npos);
}

}  // namespace
}  // namespace tovima::desktop
