#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

#include "core/hub/ListenerList.h"

namespace drovanel {

// Current and maximum health of an entity. Listeners are told the change (new minus old) after
// the current health changes; setting the maximum refills the entity and tells nobody.
class HealthData {
 public:
  using Listener = std::function<void(float delta)>;

  HealthData() = default;
  HealthData(const HealthData&) = delete;
  HealthData& operator=(const HealthData&) = delete;

  float Current() const { return m_Current; }
  void SetCurrent(float value) {
    if (value == m_Current) return;
    const float delta = value - m_Current;
    m_Current = value;
    _healthValueChanged.Notify(delta);
  }

  float MaxHealth() const { return m_MaxHealth; }
  void SetMaxHealth(float value) {
    m_MaxHealth = value;
    m_Current = value;
  }

  // Current over maximum (not a number while the maximum is 0).
  float Ratio() const { return m_Current / m_MaxHealth; }

  template <class F>
    requires std::invocable<std::decay_t<F>&, float>
  ListenerId AddChangeListener(F&& listener) {
    return _healthValueChanged.Add(std::forward<F>(listener));
  }
  template <class O, class M>
  ListenerId AddChangeListener(O* owner, M member) {
    return _healthValueChanged.Add(owner, member);
  }
  bool RemoveChangeListener(ListenerId id) { return _healthValueChanged.Remove(id); }
  template <class O, class M>
  bool RemoveChangeListener(O* owner, M member) {
    return _healthValueChanged.Remove(owner, member);
  }

 private:
  // A fresh entity is at full health of 100 until its vitals set it up.
  float m_Current = 100;
  float m_MaxHealth = 100;
  CallbackList<void(float)> _healthValueChanged;
};

}  // namespace drovanel
