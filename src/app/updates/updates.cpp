#include "app/updates/updates.h"

namespace tovima::app {

namespace {

// The launcher window's label, as the configuration declares it.
constexpr std::string_view launcher_label = "main";

}  // namespace

update::UpdaterConfig updater_config(const AppContext& context) {
  return {context.identity.version, context.updater.endpoints, context.updater.pubkey, context.updater.installer_args,
          update::TransferLimits{}};
}

update::CheckOutcome check_for_update(const UpdateContext& context) {
  update::UpdateResult<update::Updater> updater = update::Updater::create(context.config, context.platform);
  if (auto* error = std::get_if<update::UpdateError>(&updater)) return *error;
  auto checked = std::get<update::Updater>(updater).check();
  if (auto* error = std::get_if<update::UpdateError>(&checked)) return *error;
  const auto& release = std::get<std::optional<update::ReleaseDescription>>(checked);
  if (!release) return std::optional<std::string>();
  return std::optional<std::string>(release->version);
}

update::UpdateStatus install_available_update(const UpdateContext& context) {
  update::UpdateResult<update::Updater> made = update::Updater::create(context.config, context.platform);
  if (auto* error = std::get_if<update::UpdateError>(&made)) return *error;
  const update::Updater& updater = std::get<update::Updater>(made);
  // Always a fresh check: a version found earlier may have been withdrawn since.
  auto checked = updater.check();
  if (auto* error = std::get_if<update::UpdateError>(&checked)) return *error;
  const auto& release = std::get<std::optional<update::ReleaseDescription>>(checked);
  if (!release) return std::nullopt;
  return updater.download_and_install(*release);
}

bool is_idle_for_update(const UpdateContext& context) {
  if (context.state->indexing.load()) return false;
  // is_visible asks the main thread and waits; nothing means no such window or no answer,
  // and either way there is no visible launcher to disturb.
  const std::optional<bool> visible = context.app.is_visible(launcher_label);
  return !visible.value_or(false);
}

update::CheckOutcome or_interrupted(std::optional<update::CheckOutcome> outcome) {
  if (!outcome) return update::update_error("the update check was interrupted");
  return *std::move(outcome);
}

update::UpdateStatus or_interrupted(std::optional<update::UpdateStatus> outcome) {
  if (!outcome) return update::update_error("the update was interrupted");
  return *std::move(outcome);
}

desktop::CommandReply check_update_reply(const update::CheckOutcome& outcome) {
  if (auto* error = std::get_if<update::UpdateError>(&outcome)) return desktop::CommandReply::failure(error->text);
  const auto& version = std::get<std::optional<std::string>>(outcome);
  return desktop::CommandReply::success(version ? nlohmann::json(*version) : nlohmann::json(nullptr));
}

desktop::CommandReply install_update_reply(const update::UpdateStatus& outcome) {
  if (outcome) return desktop::CommandReply::failure(outcome->text);
  return desktop::CommandReply::success(nullptr);
}

}  // namespace tovima::app
