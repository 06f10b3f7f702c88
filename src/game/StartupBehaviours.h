#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;

// In the first scene: loads the configuration and starts its download, then removes itself.
class AppModelInit : public Component {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
};

// Keeps the game running while the window is in the background.
class RunInBg : public Component {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
};

// Deactivates the listed objects on the first frame (scenes keep them active while built).
class DisableAtStart : public Component {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  std::vector<Ref<GameObject>> m_Objects;
};

}  // namespace drovanel
