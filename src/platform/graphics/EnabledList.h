#pragma once
#include <cstddef>
#include <vector>

namespace drovanel {

class World;

// The enabled components of one kind, kept up to date by their OnEnable and OnDisable, so that
// the renderer finds what to draw each frame without looking through every component of the
// world. Components of every world are in one list; For() picks out one world's.
template <class T>
class EnabledList {
 public:
  void Add(T* c) { _items.push_back(c); }
  void Remove(T* c) {
    for (size_t i = 0; i < _items.size(); ++i)
      if (_items[i] == c) {
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  // In the order they were enabled.
  std::vector<T*> For(const World& world) const {
    std::vector<T*> out;
    out.reserve(_items.size());
    for (T* c : _items)
      if (&c->GetWorld() == &world) out.push_back(c);
    return out;
  }

 private:
  std::vector<T*> _items;
};

}  // namespace drovanel
