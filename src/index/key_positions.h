// The key maps of one merge: key texts mapped to positions in the output list.
//
// Open addressing over one flat array of slots, with the key texts side by side in one
// buffer, so that recording a key costs no allocation of its own and a look-up touches one
// slot and the key's bytes. The first position recorded for a key stays.
//
// Not synchronised; a map lives for one merge on one thread.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovima::index {

class KeyPositions {
 public:
  // Room for `expected` keys before the slots first grow.
  explicit KeyPositions(std::size_t expected = 0);

  // The position recorded for key, or nothing.
  std::optional<std::size_t> find(std::string_view key) const;

  // Records key -> position only when the key is not recorded yet; true when it inserted.
  bool insert_if_absent(std::string_view key, std::size_t position);

  std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t no_position = std::numeric_limits<std::size_t>::max();

  struct Slot {
    std::size_t hash = 0;
    std::size_t offset = 0;  // where the key's bytes start in texts_
    std::size_t length = 0;
    std::size_t position = no_position;  // no_position: the slot is free
  };

  // The slot that holds key, or the free slot where it would go.
  std::size_t slot_of(std::string_view key, std::size_t hash) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, never more than half full
  std::string texts_;
  std::size_t size_ = 0;
};

}  // namespace tovima::index
