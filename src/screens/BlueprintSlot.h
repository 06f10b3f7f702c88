#pragma once
#include "core/hub/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace drovanel {

class BlueprintSlot;
class ComponentRegistry;
class Image;
class ItemData;
class Label;
struct PointerEventData;

// A press or release on a blueprint: the pointer (valid during the notification only) and the slot.
struct BlueprintPointerEvent {
  const PointerEventData* Data = nullptr;
  Ref<BlueprintSlot> Slot;
};

// One blueprint of the crafting screen: the item's icon and name, a highlight while selected,
// the "learn" sign while unlocked and not learned, and the locked background while the player's
// level is below the item's "Unlock Level".
class BlueprintSlot : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static void Register(ComponentRegistry& registry);

  Message<BlueprintPointerEvent> PointerDown;
  Message<BlueprintPointerEvent> PointerUp;

  // Icon, name and the locked / learnable state from the player record.
  void Init(const ItemData& item);
  // Icon and name only (recipe lists without blueprints).
  void Show(const ItemData& item);
  void Higlight(bool on);

  const ItemData* Item() const { return _itemData; }
  bool IsHighlighted() const { return _highlighted; }
  bool IsLocked() const { return _locked; }
  bool ShowsLearnSign() const { return _learnable; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  Ref<Image> _image;
  Ref<Label> _nameText;
  Ref<GameObject> _higlight;
  Ref<GameObject> _learnSign;
  Ref<GameObject> _lockedBg;
  const ItemData* _itemData = nullptr;
  bool _highlighted = false;
  bool _locked = false;
  bool _learnable = false;
};

}  // namespace drovanel
