/*
 * A hash map with linear probing: slot_of finds a key's slot or the free one where it belongs, and
 * find and insert_if_absent act on that answer. Keys are added but never removed, so reaching a
 * free slot proves a key absent.
 */
#include "index/key_positions.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <stdexcept>

namespace tovima::index {
namespace {

constexpr std::size_t min_slots = 16;

std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

std::uint32_t low_half(std::size_t hash) { return static_cast<std::uint32_t>(hash); }

}  // namespace

// Twice the expected keys, rounded up to a power of two so that a mask can stand in for the
// modulo: 1000 keys give 2048 slots, 0 keys give 16.
KeyPositions::KeyPositions(std::size_t expected)
    : slots_(std::bit_ceil(std::max(min_slots, expected * 2))) {
  keys_.reserve(expected);
}

std::size_t KeyPositions::slot_of(std::string_view key, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // Has no end condition of its own: it stops because at least half of the slots are free.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.key == 0) return i;
    if (slot.hash != low_half(hash)) continue;
    const Key& stored = keys_[slot.key - 1];
    if (std::string_view(texts_).substr(stored.offset, stored.length) == key) return i;
  }
}

std::optional<std::size_t> KeyPositions::find(std::string_view key) const {
  const Slot& slot = slots_[slot_of(key, hash_of(key))];
  if (slot.key == 0) return std::nullopt;
  return keys_[slot.key - 1].position;
}

bool KeyPositions::insert_if_absent(std::string_view key, std::size_t position) {
  // Grows before the look-up, since growing later would leave the slot reference below dangling.
  // With 16 slots the ninth key triggers it (18 > 16).
  if ((keys_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t hash = hash_of(key);
  Slot& slot = slots_[slot_of(key, hash)];
  if (slot.key != 0) return false;
  if (keys_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many merge keys");
  keys_.push_back(Key{texts_.size(), key.size(), position});
  texts_.append(key);
  slot = Slot{low_half(hash), static_cast<std::uint32_t>(keys_.size())};
  return true;
}

void KeyPositions::grow() {
  // After the swap `old` holds the previous slots; keys_ and texts_ are not touched, so the key
  // numbers in the slots stay valid.
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  // Keys are distinct, so each only needs the first free slot from its hash on; the full
  // hash is computed again from the key, as the slot keeps only its low half.
  for (const Slot& slot : old) {
    if (slot.key == 0) continue;
    const Key& stored = keys_[slot.key - 1];
    std::size_t i = hash_of(std::string_view(texts_).substr(stored.offset, stored.length)) & mask;
    while (slots_[i].key != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace tovima::index
