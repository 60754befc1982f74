// A whole scan of the machine the tests run on (under Wine: empty Start Menu folders, no
// Store apps, Internet Explorer under App Paths, a few Windows tools).
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>

#include "base/messages.h"
#include "index/full_scan.h"
#include "sys/com.h"

namespace tovima::index {
namespace {

TEST(FullScanWinTest, ReturnsEveryListWithItsOwnSource) {
  const model::Sources sources = scan_all_sources(base::Language::PtBr);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(i);
    for (const model::Entry& entry : sources[i]) {
      EXPECT_EQ(static_cast<std::size_t>(entry.source), i);
      EXPECT_EQ(entry.id.size(), 16u);
      EXPECT_FALSE(entry.name.empty());
    }
  }
  const auto& tools = model::list_of(sources, model::SourceKind::System);
  ASSERT_FALSE(tools.empty());
  EXPECT_EQ(tools.front().subtitle, "Ferramenta do Windows");
  EXPECT_EQ(tools.front().name, "Gerenciador de Tarefas");
  const auto& pages = model::list_of(sources, model::SourceKind::SettingsPages);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front().subtitle, "Configurações do sistema");
  EXPECT_FALSE(model::list_of(sources, model::SourceKind::AppPaths).empty());
}

// Each check runs on a thread of its own, whose COM state no other test has touched.
void on_fresh_thread(const std::function<void()>& check) { std::thread(check).join(); }

TEST(FullScanWinTest, LeavesTheThreadsComStateAsItFoundIt) {
  on_fresh_thread([] {
    scan_all_sources(base::Language::En);
    // The scan's apartment is gone: a new one is the first on this thread again.
    sys::ComApartment apartment;
    EXPECT_EQ(apartment.result(), S_OK);
  });
  on_fresh_thread([] {
    // Inside the caller's apartment the scan joins it and leaves it open.
    sys::ComApartment outer;
    ASSERT_TRUE(outer.ok());
    EXPECT_FALSE(model::list_of(scan_all_sources(base::Language::En), model::SourceKind::System).empty());
    sys::ComApartment inner;
    EXPECT_EQ(inner.result(), S_FALSE);
  });
}

}  // namespace
}  // namespace tovima::index
