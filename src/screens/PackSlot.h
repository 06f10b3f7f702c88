#pragma once
#include <optional>

#include "config/ItemRecords.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class ComponentRegistry;
class Image;
class Label;

// One item slot of the pack window or its reward strip: the item's icon, count and name, and an
// animator with the triggers "Win", "Lose" and "Reset" for the reveal.
class PackSlot : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Deals `item` to the slot and puts its animation back to the start.
  void Init(const SimpleItemDto& item);
  const std::optional<SimpleItemDto>& Item() const { return _simpleItemDto; }
  // Both start their animation and answer how long it runs, in seconds.
  float AnimateWin();
  float AnimateLose();
  void Reset();

  void SetWidgets(Image* icon, Label* count, Label* itemName);

 protected:
  void Awake() override;

 private:
  Ref<Image> _icon;
  Ref<Label> _count;
  Ref<Label> _itemName;
  std::optional<SimpleItemDto> _simpleItemDto;
  Ref<Animator> m_Animator;
};

}  // namespace drovanel
