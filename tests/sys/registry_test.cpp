/*
 * Checks the registry helpers against real keys. All tests but the last build a RegistrySandbox,
 * write below its key and read back through the functions under test; set_raw stores chosen bytes
 * under a chosen type, so ill-formed data can be tried too. Reads that find nothing usable give
 * nullopt. The last test works in HKEY_LOCAL_MACHINE, outside the sandbox, so it makes its own
 * path and deletes it itself.
 */
#include "sys/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "support/registry_sandbox.h"

namespace {

using namespace std::literals;
using tovima::sys::delete_key_tree;
using tovima::sys::delete_value;
using tovima::sys::open_registry_key;
using tovima::sys::read_dword_value;
using tovima::sys::read_string_value;
using tovima::sys::RegistryView;
using tovima::sys::subkey_names;
using tovima::sys::write_string_value;
using tovima::test_support::RegistrySandbox;
using tovima::test_support::utf16_bytes;

// Trailing NULs go but inner ones stay, an odd last byte is ignored, and unpaired surrogates or
// types other than REG_SZ and REG_EXPAND_SZ read as nothing. The sv suffix keeps the written NULs
// and leaves out the literal's own: u"pt-BR\0"sv is 6 units, so 12 bytes are stored.
TEST(Registry, ReadStringValueByStoredForm) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
    std::optional<std::string> expected;
  };
  // A well-formed four-byte value, so the REG_DWORD case is refused for its type alone.
  const std::uint32_t dword = 7;
  const Case cases[] = {
      {"REG_SZ with terminator", REG_SZ, utf16_bytes(u"pt-BR\0"sv), "pt-BR"},
      {"REG_SZ without terminator", REG_SZ, utf16_bytes(u"pt-BR"sv), "pt-BR"},
      {"several trailing NULs", REG_SZ, utf16_bytes(u"22631\0\0\0"sv), "22631"},
      {"inner NUL kept", REG_SZ, utf16_bytes(u"a\0b\0"sv), "a\0b"s},
      {"REG_EXPAND_SZ not expanded", REG_EXPAND_SZ, utf16_bytes(u"%SystemRoot%\\x\0"sv),
       "%SystemRoot%\\x"},
      {"empty REG_SZ", REG_SZ, utf16_bytes(u"\0"sv), ""},
      {"zero bytes", REG_SZ, "", ""},
      {"non-ASCII", REG_SZ, utf16_bytes(u"Configura\u00e7\u00f5es\0"sv),
       "Configura\xC3\xA7\xC3\xB5" "es"},
      {"surrogate pair", REG_SZ, utf16_bytes(u"\U0001F600\0"sv), "\xF0\x9F\x98\x80"},
      {"odd trailing byte ignored", REG_SZ, utf16_bytes(u"ab"sv) + "c", "ab"},
      {"lone high surrogate", REG_SZ, utf16_bytes(u"a\xD800"sv), std::nullopt},
      {"lone low surrogate", REG_SZ, utf16_bytes(u"\xDC00z\0"sv), std::nullopt},
      {"REG_DWORD", REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), 4),
       std::nullopt},
      {"REG_BINARY", REG_BINARY, utf16_bytes(u"pt\0"sv), std::nullopt},
      {"REG_MULTI_SZ", REG_MULTI_SZ, utf16_bytes(u"pt\0\0"sv), std::nullopt},
  };
  const RegistrySandbox sandbox;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one value name, so a failed write must end the test; otherwise the previous
    // case's value would be read and compared.
    ASSERT_TRUE(sandbox.set_raw("v", c.type, c.bytes));
    EXPECT_EQ(read_string_value(sandbox.root(), sandbox.path(), "v"), c.expected);
  }
}

