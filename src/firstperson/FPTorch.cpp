/*
 * Keeps the torch's light in step with the item: on while drawn, off while holstered.
 */
#include "firstperson/FPTorch.h"

#include "platform/graphics/Light.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

DROVANEL_COMPONENT(FPTorch);
void FPTorch::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPTorch>("FPTorch");
  AddFields(type);
}

Light* FPTorch::TorchLight() const { return m_Light.Get(); }

void FPTorch::Awake() {
  FindLight();
  // A torch drawn before it wakes is already enabled, so its light stays on.
  SwitchLight(IsEnabled());
}

void FPTorch::FindLight() {
  if (m_LightSearched) return;
  // Set before the search, so a torch without a light is searched only once.
  m_LightSearched = true;
  m_Light = GetComponentInChildren<Light>(true);
}

void FPTorch::SwitchLight(bool on) {
  FindLight();
  if (Light* light = m_Light.Get()) light->SetEnabled(on);
}

void FPTorch::On_Draw(const std::shared_ptr<SavableItem>& item) {
  FPObject::On_Draw(item);
  SwitchLight(true);
}

void FPTorch::On_Holster() {
  FPObject::On_Holster();
  SwitchLight(false);
}

}  // namespace drovanel
