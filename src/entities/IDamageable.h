#pragma once

namespace drovanel {

struct HealthEventData;

// Something a blow, a shot or a projectile can hurt: the hit boxes of creatures, buildings and
// the training target. Damage always enters an entity through one of these.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  // Applies the change (negative for damage); true when it was applied.
  virtual bool ReceiveDamage(const HealthEventData& data) = 0;
  // Whether the thing can take damage now.
  virtual bool IsEnabled() const = 0;
};

}  // namespace drovanel
