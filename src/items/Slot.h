#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "items/ItemContainer.h"
#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"

namespace drovanel {

class ComponentRegistry;
class DurabilityBar;
class Image;
class ItemHolder;
class Label;
class RectTransform;
class SavableItem;

// One holder on the screen: a touch widget that draws the item's icon, its stack count and a
// durability bar, relays presses, selection and drags to its container, and knows which items
// it accepts. The slot only shows its holder: the item belongs to the holder.
class Slot : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // What the item tooltip hears on a press (with the item) and when it should close (no item).
  struct TooltipEvent {
    Ref<RectTransform> Rect;
    const PointerEventData* Pointer = nullptr;
    std::shared_ptr<SavableItem> Item;
  };

  static void Register(ComponentRegistry& registry);

  // Class-wide: presses and releases of every slot, for the item tooltip.
  static inline Message<TooltipEvent> OnPointerDownAction;

  // Sent after every redraw.
  Message<Ref<Slot>> Refreshed;
  // Sent with the slot when a drag ends on it or from it.
  Message<Ref<Slot>> SlotUnderDragged;
  Message<SlotPointerEvent> E_Select;
  Message<SlotPointerEvent> E_Deselect;
  Message<SlotPointerEvent> PointerDown;
  Message<SlotPointerEvent> PointerUp;
  Message<SlotPointerEvent> BeginDrag;
  Message<SlotPointerEvent> Drag;
  Message<SlotPointerEvent> EndDrag;

  ~Slot() override;

  // The holder shown (null before LinkWithHolder).
  const std::shared_ptr<drovanel::ItemHolder>& ItemHolder() const { return m_ItemHolder; }
  // The container the slot belongs to (the nearest one above, unless given).
  ItemContainer* Parent() const { return m_Parent.Get(); }
  void SetParentContainer(ItemContainer* container) { m_Parent = container; }
  // The slot's index in its container (hides the component's object id).
  int32_t Id() const { return m_Id; }
  void SetId(int32_t id) { m_Id = id; }

  bool HasItem() const;
  std::shared_ptr<SavableItem> CurrentItem() const;

  // Shows `holder`: stops listening to the previous one, tells the holder this slot's container
  // name and index, redraws, and redraws again on every change of the holder.
  void LinkWithHolder(std::shared_ptr<drovanel::ItemHolder> holder);
  // Icon exactly when there is an item; "x{count}" above one unit; the durability bar exactly
  // when the item has "Durability", filled by its ratio. Then sends Refreshed.
  virtual void Refresh();
  // Its container's filter takes the item in this slot, and the item has every required
  // property and, when categories are required, one of them.
  virtual bool AllowsItem(const SavableItem& item) const;
  static bool Allows(const SavableItem& item, const std::vector<std::string>& requiredCategories,
                     const std::vector<std::string>& requiredProperties);

  // Shows the consumption message for the item; an item with "ConsumeResult" gives the player
  // one unit of the item that property names (a drink gives its bottle back).
  void Consume();
  // Shows or hides the selection overlay.
  void Higlight(bool state);
  bool IsHighlighted() const;
  // Animates the slot's scale toward `scale` at a constant speed for `duration` seconds; a new
  // call stops the running one.
  void SetScale(const Vector3& scale, float duration);
  // A look-alike of the slot showing `forItem` (no "Frame", not interactive, `alpha` opaque),
  // placed over the slot under the screen's canvas. Null when the slot is not on a canvas.
  RectTransform* GetDragTemplate(const SavableItem& forItem, float alpha);

  bool CanSplit() const { return m_CanSplit; }
  void SetCanSplit(bool canSplit) { m_CanSplit = canSplit; }
  const std::vector<std::string>& RequiredCategories() const { return m_RequiredCategories; }
  void SetRequiredCategories(std::vector<std::string> categories) { m_RequiredCategories = std::move(categories); }
  const std::vector<std::string>& RequiredProperties() const { return m_RequiredProperties; }
  void SetRequiredProperties(std::vector<std::string> properties) { m_RequiredProperties = std::move(properties); }
  // The template the slot was built from; drag look-alikes are built from it too.
  void SetTemplateName(std::string name) { m_TemplateName = std::move(name); }

  // Hooks for slot variants (hint and construction slots); the inventory uses these defaults.
  virtual void Hint(bool /*state*/) {}
  virtual void UpdateConstructable(const std::string& /*info*/) {}
  virtual bool IsSlotRestriction() const { return false; }
  virtual int32_t RestrictionMaxAmount() const { return 0; }
  virtual void UpdateDragTemplateView(RectTransform& /*dragTemplate*/) {}

  // The parts of the slot (the slot template wires them).
  Image* ItemIcon() const;
  Label* StackDisplayer() const;
  drovanel::DurabilityBar* DurabilityBar() const;
  Label* ConsumeText() const;
  // What the consumption message says: a localization key (or a text) whose "{0}" is the item's
  // localized name.
  void SetConsumeFormat(std::string format) { m_ConsumeFormat = std::move(format); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void Awake() override;

 private:
  void ShowItem(const SavableItem* item);
  void Unlink();
  Routine C_Scale(Vector3 target, float duration);
  SlotPointerEvent Event(const BaseEventData& eventData);

  std::shared_ptr<drovanel::ItemHolder> m_ItemHolder;
  ListenerId m_HolderListener = 0;
  Ref<ItemContainer> m_Parent;
  int32_t m_Id = 0;
  Ref<Image> _selectedOverlay;
  Ref<Label> _consumeText;
  Ref<Image> m_ItemIcon;
  Ref<Label> m_StackDisplayer;
  Ref<drovanel::DurabilityBar> m_DurabilityBar;
  bool m_CanSplit = true;
  std::vector<std::string> m_RequiredCategories;
  std::vector<std::string> m_RequiredProperties;
  std::string m_ConsumeFormat = "{0}";
  std::string m_TemplateName;
  RoutineHandle m_ScaleRoutine;
  Vector2 _dragStartPos{0, 0};
  bool _dragDeltaPassed = false;
  Ref<RectTransform> _rectTransform;
};

}  // namespace drovanel
