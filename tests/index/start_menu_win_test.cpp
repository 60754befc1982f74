// The Start Menu scan against real shortcut files in a Start Menu tree built for each test.
#include "index/start_menu.h"

#include <windows.h>

#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "index/scan_rules.h"
#include "index/shortcut_entry.h"
#include "sys/com.h"
#include "sys/shell_link.h"
#include "sys/utf16.h"

namespace tovima::index {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnvVar {
 public:
  // Saves the old value, then sets the new one, or deletes the variable when value is nullopt. The
  // pointer to the name is kept, not the text, so the name must outlive the object; string
  // literals do.
  ScopedEnvVar(const wchar_t* name, const std::optional<std::wstring>& value) : name_(name) {
    // Without a buffer the call returns the needed size, terminator included. For a value of three
    // characters that is 4.
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size > 0) {
      std::wstring old(size, L'\0');
      // With a large enough buffer the call returns the length without the terminator, here 3, so
      // the resize drops the trailing zero.
      old.resize(::GetEnvironmentVariableW(name, old.data(), size));
      old_ = std::move(old);
    }
    ::SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedEnvVar(const ScopedEnvVar&) = delete;
  ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;
  // A null value deletes the variable, which is the right restoration when none was saved. Nested
  // objects for one name must end in reverse order, as scopes ensure.
  ~ScopedEnvVar() { ::SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

 private:
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

// The fields a test wants in a real shortcut. Apart from the target, an empty field is not written
// to the link at all.
struct LinkSpec {
  std::wstring target;
  std::wstring arguments;
  std::wstring work_dir;
  std::wstring description;
};

// Appends the low byte first, as the file format needs: 0x0314 becomes 14 03.
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// Appends the low half first, so 0xA0000001 becomes 01 00 00 A0.
void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
// The count is in UTF-16 units, not bytes, and no terminator follows. It must fit in 16 bits.
void put_counted(std::string& out, std::wstring_view text) {
  put16(out, static_cast<std::uint16_t>(text.size()));
  for (wchar_t unit : text) put16(out, static_cast<std::uint16_t>(unit));
}

// The bytes of a ".lnk" file whose target holds environment variables, written by hand
// because Wine's IShellLinkW::SetPath makes such a target absolute against the current
// folder. The raw target goes both into the link info's local base path (where Wine
// reads it) and into the environment-variable data block (where Windows reads it for
// SLGP_RAWPATH). ASCII targets only.
std::string env_link_bytes(std::string_view raw_target, std::wstring_view arguments) {
  // The flags tell a reader which sections follow the header, so they must agree with what is
  // appended below: link info, arguments, then the environment block. A flag without its section
  // would make the reader take the next bytes for it.
  constexpr std::uint32_t has_link_info = 0x2, has_arguments = 0x20, is_unicode = 0x80,
                          has_exp_string = 0x200;
  std::string out;
  // The header's own size, 76 bytes: 4 for this field, 16 for the class identifier, 4 for flags, 4
  // for attributes, 24 for times, 12 for the next three numbers, 2 for the hot key and 10
  // reserved.
  put32(out, 0x4C);
  const GUID clsid = CLSID_ShellLink;
  // A GUID in memory on Windows has the byte order that the file uses, so it can be copied as it
  // is.
  out.append(reinterpret_cast<const char*>(&clsid), sizeof clsid);
  put32(out, has_link_info | has_arguments | is_unicode | has_exp_string);
  put32(out, FILE_ATTRIBUTE_ARCHIVE);
  out.append(3 * 8, '\0');  // creation, access and write times
  put32(out, 0);            // file size
  put32(out, 0);            // icon index
  put32(out, SW_SHOWNORMAL);
  put16(out, 0);  // hot key
  out.append(2 + 4 + 4, '\0');

  std::string volume;
  // The size covers four 32-bit fields and the one zero byte of the label: 16 + 1 = 17, or 0x11.
  put32(volume, 0x11);  // size
  put32(volume, DRIVE_FIXED);
  put32(volume, 0x1234);  // serial number
  put32(volume, 0x10);    // label offset: an empty label right after
  volume.push_back('\0');
  constexpr std::uint32_t header_size = 0x1C;
  // Offsets count from the start of the link info, whose header has seven 32-bit fields, 28 bytes.
  // With the 17 bytes of the volume part the path starts at 45. A target of 26 bytes, such as
  // "%ProgramFiles%\App\app.exe", puts the suffix at 45 + 26 + 1 = 72.
  const std::uint32_t base_offset = header_size + static_cast<std::uint32_t>(volume.size());
  const std::uint32_t suffix_offset = base_offset + static_cast<std::uint32_t>(raw_target.size()) + 1;
  // Total size: the suffix is just its terminator, so one byte follows its offset, 73 in the
  // example.
  put32(out, suffix_offset + 1);
  put32(out, header_size);
  put32(out, 1);  // VolumeIDAndLocalBasePath
  put32(out, header_size);
  put32(out, base_offset);
  // No network location is present, so its offset is zero.
  put32(out, 0);
  put32(out, suffix_offset);
  out += volume;
  out += raw_target;
  out.push_back('\0');
  out.push_back('\0');  // empty common path suffix

  // The arguments come straight after the link info because no flag announces a name, relative
  // path or working folder before them.
  put_counted(out, arguments);

  // Block size: 4 for this field, 4 for the signature, 260 for the narrow path and 520 for the
  // wide one, 788 or 0x314 in all.
  put32(out, 0x314);
  put32(out, 0xA0000001);
  // Both buffers have a fixed length and are padded with zeros. The target must be shorter than
  // 260 bytes, so that the copy fits and a terminator remains.
  std::string ansi(260, '\0');
  std::memcpy(ansi.data(), raw_target.data(), raw_target.size());
  out += ansi;
  std::string wide(520, '\0');
  // An ASCII character is the low byte of its UTF-16 unit; the high byte is already zero.
  for (std::size_t i = 0; i < raw_target.size(); ++i) wide[2 * i] = raw_target[i];
  out += wide;
  put32(out, 0);  // terminal block
  return out;
}

// A Start Menu tree for one test under its own folder on the C: drive (not under the
// temporary folder: targets there are excluded by design), with "ProgramData", "AppData"
// and "ProgramFiles" pointing into it.
class StartMenuTest : public testing::Test {
 protected:
  // The variables are redirected before the body runs, and the menu folders are then created
  // because missing roots are skipped. The two programs give the tests targets that exist.
  StartMenuTest()
      : root_(make_root()),
        program_data_(L"ProgramData", (root_ / L"ProgramData").wstring()),
        app_data_(L"AppData", (root_ / L"AppData").wstring()),
        program_files_(L"ProgramFiles", (root_ / L"Program Files").wstring()),
        unset_(L"TovimaUnsetVariable", std::nullopt) {
    fs::create_directories(machine_menu());
    fs::create_directories(user_menu());
    app_ = add_target(L"Program Files\\App\\app.exe");
    tool_ = add_target(L"Program Files\\Tools\\Tool.exe");
  }
  // This body runs before the members are destroyed, so the tree goes first and the variables are
  // restored afterwards. The error code keeps a failed removal from throwing out of the
  // destructor. Of the outside targets only the files go, since their folders may belong to the
  // system.
  ~StartMenuTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    for (const fs::path& file : outside_files_) fs::remove(file, ignored);
  }

  // Static because it runs while the first member is being initialised, when the rest of the
  // object does not exist yet. Process number, tick count and counter together keep the folders of
  // parallel or quickly repeated tests apart.
  static fs::path make_root() {
    static std::atomic<unsigned> counter{0};
    fs::path root = fs::path(L"C:\\") / (L"tovima-start-menu-" +
                                         std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                         std::to_wstring(::GetTickCount64()) + L"-" +
                                         std::to_wstring(counter++));
    fs::create_directories(root);
    return root;
  }

  fs::path machine_menu() const {
    return root_ / L"ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
  }
  fs::path user_menu() const { return root_ / L"AppData\\Microsoft\\Windows\\Start Menu\\Programs"; }

  // Creates a file that exists but cannot run; two bytes are enough, since nothing here starts it.
  fs::path add_target(const fs::path& relative) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "MZ";
    return file;
  }
  // A target outside the test's own folder, removed at the end.
  fs::path add_outside_file(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "MZ";
    outside_files_.push_back(file);
    return file;
  }