TEST(Registry, MissingValueOrKeyReadsAsNothing) {
  const RegistrySandbox sandbox;
  ASSERT_TRUE(sandbox.set_string("present", "x"));
  EXPECT_EQ(read_string_value(sandbox.root(), sandbox.path(), "absent"), std::nullopt);
  EXPECT_EQ(read_dword_value(sandbox.root(), sandbox.path(), "absent"), std::nullopt);
  // The name "present" exists in the sandbox key, so it is the missing key that makes this read
  // fail.
  EXPECT_EQ(read_string_value(sandbox.root(), sandbox.path("no such key"), "present"),
            std::nullopt);
  // This overload takes an open key instead of a root and a path, and a null key counts as absent.
  EXPECT_EQ(read_string_value(nullptr, "present"), std::nullopt);
}

// Windows stores a key's default value under the empty name, so "" has to reach it like any other
// name.
TEST(Registry, DefaultValueHasTheEmptyName) {
  const RegistrySandbox sandbox;
  ASSERT_TRUE(sandbox.set_string("", "C:\\Tools\\app.exe"));
  EXPECT_EQ(read_string_value(sandbox.root(), sandbox.path(), ""), "C:\\Tools\\app.exe");
}

// Type and size must both fit: a REG_DWORD of two bytes is refused, and so are four bytes stored
// as REG_BINARY. The bytes are little-endian, so 01 00 00 00 reads as 1. 0xFFFFFFFF is an ordinary
// value, which leaves no number free to mean "absent".
TEST(Registry, ReadDwordValue) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
    std::optional<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"REG_DWORD", REG_DWORD, "\x01\x00\x00\x00"s, 1u},
      {"largest", REG_DWORD, "\xFF\xFF\xFF\xFF"s, 0xFFFFFFFFu},
      {"too short", REG_DWORD, "\x01\x00"s, std::nullopt},
      {"REG_QWORD", REG_QWORD, "\x01\x00\x00\x00\x00\x00\x00\x00"s, std::nullopt},
      {"REG_SZ holding digits", REG_SZ, utf16_bytes(u"1\0"sv), std::nullopt},
      {"REG_BINARY of four bytes", REG_BINARY, "\x01\x00\x00\x00"s, std::nullopt},
  };
  const RegistrySandbox sandbox;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sandbox.set_raw("d", c.type, c.bytes));
    EXPECT_EQ(read_dword_value(sandbox.root(), sandbox.path(), "d"), c.expected);
  }
}

TEST(Registry, WritersRoundTrip) {
  const RegistrySandbox sandbox;
  ASSERT_TRUE(sandbox.set_dword("n", 19045));
  // The UTF-8 bytes C3 AD must survive the way to UTF-16 and back.
  ASSERT_TRUE(sandbox.set_string("s", "\xC3\xADndice", REG_EXPAND_SZ));
  // Opened once and kept, so the reads below also show that a deletion made through the path is
  // seen by a handle opened earlier.
  const auto key = open_registry_key(sandbox.root(), sandbox.path());
  ASSERT_TRUE(key);
  EXPECT_EQ(read_dword_value(key.get(), "n"), 19045u);
  EXPECT_EQ(read_string_value(key.get(), "s"), "\xC3\xADndice");
  ASSERT_TRUE(delete_value(sandbox.root(), sandbox.path(), "n"));
  EXPECT_EQ(read_dword_value(key.get(), "n"), std::nullopt);
  // A value that is already gone reports failure, unlike delete_key_tree, which succeeds on a
  // missing key.
  EXPECT_FALSE(delete_value(sandbox.root(), sandbox.path(), "n"));
}

