/*
 * Downloads a package into a new, randomly named folder, reads it back and starts it as an
 * installer through the Windows shell. The package object owns the file and its folder and deletes
 * both when destroyed, unless the installer was started from them. Reading has to come before
 * starting, because it opens the handle that keeps the file from being changed in between. Folders
 * left behind by started installers are removed by a separate sweep of the temporary folder.
 */
#include "update/system_update_platform.h"

#include <windows.h>

#include <shellapi.h>
#include <sodium.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "sys/dir_listing.h"
#include "sys/unique_handle.h"
#include "sys/utf16.h"
#include "update/command_line.h"
#include "update/download_folder.h"
#include "update/https_get_win.h"

namespace tovima::update {
namespace {

using sys::UniqueFileHandle;

// Reads the thread's last error at the moment of the call, so it has to be called before another
// Windows call can replace that value.
std::string last_error_text() { return "Windows error " + std::to_string(::GetLastError()); }

std::optional<std::filesystem::path> temporary_folder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  // On success the length excludes the terminating null; when the buffer is too small it is the
  // size required instead, and `temp` holds no usable path.
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  return std::filesystem::path(temp);
}

// A new folder of our own under the user's temporary folder (download_folder.h).
base::Result<std::filesystem::path> make_private_folder() {
  const std::optional<std::filesystem::path> temp = temporary_folder();
  if (!temp) return base::fail("no temporary folder: " + last_error_text());
  // libsodium returns 1 when it is already initialised, so only a negative result is a failure.
  if (sodium_init() < 0) return base::fail("no source of random numbers");
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::array<unsigned char, 8> random;
    randombytes_buf(random.data(), random.size());
    const std::filesystem::path folder = *temp / download_folder_name(random);
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    // Only a name that is already taken is worth another random one; any other error would most
    // likely repeat. An existing folder is never adopted, since `CreateDirectoryW` fails on it.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return base::fail("could not create a temporary folder for the update: " + last_error_text());
}

// Removes a leftover download folder with its files. A file that cannot be removed (the
// installer still runs from it: Windows keeps a running program's file) keeps the folder;
// so does anything but plain files, which we never put there.
void remove_leftover(const std::filesystem::path& folder) {
  const std::optional<std::vector<sys::DirEntry>> entries = sys::list_directory(folder);
  if (!entries) return;
  // All entries are checked before the first deletion, so a folder holding a subfolder or a link
  // is left wholly untouched.
  for (const sys::DirEntry& entry : *entries) {
    if (entry.is_directory || entry.is_link) return;
  }
  for (const sys::DirEntry& entry : *entries) {
    // Stops at the first file that cannot be deleted. Files deleted before it stay deleted, and
    // the folder remains for a later sweep.
    if (!::DeleteFileW((folder / entry.name).c_str())) return;
  }
  ::RemoveDirectoryW(folder.c_str());
}

// Owns one downloaded file and the folder made for it. It may exist before the file does, so that
// a failed download is cleaned up by the same destructor.
class PackageFile final : public DownloadedPackage {
 public:
  PackageFile(std::filesystem::path folder, std::filesystem::path file)
      : folder_(std::move(folder)), file_(std::move(file)) {}
  // A copy would delete the same file and folder a second time, possibly while the other object
  // still needs them.
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  ~PackageFile() override {
    if (started_) return;  // the installer runs from it
    // The handle does not share deletion, so it must be closed first or `DeleteFileW` would fail,
    // and the folder, not being empty, would stay too.
    held_.reset();
    ::DeleteFileW(file_.c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }

  const std::filesystem::path& file() const { return file_; }
  void mark_started() { started_ = true; }

  UpdateStatus read(const std::function<void(std::string_view)>& sink) override {
    // Shared for reading only: from now until the process ends nobody can write, rename or
    // delete the file, so the installer started later is the file that was verified.
    held_.reset(::CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held_) return "could not open the downloaded package: " + last_error_text();
    // One buffer is reused for every piece, so memory use does not grow with the package and
    // `sink` must not keep the view it is given.
    std::vector<char> buffer(64 * 1024);
    while (true) {
      DWORD read = 0;
      if (!::ReadFile(held_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
        return "could not read the downloaded package: " + last_error_text();
      }
      // A successful read of zero bytes marks the end of the file; for an empty file `sink` is not
      // called at all.
      if (read == 0) return std::nullopt;
      sink(std::string_view(buffer.data(), read));
    }
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  UniqueFileHandle held_;
  bool started_ = false;
};

class WindowsUpdatePlatform final : public UpdatePlatform {
 public:
  base::Result<std::string> fetch(const HttpsUrl& url, std::size_t max_bytes, TransferPace pace) override {
    std::string body;
    UpdateStatus error = https_get(url, max_bytes, pace, [&](std::string_view bytes) -> UpdateStatus {
      body.append(bytes);
      return std::nullopt;
    });
    if (error) return base::fail(std::move(*error));
    return body;
  }

  base::Result<std::unique_ptr<DownloadedPackage>> download(const HttpsUrl& url, std::size_t max_bytes,
                                                            std::string_view file_name, TransferPace pace) override {
    base::Result<std::filesystem::path> folder = make_private_folder();
    if (!folder) return base::fail(std::move(folder).error());
    const std::filesystem::path& folder_path = folder.value();
    // Created before the file, so that every return from here on removes the folder. `out` is
    // declared after it and thus destroyed first, which closes the writing handle before the
    // destructor deletes the file.
    auto package = std::make_unique<PackageFile>(folder_path, folder_path / sys::to_utf16(file_name));

    // `CREATE_NEW` fails if the file already exists, and the share mode 0 keeps others from
    // opening it during the download. `read` can open it only once this handle is closed at the
    // end of the function.
    UniqueFileHandle out(::CreateFileW(package->file().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return base::fail("could not create the download file: " + last_error_text());
    UpdateStatus error = https_get(url, max_bytes, pace, [&](std::string_view bytes) -> UpdateStatus {
      DWORD written = 0;
      if (!::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
          written != bytes.size()) {
        return "could not write the downloaded package: " + last_error_text();
      }
      return std::nullopt;
    });
    if (error) return base::fail(std::move(*error));
    // Makes Windows write out its buffered data, so that a late disk error fails the download
    // here.
    if (!::FlushFileBuffers(out.get())) {
      return base::fail("could not write the downloaded package: " + last_error_text());
    }
    return std::unique_ptr<DownloadedPackage>(std::move(package));
  }

  UpdateStatus start_installer(DownloadedPackage& downloaded, const std::vector<std::string>& arguments) override {
    // The cast is not checked: `downloaded` has to come from this class's `download`, which makes
    // `PackageFile` objects.
    auto& package = static_cast<PackageFile&>(downloaded);
    // Both strings are named locals because `info` holds bare pointers into them until the call
    // has returned.
    const std::wstring file = package.file().wstring();
    const std::wstring parameters = sys::to_utf16(windows_command_line(arguments));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // `SEE_MASK_NOASYNC` makes the call finish the launch before returning, which matters when the
    // process exits soon afterwards. `SEE_MASK_FLAG_NO_UI` suppresses the shell's error box, so a
    // failure is reported only by the return value.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    // On failure the package stays unmarked, and its destructor still deletes it.
    if (!::ShellExecuteExW(&info)) return "could not start the installer: " + last_error_text();
    package.mark_started();
    return std::nullopt;
  }

  void remove_leftover_downloads() override {
    const std::optional<std::filesystem::path> temp = temporary_folder();
    if (!temp) return;
    const std::optional<std::vector<sys::DirEntry>> entries = sys::list_directory(*temp);
    if (!entries) return;
    for (const sys::DirEntry& entry : *entries) {
      // Links are skipped even when their name fits, since following one would delete files in
      // some other folder.
      if (entry.is_directory && !entry.is_link && is_download_folder_name(sys::to_utf8(entry.name))) {
        remove_leftover(*temp / entry.name);
      }
    }
  }

  void exit_process() override {
    // `ExitProcess` does not unwind the stack, so locals of the callers are not destroyed; output
    // still buffered is therefore written out first.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::ExitProcess(0);
  }
};

}  // namespace

std::unique_ptr<UpdatePlatform> make_system_update_platform() { return std::make_unique<WindowsUpdatePlatform>(); }

}  // namespace tovima::update
