#pragma once
#include "firstperson/FPObject.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Light;

// The torch in hand: an ordinary first-person object whose light (a Light on it or below it, if
// there is one) shines only while it is drawn.
class FPTorch : public FPObject {
 public:
  static void Register(ComponentRegistry& registry);

  void On_Draw(const std::shared_ptr<SavableItem>& item) override;
  void On_Holster() override;

  // The light switched with the torch; null when it has none.
  Light* TorchLight() const;

 protected:
  void Awake() override;

 private:
  void FindLight();
  void SwitchLight(bool on);

  Ref<Light> m_Light;
  bool m_LightSearched = false;
};

}  // namespace drovanel