TEST(Registry, SubkeyNamesListsDirectChildrenOnly) {
  const RegistrySandbox sandbox;
  // Four writes leave three direct children, as "deep" lies one level further down. The literal is
  // split after \xA7 because a hex escape takes in all the hex digits that follow, and "e" is one.
  for (const char* sub : {"alpha.exe", "Beta.exe", "\xC3\xA7" "edilha.exe", "alpha.exe\\deep"}) {
    ASSERT_TRUE(write_string_value(sandbox.root(), sandbox.path(sub), "", "x"));
  }
  const auto key = open_registry_key(sandbox.root(), sandbox.path());
  ASSERT_TRUE(key);
  std::vector<std::string> names = subkey_names(key.get());
  // Sorting frees the check from the order of enumeration. Strings compare by unsigned byte, so
  // "B" (0x42) comes before "a" (0x61) and the name starting with 0xC3 comes last.
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {"Beta.exe", "alpha.exe", "\xC3\xA7" "edilha.exe"};
  EXPECT_EQ(names, expected);
  // The temporary key lives until the end of the full expression, so it is still open while its
  // subkeys are listed.
  EXPECT_TRUE(subkey_names(open_registry_key(sandbox.root(), sandbox.path("Beta.exe")).get()).empty());
  EXPECT_TRUE(subkey_names(nullptr).empty());
}

TEST(Registry, SubkeyNamesStopAtTheFirstEnumerationFailure) {
  const RegistrySandbox sandbox;
  // Without this child the list would be empty even with the right to enumerate, and the check
  // would prove nothing.
  ASSERT_TRUE(write_string_value(sandbox.root(), sandbox.path("tool.exe"), "", "x"));
  // A handle that may query the key but not enumerate it fails every index the same way,
  // as a key deleted during the scan does; the list must end instead of walking on.
  const auto key =
      open_registry_key(sandbox.root(), sandbox.path(), RegistryView::Native, KEY_QUERY_VALUE);
  ASSERT_TRUE(key);
  EXPECT_TRUE(subkey_names(key.get()).empty());
}

TEST(Registry, DeleteKeyTreeRemovesEverythingBelow) {
  const RegistrySandbox sandbox;
  // One write creates all three levels, so the key deleted next has subkeys, which a plain
  // RegDeleteKeyW would refuse.
  ASSERT_TRUE(write_string_value(sandbox.root(), sandbox.path("a\\b\\c"), "v", "x"));
  ASSERT_TRUE(delete_key_tree(sandbox.root(), sandbox.path("a")));
  EXPECT_FALSE(open_registry_key(sandbox.root(), sandbox.path("a")));
  // The parent must survive: only the named key and what lies below it may go.
  EXPECT_TRUE(open_registry_key(sandbox.root(), sandbox.path()));
  EXPECT_TRUE(delete_key_tree(sandbox.root(), sandbox.path("a")));  // already gone
}

// HKLM\Software is split into two views for 64-bit processes; a value written into the
// 32-bit view is seen there and not in the 64-bit one.
TEST(Registry, ViewsAreSeparateUnderLocalMachineSoftware) {
  // HKLM is shared by the whole machine, so the process id and tick count keep two runs from using
  // the same path.
  const std::string path =
      "Software\\TovimaTest\\views-" + std::to_string(::GetCurrentProcessId()) + "-" +
      std::to_string(::GetTickCount64());
  // Writing to HKLM normally needs administrator rights, so a refusal skips the test instead of
  // failing it.
  if (!write_string_value(HKEY_LOCAL_MACHINE, path, "v", "32", REG_SZ, RegistryView::Bits32)) {
    GTEST_SKIP() << "HKLM not writable here";
  }
  EXPECT_EQ(read_string_value(HKEY_LOCAL_MACHINE, path, "v", RegistryView::Bits32), "32");
  EXPECT_EQ(read_string_value(HKEY_LOCAL_MACHINE, path, "v", RegistryView::Bits64), std::nullopt);
  // Native agrees with the 64-bit view here, which holds only in a 64-bit test program.
  EXPECT_EQ(read_string_value(HKEY_LOCAL_MACHINE, path, "v", RegistryView::Native), std::nullopt);
  // The view must be named again: the key is absent from the 64-bit one, so a deletion there would
  // leave this key behind.
  EXPECT_TRUE(delete_key_tree(HKEY_LOCAL_MACHINE, path, RegistryView::Bits32));
  EXPECT_FALSE(open_registry_key(HKEY_LOCAL_MACHINE, path, RegistryView::Bits32));
}

}  // namespace
