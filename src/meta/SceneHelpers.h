#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;

// Turns its object by `_rotation` degrees per second about x, y and z (world Euler angles),
// independent of the frame rate.
class Rotator : public Component {
  DROVANEL_COMPONENT_CLASS(Rotator, Component)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override;

 private:
  Vector3 _rotation{0, 0, 0};
};

// On its first frame, lets the game keep running while its window is in the background.
class RunInBg : public Component {
  DROVANEL_COMPONENT_CLASS(RunInBg, Component)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
};

// On its first frame, deactivates every object of `m_Objects` (elements that are built active so
// that they wake, and are hidden until something shows them).
class DisableAtStart : public Component {
  DROVANEL_COMPONENT_CLASS(DisableAtStart, Component)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  std::vector<Ref<GameObject>> m_Objects;
};

}  // namespace drovanel
