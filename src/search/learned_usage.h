// The usage statistics as the application holds them: the Usage record together with its
// resolution for the current catalogue (UsageIndex), so that a keystroke reads launch
// counts by catalogue position instead of resolving the statistics again.
//
// The record can only be changed through change(), which marks the resolution out of
// date first; no writer can forget it. A catalogue swap is noticed by the resolution
// itself (it remembers which catalogue it was built for). Whatever is out of date is
// resolved again by resolve_for() or, at the latest, by the next search (search_catalog).
//
// Locking: one LearnedUsage lives in the shared state under the usage mutex; the search
// and resolve_for() are called with the catalogue's read lock held as well (catalogue
// first, then the usage mutex).
#pragma once

#include <utility>

#include "model/usage.h"
#include "search/catalog.h"
#include "search/usage_index.h"

namespace tovima::search {

class LearnedUsage {
 public:
  LearnedUsage() = default;
  explicit LearnedUsage(model::Usage usage) : usage_(std::move(usage)) {}
  LearnedUsage(const LearnedUsage&) = delete;
  LearnedUsage& operator=(const LearnedUsage&) = delete;

  const model::Usage& stats() const { return usage_; }

  // Runs `edit` on the statistics and gives back what it returns. The resolution is out of
  // date from here on, also when `edit` throws halfway.
  template <typename Edit>
  decltype(auto) change(Edit&& edit) {
    index_.invalidate();
    return std::forward<Edit>(edit)(usage_);
  }

  // The statistics resolved for `catalog`, resolving them first unless that is already
  // done; valid until the next change() or resolve_for() for another catalogue.
  const UsageIndex& resolve_for(const Catalog& catalog) {
    index_.refresh(catalog, usage_);
    return index_;
  }

 private:
  model::Usage usage_;
  UsageIndex index_;  // usage_ resolved for the catalogue it was last built for
};

}  // namespace tovima::search
