/*
 * Holds command_table() against a list written out by hand: the names, their order and the RunsOn
 * value beside each must agree, so adding, moving or reassigning a command means changing this
 * list as well.
 */
#include "app/commands/invoke_handler.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace tovima::app {
namespace {

// The pages' contract: every command, in its order, and where its body runs.
TEST(CommandTable, ListsEachCommandOnceWithWhereItRuns) {
  using Listed = std::pair<std::string_view, RunsOn>;
  const std::vector<Listed> contract = {
      {"search", RunsOn::MainThread},          {"launch", RunsOn::AsyncTask},
      {"reveal_in_explorer", RunsOn::AsyncTask}, {"reindex", RunsOn::AsyncTask},
      {"index_stats", RunsOn::MainThread},     {"begin_drag", RunsOn::MainThread},
      {"end_drag", RunsOn::MainThread},        {"hide_window", RunsOn::MainThread},
      {"ui_config", RunsOn::MainThread},       {"open_site", RunsOn::AsyncTask},
      {"clear_usage", RunsOn::MainThread},     {"check_update", RunsOn::AsyncTask},
      {"get_settings", RunsOn::MainThread},    {"set_settings", RunsOn::MainThread},
      {"open_settings", RunsOn::AsyncTask},    {"install_update", RunsOn::AsyncTask},
      {"clear_icon_cache", RunsOn::MainThread},
  };
  std::vector<Listed> listed;
  for (const CommandRow& row : command_table()) {
    SCOPED_TRACE(row.name);
    // The comparison below sees only the name and the RunsOn value, so a row without a body has to
    // be caught here.
    EXPECT_NE(row.body, nullptr);
    listed.emplace_back(row.name, row.runs_on);
  }
  // Vectors compare element by element, so a changed order or a repeated row fails as well.
  EXPECT_EQ(listed, contract);
}

}  // namespace
}  // namespace tovima::app
