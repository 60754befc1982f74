// Checks and installations one at a time on the blocking pool: what joins, what waits its
// turn, and that a held job leaves the runtime's workers free.
#include "app/updates/update_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "support/fake_app.h"
#include "support/gated_update_platform.h"
#include "update/minisign_fixtures.h"

namespace tovima::app {
namespace {

namespace fixtures = update::fixtures;

constexpr const char* k_endpoint = "https://tovima.sarvint.com/releases/latest.json";
constexpr const char* k_package = "https://tovima.sarvint.com/releases/tovima-1.0.2-setup.exe";

// The answers that `done` callbacks deliver, waited for from the test's thread. The
// callbacks share what they fill, so a late one never meets a destroyed object.
template <typename T>
class Answers {
 public:
  std::function<void(std::optional<T>)> done() {
    return [shared = shared_](std::optional<T> answer) {
      {
        std::lock_guard lock(shared->mutex);
        shared->answers.push_back(std::move(answer));
      }
      shared->changed.notify_all();
    };
  }
  bool wait_for(std::size_t count) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return shared_->answers.size() >= count; });
  }
  std::vector<std::optional<T>> all() {
    std::lock_guard lock(shared_->mutex);
    return shared_->answers;
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<T>> answers;  // guarded by mutex
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

class UpdateJobsTest : public testing::Test {
 protected:
  UpdateJobsTest() {
    platform_.answers.bodies[k_endpoint] = fixtures::release_description("1.0.2", k_package);
    platform_.answers.bodies[k_package] = std::string(fixtures::package);
  }
  ~UpdateJobsTest() override { platform_.open(); }  // nothing stays held past the test

  std::shared_ptr<UpdateJobs> jobs(CommandRuntime& runtime) {
    const update::UpdaterConfig config{"1.0.1", {k_endpoint}, std::string(fixtures::release_key_setting), {"/S"}, {}};
    return UpdateJobs::create(runtime, std::make_shared<const UpdateContext>(UpdateContext{app_, state_, config, platform_}));
  }

  test_support::FakeApp app_;
  SharedAppState state_ = std::make_shared<AppState>(base::Settings{}, search::Catalog{}, model::Usage{});
  test_support::GatedUpdatePlatform platform_;
};

TEST_F(UpdateJobsTest, ChecksAskedWhileOneRunsShareItsAnswer) {
  CommandRuntime runtime;
  const auto updates = jobs(runtime);
  Answers<update::CheckOutcome> answers;
  for (int i = 0; i < 4; ++i) updates->check(answers.done());
  ASSERT_TRUE(platform_.wait_for_requests(1));
  platform_.open();
  ASSERT_TRUE(answers.wait_for(4));
  for (const auto& answer : answers.all()) {
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->ok());
    EXPECT_EQ(answer->value(), "1.0.2");
  }
  // The server was asked once.
  EXPECT_EQ(platform_.order(), std::vector<std::string>{std::string("fetch ") + k_endpoint});
}

TEST_F(UpdateJobsTest, AnInstallationWaitsForTheRunningCheckThenChecksAfresh) {
  CommandRuntime runtime;
  const auto updates = jobs(runtime);
  Answers<update::CheckOutcome> checked;
  Answers<update::UpdateStatus> installed;
  updates->check(checked.done());
  ASSERT_TRUE(platform_.wait_for_requests(1));
  updates->install(installed.done());
  updates->check(checked.done());  // joins the running check, not the waiting installation
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(platform_.requests_so_far(), 1);  // the installation has not started beside it

  platform_.open();
  ASSERT_TRUE(checked.wait_for(2));
  ASSERT_TRUE(installed.wait_for(1));
  ASSERT_TRUE(installed.all().front());       // it ran
  EXPECT_FALSE(*installed.all().front());     // and installed (the fake exit returns)
  EXPECT_EQ(platform_.order(), (std::vector<std::string>{std::string("fetch ") + k_endpoint,
                                                          std::string("fetch ") + k_endpoint,
                                                          std::string("download ") + k_package}));
  EXPECT_TRUE(platform_.answers.exited);
}

// A held check occupies a blocking thread, not a worker: with a single worker, other tasks
// still run.
TEST_F(UpdateJobsTest, AHeldJobLeavesTheWorkersFree) {
  CommandRuntime runtime(1, 4);
  const auto updates = jobs(runtime);
  Answers<update::CheckOutcome> checked;
  updates->check(checked.done());
  updates->check(checked.done());
  ASSERT_TRUE(platform_.wait_for_requests(1));

  Answers<bool> other;
  runtime.spawn([done = other.done()] { done(true); });
  EXPECT_TRUE(other.wait_for(1));
  EXPECT_TRUE(checked.all().empty());
  platform_.open();
  EXPECT_TRUE(checked.wait_for(2));
}

// Removal of leftovers is a job like the others: it never runs beside a download.
TEST_F(UpdateJobsTest, LeftoversAreRemovedInTurn) {
  CommandRuntime runtime;
  const auto updates = jobs(runtime);
  Answers<update::UpdateStatus> installed;
  updates->install(installed.done());
  ASSERT_TRUE(platform_.wait_for_requests(1));
  updates->remove_leftovers();
  platform_.open();
  ASSERT_TRUE(installed.wait_for(1));
  // The installation's fake exit returns, so the removal's turn comes after it.
  for (int i = 0; i < 200 && platform_.order().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(platform_.order(), (std::vector<std::string>{std::string("fetch ") + k_endpoint,
                                                          std::string("download ") + k_package, "remove leftovers"}));
}

// Stopping the runtime answers what never ran, once each.
TEST_F(UpdateJobsTest, JobsThatNeverRanAreAnsweredWhenTheRuntimeStops) {
  Answers<update::CheckOutcome> checked;
  Answers<update::UpdateStatus> installed;
  std::thread opener;
  {
    CommandRuntime runtime;
    const auto updates = jobs(runtime);
    updates->check(checked.done());
    ASSERT_TRUE(platform_.wait_for_requests(1));
    updates->install(installed.done());
    opener = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      platform_.open();
    });
  }  // the runtime stops while the check is held, then the check ends
  opener.join();
  ASSERT_TRUE(checked.wait_for(1));
  ASSERT_TRUE(installed.wait_for(1));
  EXPECT_EQ(installed.all().size(), 1u);
  EXPECT_FALSE(installed.all().front());  // never ran: no outcome
}

}  // namespace
}  // namespace tovima::app