  // Writes a shortcut through the shell's own link object, which needs COM on the calling thread;
  // com_ provides it. The function returns a value, so the fatal ASSERT macros cannot be used in
  // it: failures are recorded with EXPECT and null pointers are tested by hand.
  fs::path add_shortcut(const fs::path& file, const LinkSpec& spec) {
    fs::create_directories(file.parent_path());
    sys::ComPtr<IShellLinkW> link;
    EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IShellLinkW, link.put_void()));
    if (!link) return file;
    EXPECT_HRESULT_SUCCEEDED(link->SetPath(spec.target.c_str()));
    if (!spec.arguments.empty()) link->SetArguments(spec.arguments.c_str());
    if (!spec.work_dir.empty()) link->SetWorkingDirectory(spec.work_dir.c_str());
    if (!spec.description.empty()) link->SetDescription(spec.description.c_str());
    sys::ComPtr<IPersistFile> persist = link.query<IPersistFile>();
    EXPECT_TRUE(persist);
    if (persist) EXPECT_HRESULT_SUCCEEDED(persist->Save(file.c_str(), TRUE));
    return file;
  }
  // For targets with variables, which the link object might turn into absolute paths before
  // saving.
  fs::path add_env_shortcut(const fs::path& file, std::string_view raw_target,
                            std::wstring_view arguments) {
    return write_file(file, env_link_bytes(raw_target, arguments));
  }
  fs::path write_file(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps "\r\n" and zero bytes as they are. The temporary stream closes at the end
    // of the statement, so the data is on file before a test reads it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  // Entries hold UTF-8 while paths here are wide, so expected values go through this conversion.
  static std::string text(const fs::path& path) { return sys::to_utf8(path.wstring()); }

  // Members are initialised in the order of declaration, not in that of the initialiser list. This
  // one has to stay first, because the variables below take their values from it.
  fs::path root_;
  ScopedEnvVar program_data_;
  ScopedEnvVar app_data_;
  ScopedEnvVar program_files_;
  ScopedEnvVar unset_;
  // COM is set up per thread; this covers the thread that builds the fixture and runs the test
  // body, not threads started by a test.
  sys::ComApartment com_;
  fs::path app_;
  fs::path tool_;
  std::vector<fs::path> outside_files_;
};

