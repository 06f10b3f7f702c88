#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "world/InteractableObject.h"

namespace drovanel {

class ComponentRegistry;
class Image;
class PlayerEventHandler;

// The picture on the interact button: it shows what using the object under the crosshair takes
// (its InteractionType: a hand, a hatchet, gears, an axe), and hides while nothing that can be
// used is targeted. It drives the Image on its own object, or else the "Icon" image under the
// scene object named m_Button (the on-screen controls' interact button), and follows the player's
// ray-cast result.
class InteractionIcon : public Component {
 public:
  // The sprite shown for each interaction type; authored, with the tools' icons as defaults.
  std::string m_HandSprite = "icons/Tools/BareHands";
  std::string m_HatchetSprite = "icons/Tools/StoneHatchet";
  std::string m_GearsSprite = "icons/Tools/Hammer";
  std::string m_AxeSprite = "icons/Tools/IronHatchet";
  std::string m_Button = "InteractButton";

  const std::string& SpriteFor(InteractionType type) const;
  // The type shown now, or null while the icon is hidden.
  const InteractionType* Shown() const { return _shown ? &_type : nullptr; }

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(const InteractableObject* target);
  Image* FindImage();

  Ref<Image> _image;
  Ref<PlayerEventHandler> _player;
  InteractionType _type = InteractionType::HAND;
  float _nextSearch = 0;
  bool _shown = true;  // hidden on the first update unless something is targeted
};

}  // namespace drovanel
