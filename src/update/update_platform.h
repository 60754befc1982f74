// What the updater needs from the system, kept behind an interface so that its rules run
// natively against fakes: the Windows side fetches over WinHTTP, downloads into a private
// temporary folder and starts the installer through the Windows shell.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "update/https_url.h"
#include "update/transfer_pace.h"
#include "update/update_error.h"

namespace tovima::update {

// A downloaded package on disk. Destroying it removes the file and its folder, unless an
// installer was started from it.
class DownloadedPackage {
 public:
  virtual ~DownloadedPackage() = default;

  // Feeds the file's bytes to `sink` from the start. From this call on the file is held
  // open so that nobody can change it before the installer has been started from it:
  // what was verified is what runs.
  virtual UpdateStatus read(const std::function<void(std::string_view)>& sink) = 0;
};

class UpdatePlatform {
 public:
  virtual ~UpdatePlatform() = default;

  // GET over HTTPS with certificate checks; redirects only to https addresses; the body of
  // a 200 answer, refused as soon as it exceeds `max_bytes`, and ended with the pace's
  // error as soon as the transfer falls behind `pace`.
  virtual base::Result<std::string> fetch(const HttpsUrl& url, std::size_t max_bytes, TransferPace pace) = 0;

  // The same request streamed into a new file named `file_name` in a new private temporary
  // folder.
  virtual base::Result<std::unique_ptr<DownloadedPackage>> download(const HttpsUrl& url, std::size_t max_bytes,
                                                                    std::string_view file_name, TransferPace pace) = 0;

  // Removes the temporary folders that earlier downloads left behind (the installer that
  // ran from one cannot remove it), except any still in use. Called while this process
  // downloads nothing, so that a folder just made is not taken for a leftover.
  virtual void remove_leftover_downloads() = 0;

  // Starts the package as a program with the arguments, without waiting for it.
  virtual UpdateStatus start_installer(DownloadedPackage& package, const std::vector<std::string>& arguments) = 0;

  // Ends the process with exit code 0; the real one does not return.
  virtual void exit_process() = 0;
};

}  // namespace tovima::update