// Keeps the order and duplicates of the list, so a test that does not care about order has to
// sort.
std::vector<std::string> names_of(const std::vector<model::Entry>& list) {
  std::vector<std::string> names;
  for (const model::Entry& entry : list) names.push_back(entry.name);
  return names;
}

TEST_F(StartMenuTest, RootsAreMachineWideThenPerUser) {
  // The order matters, because a full scan lists its entries root by root.
  EXPECT_EQ(start_menu_roots(), (std::vector<fs::path>{machine_menu(), user_menu()}));
}

TEST_F(StartMenuTest, RootsSkipMissingFoldersAndUnsetVariables) {
  // The variable still names the folder, so this covers a root that is set but missing; the object
  // below covers one that is unset.
  fs::remove_all(root_ / L"ProgramData");
  EXPECT_EQ(start_menu_roots(), (std::vector<fs::path>{user_menu()}));
  // Ends before the fixture's own object for the same name, so the fixture still restores the
  // original value last.
  ScopedEnvVar no_app_data(L"AppData", std::nullopt);
  EXPECT_TRUE(start_menu_roots().empty());
  EXPECT_TRUE(scan_start_menu().empty());
}

TEST_F(StartMenuTest, ResolvesAShortcutIntoAnEntry) {
  const fs::path work = root_ / L"Work";
  fs::create_directories(work);
  const fs::path link = add_shortcut(machine_menu() / L"My App.lnk",
                                     {app_.wstring(), L"--open file.txt", work.wstring(), L"Opens files"});
  const std::optional<model::Entry> entry = resolve_shortcut(link);
  ASSERT_TRUE(entry);
  // The file system path becomes UTF-8 before it is hashed, with a bar between target and
  // arguments.
  EXPECT_EQ(entry->id, item_id(text(app_) + "|--open file.txt"));
  EXPECT_EQ(entry->name, "My App");
  EXPECT_EQ(entry->subtitle, text(app_));
  EXPECT_EQ(entry->kind, model::ItemKind::App);
  EXPECT_EQ(entry->launch, model::Launch(model::FileLaunch{text(app_), "--open file.txt", text(work)}));
  EXPECT_EQ(entry->aliases, (std::vector<std::string>{"app", "Opens files"}));
  EXPECT_EQ(entry->source, model::SourceKind::StartMenu);
}

