/*
 * Turns the configured settings into a checked updater, then finds and installs a newer release
 * through the platform interface. The settings' text is parsed once at creation, so later steps
 * work on typed values. Checking and installing share one helper that vets a release by its
 * signature's trusted comment and its version before any package byte is fetched. Installing then
 * streams the downloaded file through a verifier, and the installer starts only after the verifier
 * has accepted the whole file.
 */
#include "update/updater.h"

#include <utility>

#include "update/release_comment.h"

namespace tovima::update {

Updater::Updater(SemanticVersion current, std::vector<HttpsUrl> endpoints, MinisignPublicKey key,
                 std::vector<std::string> installer_args, TransferLimits limits, UpdatePlatform& platform)
    : current_(std::move(current)),
      endpoints_(std::move(endpoints)),
      key_(key),
      installer_args_(std::move(installer_args)),
      limits_(limits),
      platform_(&platform) {}

base::Result<Updater> Updater::create(const UpdaterConfig& config, UpdatePlatform& platform) {
  std::optional<SemanticVersion> current = parse_semantic_version(config.current_version);
  if (!current) {
    return base::fail("the program's version \"" + config.current_version + "\" is not a semantic version");
  }
  // With no endpoint the loop in check() would not run and its error would be an empty text, so an
  // empty list is refused here.
  if (config.endpoints.empty()) return base::fail("no update endpoint is configured");
  std::vector<HttpsUrl> endpoints;
  for (const std::string& endpoint : config.endpoints) {
    base::Result<HttpsUrl> url = parse_https_url(endpoint);
    if (!url) return base::fail(std::move(url).error());
    endpoints.push_back(std::move(url).value());
  }
  const base::Result<MinisignPublicKey> key = parse_public_key(config.pubkey);
  if (!key) return base::fail(key.error());
  std::vector<std::string> installer_args = config.installer_args;
  installer_args.push_back(installer_update_switch);
  return Updater(*std::move(current), std::move(endpoints), key.value(), std::move(installer_args), config.limits,
                 platform);
}

base::Result<MinisignSignature> Updater::vouched_signature(const ReleaseDescription& release) const {
  base::Result<MinisignSignature> signature = parse_signature(release.signature);
  if (!signature) return signature;
  const MinisignSignature& read = signature.value();
  // The global signature covers the comment and needs no package: a release that names
  // anything but itself is refused before a byte of it is downloaded.
  if (UpdateStatus error = verify_trusted_comment(key_, read)) return base::fail(std::move(*error));
  // Runs only after the comment's signature has verified; until then the comment is just text that
  // anyone could have written.
  if (UpdateStatus error = check_release_comment(read.trusted_comment, release.version,
                                                 published_file_name(release.url.path_and_query))) {
    return base::fail(std::move(*error));
  }
  // check() has compared the versions already, but a release handed straight to
  // download_and_install() may not have been. With 1.0.1 installed, an offered 1.0.1 compares as 0
  // and is refused just like an older one.
  const std::optional<SemanticVersion> offered = parse_semantic_version(release.version);
  if (!offered || compare_versions(*offered, current_) <= 0) {
    // This version may be text that did not parse, of whatever length, so at most its first 100
    // characters enter the message.
    return base::fail("version " + release.version.substr(0, 100) + " is not newer than the installed one");
  }
  return signature;
}

base::Result<std::optional<ReleaseDescription>> Updater::check() const {
  std::string last_error;
  for (const HttpsUrl& endpoint : endpoints_) {
    base::Result<std::string> body =
        platform_->fetch(endpoint, max_release_description_bytes, TransferPace::within(limits_.description_deadline));
    if (!body) {
      last_error = std::move(body).error();
      continue;
    }
    base::Result<ReleaseDescription> release = parse_release_description(body.value());
    if (!release) {
      last_error = std::move(release).error();
      continue;
    }
    ReleaseDescription& found = release.value();
    // parse_release_description accepts only semantic versions. An older or the same
    // version is nothing to install, whatever its signature says.
    const SemanticVersion offered = *parse_semantic_version(found.version);
    // The first readable description that is not newer settles the check as a success with nothing
    // in it; the remaining endpoints are not asked.
    if (compare_versions(offered, current_) <= 0) return std::optional<ReleaseDescription>();
    base::Result<MinisignSignature> vouched = vouched_signature(found);
    if (!vouched) {
      last_error = std::move(vouched).error();
      continue;
    }
    return std::optional<ReleaseDescription>(std::move(found));
  }
  // Reached only when each endpoint ended in a failure, and create() ensures there is at least
  // one, so last_error has been set.
  return base::fail(std::move(last_error));
}

UpdateStatus Updater::download_and_install(const ReleaseDescription& release) const {
  // Checked again: the release may not come from check(), and it costs no download.
  const base::Result<MinisignSignature> signature = vouched_signature(release);
  if (!signature) return signature.error();

  // The version has parsed as a semantic version by now, before it becomes part of a file name:
  // 1.2.0 gives tovima-1.2.0-setup.exe. The result owns the package, so an error return below also
  // removes the file.
  const base::Result<std::unique_ptr<DownloadedPackage>> downloaded =
      platform_->download(release.url, max_package_bytes, "tovima-" + release.version + "-setup.exe",
                          TransferPace::at_least(limits_.package_min_rate, limits_.package_rate_window));
  if (!downloaded) return downloaded.error();
  DownloadedPackage& package = *downloaded.value();

  PackageVerifier verifier(key_, signature.value());
  // A read that fails midway returns before finish(), so a partly fed verifier never gives a
  // verdict.
  if (UpdateStatus error = package.read([&](std::string_view bytes) { verifier.update(bytes); })) return error;
  if (UpdateStatus error = verifier.finish()) return error;

  if (UpdateStatus error = platform_->start_installer(package, installer_args_)) return error;
  platform_->exit_process();
  return std::nullopt;
}

}  // namespace tovima::update
