// The key maps of one merge: key texts mapped to positions in the output list.
//
// Open addressing over one flat array of small slots, with the key texts side by side in
// one buffer, so that recording a key costs no allocation of its own and a look-up mostly
// touches one slot. The first position recorded for a key stays.
//
// Not synchronised; a map lives for one merge on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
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

  std::size_t size() const { return keys_.size(); }

 private:
  struct Key {
    std::size_t offset = 0;  // where the key's bytes start in texts_
    std::size_t length = 0;
    std::size_t position = 0;
  };
  // 0 in `key` marks a free slot; otherwise it is the index in keys_ plus one. The hash's
  // low half spares most comparisons of texts that only share a slot's neighbourhood.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t key = 0;
  };

  // The slot that holds key, or the free slot where it would go.
  std::size_t slot_of(std::string_view key, std::size_t hash) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, never more than half full
  std::vector<Key> keys_;    // in the order they were recorded
  std::string texts_;
};

}  // namespace tovima::index
