#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;

// A tool for trying creatures out: on its first frame, and whenever the O key is pressed, it
// clears its container and places a fresh creature of its template at each spawn point, in order.
class CannibalResetter : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  void ResetCannibals();

  std::string m_CannibalTemplate;
  std::vector<Ref<GameObject>> m_SpawnPoints;
  Ref<GameObject> m_Container;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool _keyWasDown = false;
};

}  // namespace drovanel
