#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "core/hub/ListenerList.h"

namespace drovanel {

template <class T>
class Ref;

namespace detail {

// "No object": an empty shared pointer or weak handle. Plain values are never missing.
template <class T>
struct MissingValue {
  static bool Is(const T&) { return false; }
};
template <class T>
struct MissingValue<std::shared_ptr<T>> {
  static bool Is(const std::shared_ptr<T>& p) { return p == nullptr; }
};
template <class T>
struct MissingValue<Ref<T>> {
  static bool Is(const Ref<T>& r) { return !r.Id(); }
};

}  // namespace detail

// A value of an entity that announces its changes.
//
// Listeners take no argument: they read Get() and GetLastValue(). A filter, when set, decides
// what is stored from the last value and the proposed one (a clamp, for example). Set() notifies
// only when the stored value differs from the previous one; a missing previous object (an empty
// pointer or handle) counts as different from anything.
template <std::equality_comparable T>
class Value {
 public:
  using Filter = std::function<T(const T& lastValue, const T& newValue)>;
  using Listener = std::function<void()>;

  explicit Value(T initialValue = T{}) : m_CurrentValue(initialValue), m_LastValue(std::move(initialValue)) {}
  virtual ~Value() = default;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  const T& Get() const { return m_CurrentValue; }
  const T& GetLastValue() const { return m_LastValue; }

  virtual void Set(T value) {
    Store(std::move(value));
    if (!m_Set.Empty() && Differs(m_LastValue, m_CurrentValue)) m_Set.Notify();
  }
  // Stores and notifies even when nothing changed.
  void SetAndForceUpdate(T value) {
    Store(std::move(value));
    m_Set.Notify();
  }
  // Stores without telling anybody.
  void SetAndDontUpdate(T value) { Store(std::move(value)); }

  // Any function object without arguments (a lambda, a std::function).
  template <class F>
    requires std::invocable<std::decay_t<F>&>
  ListenerId AddChangeListener(F&& callback) {
    return m_Set.Add(std::forward<F>(callback));
  }
  template <class O>
  ListenerId AddChangeListener(O* owner, void (O::*member)()) {
    return m_Set.Add(owner, member);
  }
  bool RemoveChangeListener(ListenerId id) { return m_Set.Remove(id); }
  template <class O>
  bool RemoveChangeListener(O* owner, void (O::*member)()) {
    return m_Set.Remove(owner, member);
  }
  size_t ListenerCount() const { return m_Set.Count(); }

  // Replaces the filter (there is one at most); an empty function removes it.
  void SetFilter(Filter filter) {
    m_Filter = filter ? std::make_shared<const Filter>(std::move(filter)) : nullptr;
  }

 private:
  static bool Differs(const T& last, const T& current) {
    return detail::MissingValue<T>::Is(last) || !(last == current);
  }

  void Store(T value) {
    if (m_Filter) [[unlikely]]
      return StoreFiltered(value);
    m_LastValue = std::move(m_CurrentValue);
    m_CurrentValue = std::move(value);
  }

  // The filter sees the value before this change as the last value. A filter that throws
  // leaves both values as they were.
  void StoreFiltered(const T& value) {
    const std::shared_ptr<const Filter> filter = m_Filter;  // it may replace itself while it runs
    T filtered = (*filter)(m_CurrentValue, value);
    m_LastValue = std::move(m_CurrentValue);
    m_CurrentValue = std::move(filtered);
  }

  CallbackList<void()> m_Set;
  std::shared_ptr<const Filter> m_Filter;
  T m_CurrentValue;
  T m_LastValue;
};

// Numbers and flags: setting the value it already holds does nothing at all (no listener runs,
// the last value stays); any other value is stored and always announced.
template <class T>
class SimpleValue : public Value<T> {
 public:
  using Value<T>::Value;
  void Set(T value) override {
    if (this->Get() == value) return;
    this->SetAndForceUpdate(std::move(value));
  }
};

class FloatValue final : public SimpleValue<float> {
 public:
  explicit FloatValue(float initialValue = 0) : SimpleValue<float>(initialValue) {}
};

class IntValue final : public SimpleValue<int32_t> {
 public:
  explicit IntValue(int32_t initialValue = 0) : SimpleValue<int32_t>(initialValue) {}
};

class BoolValue final : public SimpleValue<bool> {
 public:
  explicit BoolValue(bool initialValue = false) : SimpleValue<bool>(initialValue) {}
};

}  // namespace drovanel
