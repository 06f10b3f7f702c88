#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ViewContext;

// A picture by its asset name ("icons/Resources/Stone"); empty is no picture.
struct Sprite {
  std::string path;
  bool operator==(const Sprite&) const = default;
  bool Empty() const { return path.empty(); }
};

// What a bound value holds, so a binding can check that it reads the kind it expects.
enum class ObservableKind { Bool, Number, String, Sprite, Object, Collection };
const char* ObservableKindName(ObservableKind kind);

// One bindable value of a view context. Listeners are told, synchronously and in the order
// they were added, whenever the value changes; setting the value it already holds tells nobody.
// A listener may add or remove listeners while being told: those told are the ones of the moment
// of the change, minus any removed on the way.
class IObservable {
 public:
  using ListenerId = uint64_t;

  virtual ~IObservable() = default;
  virtual ObservableKind Kind() const = 0;

  ListenerId Subscribe(std::function<void()> listener);
  void Unsubscribe(ListenerId id);
  size_t ListenerCount() const;

 protected:
  // Tells the listeners without allocating: while they are told, the list keeps its places
  // (those removed are only marked, those added wait aside) and is put in order afterwards.
  void Notify();

 private:
  struct Entry {
    ListenerId id = 0;  // 0: removed while the listeners were being told
    std::function<void()> call;
  };
  void Settle();

  std::vector<Entry> _listeners;
  // Subscribed while the listeners were being told; each kept in a place of its own, so one
  // being told stays put while others are added.
  std::vector<std::unique_ptr<Entry>> _added;
  ListenerId _next = 1;
  int32_t _telling = 0;
  bool _removedWhileTelling = false;
};

namespace observable_detail {
template <class T>
constexpr ObservableKind KindOf();
template <>
constexpr ObservableKind KindOf<bool>() {
  return ObservableKind::Bool;
}
template <>
constexpr ObservableKind KindOf<double>() {
  return ObservableKind::Number;
}
template <>
constexpr ObservableKind KindOf<std::string>() {
  return ObservableKind::String;
}
template <>
constexpr ObservableKind KindOf<Sprite>() {
  return ObservableKind::Sprite;
}
template <>
constexpr ObservableKind KindOf<Ref<Component>>() {
  return ObservableKind::Object;
}
}  // namespace observable_detail

// A value of one of the bindable types: bool, number (double), string, Sprite, or a reference to
// a scene component (Ref<Component>, empty once the component is gone).
template <class T>
class Observable : public IObservable {
 public:
  explicit Observable(T initial = T{}) : _value(std::move(initial)) {}
  ObservableKind Kind() const override { return observable_detail::KindOf<T>(); }

  const T& Get() const { return _value; }
  // Answers whether the value changed (and the listeners were told).
  bool Set(T value) {
    if (value == _value) return false;
    _value = std::move(value);
    Notify();
    return true;
  }

 private:
  T _value;
};

// An ordered list of child contexts; its bound list view repeats one item layout per element.
// Every change (add, clear) tells the listeners once.
class IObservableCollection : public IObservable {
 public:
  ObservableKind Kind() const override { return ObservableKind::Collection; }
  virtual size_t Count() const = 0;
  // The element at `index`, or null past the end.
  virtual ViewContext* ContextAt(size_t index) const = 0;
};

template <class Child>
class ObservableCollection : public IObservableCollection {
 public:
  void Add(std::unique_ptr<Child> child) {
    if (!child) return;
    _items.push_back(std::move(child));
    Notify();
  }
  void Clear() {
    if (_items.empty()) return;
    _items.clear();
    Notify();
  }
  size_t Count() const override { return _items.size(); }
  Child* At(size_t index) const { return index < _items.size() ? _items[index].get() : nullptr; }
  ViewContext* ContextAt(size_t index) const override { return At(index); }

 private:
  std::vector<std::unique_ptr<Child>> _items;
};

}  // namespace drovanel
