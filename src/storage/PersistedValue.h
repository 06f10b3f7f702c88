#pragma once
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "core/hub/Value.h"
#include "storage/LocalStorage.h"

namespace drovanel {

// One stored key bound to an observable value: it loads the stored value once when created
// (keeping the default when the key is absent, without writing it) and writes the value back
// during every change notification, before any other listener hears of the change.
template <class T>
class PersistedValue {
 public:
  explicit PersistedValue(std::string key, T defaultValue = T{}) : _value(std::move(defaultValue)), _key(std::move(key)) {
    // Nobody listens yet, so loading writes nothing back.
    if (LocalStorage::HasKey(_key)) _value.Set(LocalStorage::GetPOD<T>(_key));
    _value.AddChangeListener([this] { OnValueChanged(); });
  }
  virtual ~PersistedValue() = default;
  PersistedValue(const PersistedValue&) = delete;
  PersistedValue& operator=(const PersistedValue&) = delete;

  const T& Get() const { return _value.Get(); }
  const T& GetLastValue() const { return _value.GetLastValue(); }
  virtual void Set(T newValue) { _value.Set(std::move(newValue)); }

  template <class F>
    requires std::invocable<std::decay_t<F>&>
  ListenerId AddChangeListener(F&& callback) {
    return _value.AddChangeListener(std::forward<F>(callback));
  }
  template <class O>
  ListenerId AddChangeListener(O* owner, void (O::*member)()) {
    return _value.AddChangeListener(owner, member);
  }
  bool RemoveChangeListener(ListenerId id) { return _value.RemoveChangeListener(id); }
  template <class O>
  bool RemoveChangeListener(O* owner, void (O::*member)()) {
    return _value.RemoveChangeListener(owner, member);
  }

  // What the store holds right now, read afresh.
  T CurrentValue() const { return LocalStorage::GetPOD<T>(_key); }
  const std::string& Key() const { return _key; }

 protected:
  // Called during every change notification of the value.
  virtual void OnValueChanged() { LocalStorage::SetPOD<T>(_key, _value.Get()); }
  Value<T>& Inner() { return _value; }

 private:
  Value<T> _value;
  std::string _key;
};

}  // namespace drovanel
