#pragma once
#include <cmath>
#include <string>

#include "storage/PersistedValue.h"

namespace drovanel {

// A stored float that changes continuously (health, stamina, hunger, thirst): a change is written
// only once the value has moved more than MIN_SAVE_DELTA away from what was written last, so
// small drifts stay in memory until they add up.
class ImprecisePersistedValue final : public PersistedValue<float> {
 public:
  static constexpr float MIN_SAVE_DELTA = 0.5f;

  explicit ImprecisePersistedValue(std::string key, float defaultValue = 0)
      : PersistedValue<float>(std::move(key), defaultValue) {}

  // Nothing when equal to the current value; otherwise the value is replaced (the previous one
  // becomes the last value) and the listeners run.
  void Set(float newValue) override {
    if (Get() == newValue) return;
    Inner().SetAndForceUpdate(newValue);
  }

  // The value written last (0 until the first write).
  float PersistedValueWritten() const { return m_PersistedValue; }

 protected:
  void OnValueChanged() override {
    const float current = Get();
    if (std::abs(current - m_PersistedValue) > MIN_SAVE_DELTA) {
      LocalStorage::SetPOD<float>(Key(), current);
      m_PersistedValue = current;
    }
  }

 private:
  float m_PersistedValue = 0;
};

}  // namespace drovanel
