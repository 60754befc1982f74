#include "index/key_positions.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace tovima::index {
namespace {

constexpr std::size_t min_slots = 16;

std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

KeyPositions::KeyPositions(std::size_t expected)
    : slots_(std::bit_ceil(std::max(min_slots, expected * 2))) {}

std::size_t KeyPositions::slot_of(std::string_view key, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position == no_position) return i;
    if (slot.hash == hash && std::string_view(texts_).substr(slot.offset, slot.length) == key) return i;
  }
}

std::optional<std::size_t> KeyPositions::find(std::string_view key) const {
  const Slot& slot = slots_[slot_of(key, hash_of(key))];
  if (slot.position == no_position) return std::nullopt;
  return slot.position;
}

bool KeyPositions::insert_if_absent(std::string_view key, std::size_t position) {
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const std::size_t hash = hash_of(key);
  Slot& slot = slots_[slot_of(key, hash)];
  if (slot.position != no_position) return false;
  slot = Slot{hash, texts_.size(), key.size(), position};
  texts_.append(key);
  ++size_;
  return true;
}

void KeyPositions::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  // Keys are distinct, so each only needs the first free slot from its hash on.
  for (const Slot& slot : old) {
    if (slot.position == no_position) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].position != no_position) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace tovima::index
