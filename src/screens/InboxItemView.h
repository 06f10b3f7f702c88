#pragma once
#include <optional>

#include "items/InboxItemDto.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Label;

// One row of the inbox page: the entry's icon, count and text, and a button that takes it (or,
// for a pack, opens it). A take that placed nothing plays the inventory-full mark.
class InboxItemView : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Shows `dto`; null is an error and changes nothing.
  void Init(const InboxItemDto* dto);
  void OnLocalize();
  void OnTakeAction();
  int32_t Id() const { return _currentItem ? _currentItem->Id : -1; }
  const std::optional<InboxItemDto>& CurrentItem() const { return _currentItem; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<Image> _icon;
  Ref<Label> _count;
  Ref<Label> _description;
  Ref<GameObject> _inventoryFull;
  Ref<Button> _button;
  Ref<Label> _buttonLabel;
  Ref<Animator> _animator;
  std::optional<InboxItemDto> _currentItem;
  int32_t _click = 0;
};

}  // namespace drovanel
