// The updater component: asks the update endpoint for the release description, tells
// whether it names a newer version than the program's own, downloads that release's
// package, verifies its minisign signature against the configured key and only then starts
// it as the installer, ending the process with exit code 0.
//
// The description is not signed; the signature's trusted comment is (release_comment.h).
// A newer release is taken only when its comment verifies and names the offered version
// and the package's file, so a signed old package cannot be offered as new again.
//
// Every failure comes back as an error text that names what failed; nothing that did not
// verify is ever started. Blocking: callers on the async runtime run it on a thread that
// may wait. Methods are const and keep no state between calls, so the loop and the two
// commands may use it at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "update/minisign.h"
#include "update/release_description.h"
#include "update/semver.h"
#include "update/transfer_pace.h"
#include "update/update_error.h"
#include "update/update_platform.h"

namespace tovima::update {

// The largest package the updater downloads; installers are a few megabytes.
inline constexpr std::size_t max_package_bytes = 256u * 1024 * 1024;

// Given to the installer after the configured arguments: the launcher that starts it ends
// right away to be replaced, so the installer can no longer find it running, and this is
// how it knows to start the installed program again when it is done (installer/tovima.nsi).
inline constexpr const char* installer_update_switch = "/UPDATE";

// The updater settings of the application configuration.
struct UpdaterConfig {
  std::string current_version;              // the program's own semantic version
  std::vector<std::string> endpoints;       // https addresses of the release description
  std::string pubkey;                       // minisign public key file, base64, one line
  std::vector<std::string> installer_args;  // given to the installer, in order, then
                                            // installer_update_switch
  TransferLimits limits;                    // how slow a server may be
};

class Updater {
 public:
  // Reads and checks the settings; `platform` must outlive the updater.
  static base::Result<Updater> create(const UpdaterConfig& config, UpdatePlatform& platform);

  // The release description of a newer release, nothing when the endpoint names no newer
  // version (an older or the same one), or an error. A newer release whose signature's
  // trusted comment does not verify or does not name its version and file is an error.
  // Endpoints are asked in order until one answers with a usable description; the error
  // is the last one's.
  base::Result<std::optional<ReleaseDescription>> check() const;

  // Checks the release's trusted comment again, downloads, verifies and starts the
  // release's installer, then ends the process. Returns only with an error (or, with a
  // platform whose exit_process returns, with nothing).
  UpdateStatus download_and_install(const ReleaseDescription& release) const;

 private:
  Updater(SemanticVersion current, std::vector<HttpsUrl> endpoints, MinisignPublicKey key,
          std::vector<std::string> installer_args, TransferLimits limits, UpdatePlatform& platform);

  // The release's signature, once its trusted comment verifies, names the release's
  // version and file, and that version is newer than ours.
  base::Result<MinisignSignature> vouched_signature(const ReleaseDescription& release) const;

  SemanticVersion current_;
  std::vector<HttpsUrl> endpoints_;
  MinisignPublicKey key_;
  std::vector<std::string> installer_args_;
  TransferLimits limits_;
  UpdatePlatform* platform_;
};

}  // namespace tovima::update