TEST_F(StartMenuTest, EmptyWorkingFolderBecomesTheTargetsFolder) {
  const fs::path link = add_shortcut(machine_menu() / L"Tool Box.lnk", {tool_.wstring(), L"", L"", L"TOOL BOX"});
  const std::optional<model::Entry> entry = resolve_shortcut(link);
  ASSERT_TRUE(entry);
  EXPECT_EQ(std::get<model::FileLaunch>(entry->launch).work_dir, text(tool_.parent_path()));
  // The description only repeats the name, so only the stem is an alias.
  EXPECT_EQ(entry->aliases, (std::vector<std::string>{"Tool"}));
  // The bar is present even though the arguments are empty.
  EXPECT_EQ(entry->id, item_id(text(tool_) + "|"));
}

TEST_F(StartMenuTest, ExpandsEnvironmentVariablesOfTheRawTarget) {
  const fs::path link = add_env_shortcut(machine_menu() / L"Env App.lnk",
                                         "%ProgramFiles%\\App\\app.exe", L"--root %ProgramFiles%");
  const std::optional<model::Entry> entry = resolve_shortcut(link);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->subtitle, text(app_));
  const std::string program_files = text(root_ / L"Program Files");
  // The variable is expanded in the arguments as well, and the working folder comes from the
  // expanded target, not from the raw one.
  EXPECT_EQ(entry->launch, model::Launch(model::FileLaunch{text(app_), "--root " + program_files,
                                             text(app_.parent_path())}));
  EXPECT_EQ(entry->id, item_id(text(app_) + "|--root " + program_files));
}

TEST_F(StartMenuTest, RawTargetReallyCarriesTheVariable) {
  // Guards the test above: the expansion must be ours, not the link object's.
  const fs::path link = add_env_shortcut(machine_menu() / L"Env App.lnk",
                                         "%ProgramFiles%\\App\\app.exe", L"");
  sys::ComPtr<IShellLinkW> loaded = sys::load_shell_link(link);
  ASSERT_TRUE(loaded);
  // If loading already replaced the variable, the test above would pass without any expansion in
  // the scan.
  EXPECT_EQ(sys::read_link_path(*loaded.get()), "%ProgramFiles%\\App\\app.exe");
}

TEST_F(StartMenuTest, UnsetVariableKeepsItsReferenceAndIsSkipped) {
  const fs::path link = add_env_shortcut(machine_menu() / L"Unset.lnk",
                                         "%TovimaUnsetVariable%\\App\\app.exe", L"");
  // The reference stays in the path as literal text, no such file exists, and the shortcut is
  // dropped for its missing target.
  EXPECT_FALSE(resolve_shortcut(link));
}

