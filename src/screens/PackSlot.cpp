/*
 * Shows one dealt item and plays its reveal. Init stores the item, fills whichever widgets are set
 * and returns the animation to its start. The opener later reads the item back to settle the
 * rewards and waits for the time that AnimateWin or AnimateLose returns.
 */
#include "screens/PackSlot.h"

#include "items/GameController.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "platform/animation/Animator.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {

DROVANEL_COMPONENT(PackSlot);
void PackSlot::Register(ComponentRegistry& registry) {
  registry.Register<PackSlot>("PackSlot")
      .Field("_icon", &PackSlot::_icon)
      .Field("_count", &PackSlot::_count)
      .Field("_itemName", &PackSlot::_itemName);
}

void PackSlot::SetWidgets(Image* icon, Label* count, Label* itemName) {
  _icon = icon;
  _count = count;
  _itemName = itemName;
}

void PackSlot::Awake() { m_Animator = GetComponent<Animator>(); }

void PackSlot::Init(const SimpleItemDto& item) {
  _simpleItemDto = item;
  if (Image* icon = _icon.Get()) {
    // A name the item database does not hold shows no icon.
    GameController* game = GameController::Instance();
    const ItemDatabase* database = game ? game->ItemDatabase() : nullptr;
    const ItemData* data = database ? database->FindItemByName(item.itemName) : nullptr;
    icon->SetSprite(data ? data->Icon() : std::string());
    // Without an icon the image is switched off, so that no blank picture is drawn.
    icon->SetEnabled(data && !data->Icon().empty());
  }
  if (Label* name = _itemName.Get()) name->SetText(GetName(item.itemName));
  if (Label* count = _count.Get()) count->SetText(std::to_string(item.itemCount));
  // The slot is reused from pack to pack and may still stand in the end state of its last reveal.
  Reset();
}

// The length is a fixed number, not read from the animator, and is returned even without one. If
// the animation's length changes, this must change with it.
float PackSlot::AnimateWin() {
  if (Animator* animator = m_Animator.Get()) animator->SetTrigger("Win");
  return 1.0f;
}

float PackSlot::AnimateLose() {
  if (Animator* animator = m_Animator.Get()) animator->SetTrigger("Lose");
  return 0.5f;
}

void PackSlot::Reset() {
  if (Animator* animator = m_Animator.Get()) animator->SetTrigger("Reset");
}

}  // namespace drovanel
