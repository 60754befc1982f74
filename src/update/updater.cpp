#include "update/updater.h"

#include <utility>

namespace tovima::update {

Updater::Updater(SemanticVersion current, std::vector<HttpsUrl> endpoints, MinisignPublicKey key,
                 std::vector<std::string> installer_args, UpdatePlatform& platform)
    : current_(std::move(current)),
      endpoints_(std::move(endpoints)),
      key_(key),
      installer_args_(std::move(installer_args)),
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
  return Updater(*std::move(current), std::move(endpoints), std::get<MinisignPublicKey>(key), config.installer_args,
                 platform);
}

UpdateResult<std::optional<ReleaseDescription>> Updater::check() const {
  UpdateError last_error;
  for (const HttpsUrl& endpoint : endpoints_) {
    UpdateResult<std::string> body = platform_->fetch(endpoint, max_release_description_bytes);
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
    // parse_release_description accepts only semantic versions.
    const SemanticVersion offered = *parse_semantic_version(found.version);
    if (compare_versions(offered, current_) > 0) return std::optional<ReleaseDescription>(std::move(found));
    return std::optional<ReleaseDescription>();
  }
  return last_error;
}

UpdateStatus Updater::download_and_install(const ReleaseDescription& release) const {
  // Read the signature before downloading: a release whose signature cannot be read would
  // be refused anyway.
  UpdateResult<MinisignSignature> signature = parse_signature(release.signature);
  if (auto* error = std::get_if<UpdateError>(&signature)) return *error;

  UpdateResult<std::unique_ptr<DownloadedPackage>> downloaded =
      platform_->download(release.url, max_package_bytes, "tovima-" + release.version + "-setup.exe");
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