TEST_F(StartMenuTest, SkipsJunkNamesAndKeepsPrograms) {
  struct Case {
    const wchar_t* file;
    bool kept;
  };
  // The name rules themselves are tested in scan_rules_test.cpp; these rows show that the
  // file's own name is what they judge.
  const Case cases[] = {{L"Uninstall Tool.lnk", false}, {L"Visual Studio.lnk", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(sys::to_utf8(c.file));
    const fs::path link = add_shortcut(machine_menu() / c.file, {app_.wstring(), L"", L"", L""});
    EXPECT_EQ(resolve_shortcut(link).has_value(), c.kept);
  }
}

TEST_F(StartMenuTest, SkipsDocumentsInstallerTempAndMissingTargets) {
  // The exclusion rules are tested in shortcut_entry_test.cpp; these rows show that the
  // resolved target is what they judge and that existence is asked of the real disk.
  const fs::path pdf = add_target(L"Docs\\Guide.pdf");
  // The process number in the name keeps it from colliding with a real file or with another run.
  // The fixture removes the file at the end.
  const fs::path installer = add_outside_file(
      fs::path(L"C:\\Windows\\Installer") /
      (L"tovima-" + std::to_wstring(::GetCurrentProcessId()) + L".exe"));

  struct Case {
    const char* name;
    std::wstring target;
  };
  // The first two targets are created above so that it is their path that rules them out; the
  // third is left missing on purpose.
  const Case cases[] = {
      {"pdf document", pdf.wstring()},
      {"windows installer folder", installer.wstring()},
      {"missing file", (root_ / L"Program Files\\Gone\\gone.exe").wstring()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row overwrites the same link file, whose name passes the name rules and so leaves the
    // decision to the target.
    const fs::path link = add_shortcut(machine_menu() / L"Program.lnk", {c.target, L"", L"", L""});
    EXPECT_FALSE(resolve_shortcut(link));
  }
}

TEST_F(StartMenuTest, AcceptsAFolderTarget) {
  const fs::path folder = root_ / L"Projects";
  fs::create_directories(folder);
  const std::optional<model::Entry> entry =
      resolve_shortcut(add_shortcut(machine_menu() / L"Projects.lnk", {folder.wstring(), L"", L"", L""}));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->subtitle, text(folder));
  // The folder lies directly in the test's root, which therefore becomes its working folder.
  EXPECT_EQ(std::get<model::FileLaunch>(entry->launch).work_dir, text(root_));
}

TEST_F(StartMenuTest, SameTargetInOtherLetterCaseGivesTheSameId) {
  // A copy is upper-cased in place. The length passed on is the string's own, without the
  // terminator.
  std::wstring upper = app_.wstring();
  ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  const std::optional<model::Entry> one =
      resolve_shortcut(add_shortcut(machine_menu() / L"One.lnk", {app_.wstring(), L"-Mode", L"", L""}));
  const std::optional<model::Entry> two =
      resolve_shortcut(add_shortcut(user_menu() / L"Two.lnk", {upper, L"-MODE", L"", L""}));
  ASSERT_TRUE(one && two);
  // The subtitles keep their different spellings, so the equal identifiers come from lower-casing
  // the key, not from the link object unifying the paths.
  EXPECT_NE(one->subtitle, two->subtitle);
  EXPECT_EQ(one->id, two->id);
}

TEST_F(StartMenuTest, LongFieldsAreCutNotRefused) {
  const std::wstring long_arguments(1500, L'a');
  const std::optional<model::Entry> entry = resolve_shortcut(
      add_shortcut(machine_menu() / L"Long.lnk", {app_.wstring(), long_arguments, L"", L""}));
  ASSERT_TRUE(entry);
  const std::string& arguments = std::get<model::FileLaunch>(entry->launch).args;
  // A range rather than an exact length: 1500 characters must come back shortened, but the exact
  // cut is left open between 1000 and 1024.
  EXPECT_GE(arguments.size(), 1000u);
  EXPECT_LE(arguments.size(), 1024u);
}

TEST_F(StartMenuTest, NothingResolvesOnAThreadWithoutCom) {
  const fs::path link = add_shortcut(machine_menu() / L"My App.lnk", {app_.wstring(), L"", L"", L""});
  // Proves that the link resolves on this thread, so the failure below is due to the other thread,
  // which has not set up COM.
  ASSERT_TRUE(resolve_shortcut(link));
  // Starts as true, so the final check passes only if the thread has stored false. The join makes
  // the read afterwards free of a race.
  bool resolved = true;
  std::thread([&] { resolved = resolve_shortcut(link).has_value(); }).join();
  EXPECT_FALSE(resolved);
}

// The address rules are tested in shortcut_entry_test.cpp; these files show the wiring:
// the file's name judged before it is read, its contents read through the bounded reader.
TEST_F(StartMenuTest, ReadsInternetShortcuts) {
  const std::string portal = "[InternetShortcut]\r\nURL=https://portal.example/home\r\nIconIndex=0\r\n";
  write_file(machine_menu() / L"Portal.url", portal);
  write_file(machine_menu() / L"Product Website.url", "[InternetShortcut]\r\nURL=https://site.example/\r\n");
  // One byte over the bound. It begins with a complete, valid address, so its size is the only
  // reason to skip it.
  write_file(machine_menu() / L"Oversized.url",
             portal + std::string(internet_shortcut_max_bytes + 1 - portal.size(), ';'));

  std::vector<model::Entry> list;
  // The depth is 0 for the root itself, and the entries found are appended to the list.
  walk_start_menu(machine_menu(), 0, list);
  // Stops here if the count is wrong, because front() on an empty list would be undefined.
  ASSERT_EQ(list.size(), 1u);
  const model::Entry& entry = list.front();
  EXPECT_EQ(entry.id, item_id("https://portal.example/home"));
  EXPECT_EQ(entry.name, "Portal");
  EXPECT_EQ(entry.subtitle, "https://portal.example/home");
  EXPECT_EQ(entry.launch, model::Launch(model::ShellLaunch{text(machine_menu() / L"Portal.url")}));
  EXPECT_TRUE(entry.aliases.empty());
}

TEST_F(StartMenuTest, WalkReadsEightLevelsBelowTheRoot) {
  fs::path folder = machine_menu();
  for (int level = 1; level <= 9; ++level) {
    // The path grows with every turn, so the link "Deep 3" lies in Level1\Level2\Level3, three
    // levels below the root. "Deep 9" is one level too deep and must be absent from the result.
    folder /= L"Level" + std::to_wstring(level);
    add_shortcut(folder / (L"Deep " + std::to_wstring(level) + L".lnk"), {app_.wstring(), L"", L"", L""});
  }
  std::vector<model::Entry> list;
  walk_start_menu(machine_menu(), 0, list);
  std::vector<std::string> names = names_of(list);
  // Directory listings have no guaranteed order. Sorting as text works because the levels have
  // single digits.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Deep 1", "Deep 2", "Deep 3", "Deep 4", "Deep 5",
                                             "Deep 6", "Deep 7", "Deep 8"}));
}

