// set_settings with the real save, in the native build's data folder (the temporary
// folder's "Tovima", moved into a test folder through TMPDIR).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/commands/set_settings.h"
#include "base/file_io.h"
#include "support/fake_app.h"
#include "support/scoped_env_var.h"
#include "support/temp_dir.h"

namespace tovima::base {
void PrintTo(const Settings& settings, std::ostream* out);  // tests/base/settings_test.cpp
}  // namespace tovima::base

namespace tovima::app {
namespace {

using test_support::FakeApp;

base::Settings with_max_results(std::uint64_t count) {
  base::Settings settings;
  settings.max_results = count;
  return settings;
}

// "settings.json" in the data folder, written through its "settings.tmp" sibling.
class SetSettingsFile : public testing::Test {
 protected:
  test_support::TempDir temp_;
  test_support::ScopedEnvVar tmpdir_{"TMPDIR", temp_.path().string()};
  std::filesystem::path file_ = temp_.path() / "Tovima" / "settings.json";
  FakeApp app_;
  SharedAppState state_ =
      std::make_shared<AppState>(base::Settings{}, search::prepare_search_items({}), model::Usage{});
};

TEST_F(SetSettingsFile, WritesSettingsJsonInTheDataFolder) {
  const base::Settings next = with_max_results(12);
  ASSERT_TRUE(set_settings_command(app_, state_, next).ok);
  const std::optional<std::string> written = base::read_file(file_);
  ASSERT_TRUE(written);
  EXPECT_NE(written->find("\n  \"max_results\": 12\n}"), std::string::npos) << *written;
  EXPECT_EQ(base::load_settings_from(file_), next);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "Tovima" / "settings.tmp"));
}

TEST_F(SetSettingsFile, AFailedSaveKeepsTheOldFileAndTheNewRecordInMemory) {
  const base::Settings first = with_max_results(3);
  ASSERT_TRUE(set_settings_command(app_, state_, first).ok);
  // A folder where the temporary sibling should go: its write fails.
  std::filesystem::create_directory(temp_.path() / "Tovima" / "settings.tmp");

  const base::Settings next = with_max_results(20);
  const desktop::CommandReply reply = set_settings_command(app_, state_, next);
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(state_->settings.copy(), next);
  EXPECT_EQ(base::load_settings_from(file_), first);
}

}  // namespace
}  // namespace tovima::app
