#pragma once
#include <type_traits>

#include "platform/scene/ObjectId.h"

namespace drovanel {

class Component;
class GameObject;

namespace detail {
Component* ResolveComponent(ObjectId id);
GameObject* ResolveGameObject(ObjectId id);
ObjectId IdOf(const Component* c);
ObjectId IdOf(const GameObject* go);
}  // namespace detail

// A weak handle to a component (or a scene object) of the running world. It tests empty once
// the engine has destroyed what it referred to; it never dangles. T may be an interface that the
// component implements, and may be only declared where the handle is stored.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _id(IdFor(target)) {}  // NOLINT: implicit like a pointer

  T* Get() const {
    if (!_id) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::ResolveGameObject(_id);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(detail::ResolveComponent(_id));
    } else {
      return dynamic_cast<T*>(detail::ResolveComponent(_id));
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return _id; }
  void Reset() { _id = {}; }

  bool operator==(const Ref& other) const { return _id == other._id; }

 private:
  static ObjectId IdFor(T* t) {
    if (!t) return {};
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::IdOf(t);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      return detail::IdOf(static_cast<const Component*>(t));
    } else {
      return detail::IdOf(dynamic_cast<const Component*>(t));
    }
  }
  ObjectId _id;
};

}  // namespace drovanel