TEST_F(StartMenuTest, WalkOfAMissingFolderAddsNothing) {
  std::vector<model::Entry> list;
  walk_start_menu(root_ / L"Nowhere", 0, list);
  // A missing folder is neither an error nor an exception to the caller; the list is just left as
  // it was.
  EXPECT_TRUE(list.empty());
}

TEST_F(StartMenuTest, ScanCollectsBothRootsInOrder) {
  // Of the eight files in the machine-wide menu three survive: "Visual Studio", "Tool" from a
  // subfolder and "Portal". The others fall to a junk name, a missing target, another extension,
  // an empty name and contents that are no shell link.
  add_shortcut(machine_menu() / L"Visual Studio.lnk", {app_.wstring(), L"", L"", L""});
  add_shortcut(machine_menu() / L"Accessories\\Tool.lnk", {tool_.wstring(), L"", L"", L""});
  add_shortcut(machine_menu() / L"Accessories\\Uninstall Tool.lnk", {tool_.wstring(), L"", L"", L""});
  add_shortcut(machine_menu() / L"Gone.lnk", {(root_ / L"gone.exe").wstring(), L"", L"", L""});
  write_file(machine_menu() / L"Portal.url", "[InternetShortcut]\nURL=https://portal.example/\n");
  write_file(machine_menu() / L"Read First.txt", "not a shortcut");
  write_file(machine_menu() / L".lnk", "no name");
  // The name and extension are fine, so this file is rejected when it is loaded, and the scan goes
  // on.
  write_file(machine_menu() / L"Broken.lnk", "not a shell link");
  add_shortcut(user_menu() / L"Mine.lnk", {app_.wstring(), L"--user", L"", L""});
  // The same target twice: the scan keeps duplicates for the merge to settle.
  add_shortcut(user_menu() / L"Visual Studio.lnk", {app_.wstring(), L"", L"", L""});

  const std::vector<model::Entry> list = scan_start_menu();
  // 3 entries from the machine-wide menu and 2 from the user's. The check must be fatal, since the
  // iterators below reach three places into the list.
  ASSERT_EQ(list.size(), 5u);
  // Splitting before sorting keeps the order of the two roots under test, while the order inside a
  // root stays free.
  std::vector<std::string> machine = names_of({list.begin(), list.begin() + 3});
  std::vector<std::string> user = names_of({list.begin() + 3, list.end()});
  std::sort(machine.begin(), machine.end());
  std::sort(user.begin(), user.end());
  EXPECT_EQ(machine, (std::vector<std::string>{"Portal", "Tool", "Visual Studio"}));
  EXPECT_EQ(user, (std::vector<std::string>{"Mine", "Visual Studio"}));
  for (const model::Entry& entry : list) EXPECT_EQ(entry.source, model::SourceKind::StartMenu);
}

}  // namespace
}  // namespace tovima::index
