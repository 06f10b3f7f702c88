/*
 * Turns the player's ray-cast result into a picture on the interact button, once per frame. Update
 * finds the player, reads the target and hands it to Show, which changes the image only when the
 * target's type or the icon's visibility changes. FindImage supplies the image and SpriteFor the
 * sprite.
 */
#include "world/InteractionIcon.h"

#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace drovanel {

DROVANEL_COMPONENT(InteractionIcon);
void InteractionIcon::Register(ComponentRegistry& registry) {
  registry.Register<InteractionIcon>("InteractionIcon")
      .Field("m_HandSprite", &InteractionIcon::m_HandSprite)
      .Field("m_HatchetSprite", &InteractionIcon::m_HatchetSprite)
      .Field("m_GearsSprite", &InteractionIcon::m_GearsSprite)
      .Field("m_AxeSprite", &InteractionIcon::m_AxeSprite)
      .Field("m_Button", &InteractionIcon::m_Button);
}

// HAND leaves the switch for the last return, which also catches a value outside the enum: a 7
// would give the hand sprite.
const std::string& InteractionIcon::SpriteFor(InteractionType type) const {
  switch (type) {
    case InteractionType::HATCHET:
      return m_HatchetSprite;
    case InteractionType::GEARS:
      return m_GearsSprite;
    case InteractionType::AXE:
      return m_AxeSprite;
    case InteractionType::HAND:
      break;
  }
  return m_HandSprite;
}

// May stay null; FindImage then goes by m_Button.
void InteractionIcon::Awake() { _image = GetComponent<Image>(); }

Image* InteractionIcon::FindImage() {
  if (Image* image = _image.Get()) return image;
  // The controls may come later than this object: looked for again at most once a second.
  const float now = GetWorld().GetClock().Time();
  if (now < _nextSearch) return nullptr;
  // Set before the search, so a miss counts too: one at 12.0 s blocks the next until 13.0 s.
  _nextSearch = now + 1.f;
  GameObject* button = m_Button.empty() ? nullptr : GetWorld().Find(m_Button);
  Transform* icon = button ? button->GetTransform().Find("Icon") : nullptr;
  _image = icon ? icon->Object().GetComponent<Image>() : nullptr;
  return _image.Get();
}

void InteractionIcon::Update() {
  if (!_player) _player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  const PlayerEventHandler* player = _player.Get();
  // The shared pointer keeps this result alive for the whole update, even if the player's is
  // replaced.
  const std::shared_ptr<const RaycastData> ray = player ? player->RaycastData.Get() : nullptr;
  const InteractableObject* target = ray ? ray->InteractableObject<InteractableObject>() : nullptr;
  Show(target && target->CanBeOverlapped() ? target : nullptr);
}

void InteractionIcon::Show(const InteractableObject* target) {
  Image* image = FindImage();
  if (!target) {
    if (_shown && image) image->SetEnabled(false);
    _shown = false;
    return;
  }
  const InteractionType type = target->InteractionType();
  // Only the type matters, not the object: moving from one HATCHET target straight to another
  // leaves the image alone.
  if (_shown && type == _type) return;
  _type = type;
  _shown = true;
  if (!image) return;
  image->SetSprite(SpriteFor(type));
  image->SetEnabled(true);
}

}  // namespace drovanel
