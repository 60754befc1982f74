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

UpdateResult<Updater> Updater::create(const UpdaterConfig& config, UpdatePlatform& platform) {
  std::optional<SemanticVersion> current = parse_semantic_version(config.current_version);
  if (!current) return update_error("the program's version \"" + config.current_version + "\" is not a semantic version");
  if (config.endpoints.empty()) return update_error("no update endpoint is configured");
  std::vector<HttpsUrl> endpoints;
  for (const std::string& endpoint : config.endpoints) {
    UpdateResult<HttpsUrl> url = parse_https_url(endpoint);
    if (auto* error = std::get_if<UpdateError>(&url)) return *error;
    endpoints.push_back(std::get<HttpsUrl>(std::move(url)));
  }
  UpdateResult<MinisignPublicKey> key = parse_public_key(config.pubkey);
  if (auto* error = std::get_if<UpdateError>(&key)) return *error;
  std::vector<std::string> installer_args = config.installer_args;
  installer_args.push_back(installer_update_switch);
  return Updater(*std::move(current), std::move(endpoints), std::get<MinisignPublicKey>(key), std::move(installer_args),
                 config.limits, platform);
}

UpdateResult<MinisignSignature> Updater::vouched_signature(const ReleaseDescription& release) const {
  UpdateResult<MinisignSignature> signature = parse_signature(release.signature);
  if (auto* error = std::get_if<UpdateError>(&signature)) return *error;
  const MinisignSignature& read = std::get<MinisignSignature>(signature);
  // The global signature covers the comment and needs no package: a release that names
  // anything but itself is refused before a byte of it is downloaded.
  if (UpdateStatus error = verify_trusted_comment(key_, read)) return *error;
  if (UpdateStatus error = check_release_comment(read.trusted_comment, release.version,
                                                 published_file_name(release.url.path_and_query))) {
    return *error;
  }
  const std::optional<SemanticVersion> offered = parse_semantic_version(release.version);
  if (!offered || compare_versions(*offered, current_) <= 0) {
    return update_error("version " + release.version.substr(0, 100) + " is not newer than the installed one");
  }
  return signature;
}

UpdateResult<std::optional<ReleaseDescription>> Updater::check() const {
  UpdateError last_error;
  for (const HttpsUrl& endpoint : endpoints_) {
    UpdateResult<std::string> body =
        platform_->fetch(endpoint, max_release_description_bytes, TransferPace::within(limits_.description_deadline));
    if (auto* error = std::get_if<UpdateError>(&body)) {
      last_error = *error;
      continue;
    }
    UpdateResult<ReleaseDescription> release = parse_release_description(std::get<std::string>(body));
    if (auto* error = std::get_if<UpdateError>(&release)) {
      last_error = *error;
      continue;
    }
    ReleaseDescription& found = std::get<ReleaseDescription>(release);
    // parse_release_description accepts only semantic versions. An older or the same
    // version is nothing to install, whatever its signature says.
    const SemanticVersion offered = *parse_semantic_version(found.version);
    if (compare_versions(offered, current_) <= 0) return std::optional<ReleaseDescription>();
    const UpdateResult<MinisignSignature> vouched = vouched_signature(found);
    if (const auto* error = std::get_if<UpdateError>(&vouched)) {
      last_error = *error;
      continue;
    }
    return std::optional<ReleaseDescription>(std::move(found));
  }
  return last_error;
}

UpdateStatus Updater::download_and_install(const ReleaseDescription& release) const {
  // Checked again: the release may not come from check(), and it costs no download.
  UpdateResult<MinisignSignature> signature = vouched_signature(release);
  if (auto* error = std::get_if<UpdateError>(&signature)) return *error;

  UpdateResult<std::unique_ptr<DownloadedPackage>> downloaded =
      platform_->download(release.url, max_package_bytes, "tovima-" + release.version + "-setup.exe",
                          TransferPace::at_least(limits_.package_min_rate, limits_.package_rate_window));
  if (auto* error = std::get_if<UpdateError>(&downloaded)) return *error;
  DownloadedPackage& package = *std::get<std::unique_ptr<DownloadedPackage>>(downloaded);

  PackageVerifier verifier(key_, std::get<MinisignSignature>(signature));
  if (UpdateStatus error = package.read([&](std::string_view bytes) { verifier.update(bytes); })) return error;
  if (UpdateStatus error = verifier.finish()) return error;

  if (UpdateStatus error = platform_->start_installer(package, installer_args_)) return error;
  platform_->exit_process();
  return std::nullopt;
}

}  // namespace tovima::update
