#pragma once
#include <cstdint>
#include <functional>

namespace drovanel {

// Identifies one scene object or component for as long as it lives: a slot index and the
// generation of that slot. A destroyed object's slot gets a new generation, so old ids go stale.
// The zero id is null.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const ObjectId&) const = default;
};

}  // namespace drovanel

template <>
struct std::hash<drovanel::ObjectId> {
  size_t operator()(const drovanel::ObjectId& id) const noexcept {
    return (static_cast<size_t>(id.generation) << 32) ^ id.index;
  }
};
