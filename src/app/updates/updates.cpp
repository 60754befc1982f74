/*
 * Runs the updater for one check or installation and translates what it returns. Both operations
 * build a fresh Updater from the context's configuration and platform, then check; only the
 * installation goes on to download. The or_interrupted overloads turn a missing job outcome into
 * an error text, and the reply functions turn the final outcome into a command's answer.
 */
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
  base::Result<update::Updater> updater = update::Updater::create(context.config, context.platform);
  if (!updater) return base::fail(std::move(updater).error());
  base::Result<std::optional<update::ReleaseDescription>> checked = updater.value().check();
  if (!checked) return base::fail(std::move(checked).error());
  const std::optional<update::ReleaseDescription>& release = checked.value();
  // An empty optional inside a successful outcome means no newer release, which keeps that case
  // apart from an error.
  if (!release) return std::optional<std::string>();
  return std::optional<std::string>(release->version);
}

update::UpdateStatus install_available_update(const UpdateContext& context) {
  base::Result<update::Updater> made = update::Updater::create(context.config, context.platform);
  // In an UpdateStatus a text is the error and nothing means no error, the reverse of how a
  // check's version reads.
  if (!made) return std::move(made).error();
  const update::Updater& updater = made.value();
  // Always a fresh check: a version found earlier may have been withdrawn since.
  base::Result<std::optional<update::ReleaseDescription>> checked = updater.check();
  if (!checked) return std::move(checked).error();
  // This refers into `checked`, which must therefore live until download_and_install returns.
  const std::optional<update::ReleaseDescription>& release = checked.value();
  if (!release) return std::nullopt;
  return updater.download_and_install(*release);
}

bool is_idle_for_update(const UpdateContext& context) {
  // Tested first, so an active index run answers without waiting on the main thread.
  if (context.state->indexing.load()) return false;
  // is_visible asks the main thread and waits; nothing means no such window or no answer,
  // and either way there is no visible launcher to disturb.
  const std::optional<bool> visible = context.app.is_visible(launcher_label);
  return !visible.value_or(false);
}

update::CheckOutcome or_interrupted(std::optional<update::CheckOutcome> outcome) {
  if (!outcome) return base::fail("the update check was interrupted");
  // Only the outer optional is removed; an error the updater itself reported passes through
  // unchanged.
  return *std::move(outcome);
}

update::UpdateStatus or_interrupted(std::optional<update::UpdateStatus> outcome) {
  if (!outcome) return "the update was interrupted";
  return *std::move(outcome);
}

desktop::CommandReply check_update_reply(const update::CheckOutcome& outcome) {
  if (!outcome) return desktop::CommandReply::failure(outcome.error());
  const std::optional<std::string>& version = outcome.value();
  // Both branches are wrapped as json because the conditional needs one common type: "1.2.0"
  // becomes a JSON string, no version becomes null.
  return desktop::CommandReply::success(version ? nlohmann::json(*version) : nlohmann::json(nullptr));
}

desktop::CommandReply install_update_reply(const update::UpdateStatus& outcome) {
  // A status that holds a value is a failure here, unlike the check's outcome above.
  if (outcome) return desktop::CommandReply::failure(*outcome);
  return desktop::CommandReply::success(nullptr);
}

}  // namespace tovima::app
