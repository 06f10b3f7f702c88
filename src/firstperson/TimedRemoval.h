#pragma once
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Removes its object a while after it woke: spent shells, tracers and other short-lived debris.
class TimedRemoval : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  float Lifetime() const { return m_Lifetime; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float m_Lifetime = 4;
  float _removeAt = 0;
};

}  // namespace drovanel
