#pragma once
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// The ears of the player (usually on the camera): positional sounds fade with their distance
// from the first enabled listener.
class AudioListener : public Component {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace drovanel
