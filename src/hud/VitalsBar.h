#pragma once
#include <string>

#include "entities/PlayerBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Image;

// One of the player's vitals as a bar on the HUD: the fill image shows health over maximum
// health, or stamina, thirst or hunger out of 100. The bar is empty while there is no player.
class VitalsBar : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  // "Health", "Stamina", "Thirst" or "Hunger"; any other name is reported once and reads empty.
  const std::string& Vital() const { return m_Vital; }
  void SetVital(std::string vital) { m_Vital = std::move(vital); }
  void SetFill(Image* fill);
  // The fraction shown, 0..1.
  float Shown() const;

 protected:
  void Update() override;

 private:
  std::string m_Vital = "Health";
  Ref<Image> m_Fill;
  bool m_Reported = false;
};

}  // namespace drovanel
