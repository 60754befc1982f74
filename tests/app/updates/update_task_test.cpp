// The update loop's steps as the program wires them: its checks and installations are
// update jobs (shared with the commands, off the workers), its idle test runs on the
// blocking pool.
#include "app/updates/update_task.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <chrono>
#include <future>
#include <thread>

#include "support/fake_app.h"
#include "support/gated_update_platform.h"
#include "update/minisign_fixtures.h"

namespace tovima::app {
namespace {

namespace fixtures = update::fixtures;

constexpr const char* k_endpoint = "https://tovima.sarvint.com/releases/latest.json";
constexpr const char* k_package = "https://tovima.sarvint.com/releases/tovima-1.0.2-setup.exe";

class UpdateTaskTest : public testing::Test {
 protected:
  UpdateTaskTest() {
    platform_.answers.bodies[k_endpoint] = fixtures::release_description("1.0.2", k_package);
    platform_.answers.bodies[k_package] = std::string(fixtures::package);
    const update::UpdaterConfig config{"1.0.1", {k_endpoint}, std::string(fixtures::release_key_setting), {"/S"}, {}};
    jobs_ = UpdateJobs::create(runtime_, std::make_shared<const UpdateContext>(UpdateContext{app_, state_, config, platform_}));
  }
  ~UpdateTaskTest() override { platform_.open(); }

  // Runs one step on the runtime's single worker and hands back its future. The step's
  // captures live in `step`, which must outlive the future.
  template <typename T>
  std::future<T> start(const std::function<asio::awaitable<T>()>& step) {
    return asio::co_spawn(runtime_.executor(), step(), asio::use_future);
  }

  test_support::FakeApp app_;
  SharedAppState state_ = std::make_shared<AppState>(base::Settings{}, search::Catalog{}, model::Usage{});
  test_support::GatedUpdatePlatform platform_;
  CommandRuntime runtime_{1, 4};
  std::shared_ptr<UpdateJobs> jobs_;
};

TEST_F(UpdateTaskTest, TheLoopsCheckJoinsACommandsCheckWithoutHoldingTheWorker) {
  std::promise<std::optional<update::CheckOutcome>> by_command;
  jobs_->check([&by_command](std::optional<update::CheckOutcome> outcome) { by_command.set_value(outcome); });
  ASSERT_TRUE(platform_.wait_for_requests(1));

  {
    const update::UpdateLoopSteps steps = update_loop_steps(runtime_, jobs_);
    std::future<update::CheckOutcome> by_loop = start(steps.check);
    // The loop's check waits without its worker: another task still runs on it.
    std::future<bool> idle = start(steps.is_idle);
    ASSERT_EQ(idle.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(idle.get());  // no launcher window, no index run
    EXPECT_EQ(by_loop.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    platform_.open();
    ASSERT_EQ(by_loop.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(by_loop.get().value(), "1.0.2");
    EXPECT_EQ((*by_command.get_future().get()).value(), "1.0.2");
    EXPECT_EQ(platform_.requests_so_far(), 1);
  }
  // Once the steps and their jobs are gone, the jobs are held here alone: no step
  // released them more often than it took them.
  for (int i = 0; i < 200 && jobs_.use_count() != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(jobs_.use_count(), 1);
}

TEST_F(UpdateTaskTest, TheLoopsIdleTestAndInstallationAnswerThroughTheRuntime) {
  platform_.open();
  const update::UpdateLoopSteps steps = update_loop_steps(runtime_, jobs_);
  state_->indexing.store(true);
  EXPECT_FALSE(start(steps.is_idle).get());
  state_->indexing.store(false);
  EXPECT_TRUE(start(steps.is_idle).get());

  EXPECT_EQ(start(steps.install).get(), std::nullopt);
  EXPECT_TRUE(platform_.answers.exited);
}

}  // namespace
}  // namespace tovima::app
