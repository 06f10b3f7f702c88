#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/IInventoryScreens.h"
#include "core/hub/ListenerList.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Canvas;
class ComponentRegistry;
class ItemContainer;
class RectTransform;
class SavableItem;
class Slot;
struct PointerEventData;
struct SlotPointerEvent;

// Turns drags between slots into moves, merges, swaps and returns. While a drag is under way
// the item belongs to no holder (a look-alike of its slot follows the pointer); every end of a
// drag gives it back to some holder. The backpack comes off only when the bag's contents fit
// into the pocket, and never goes into the bag it carries. One per game scene.
class ItemDragHandler : public Component, public IItemDrag {
 public:
  static void Register(ComponentRegistry& registry);
  static ItemDragHandler* Instance();

  bool IsDragging() const override { return m_Dragging; }
  const std::shared_ptr<SavableItem>& DraggedItem() const { return m_DraggedItem; }
  RectTransform* DraggedItemRect() const;
  Slot* Source() const;

  // The drag steps, as the containers relay them from their slots.
  void OnBeginDrag(const SlotPointerEvent& e);
  void OnDrag(const SlotPointerEvent& e);
  void OnEndDrag(const SlotPointerEvent& e);
  // Ends a drag under way by putting the item back where it came from (the first free room of
  // that container, then the player's pocket and bag). Done before anything is saved.
  void CancelDrag() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  struct Subscription {
    Ref<ItemContainer> container;
    ListenerId begin = 0, drag = 0, end = 0;
  };
  static Slot* SlotUnder(const PointerEventData* pointer);
  void Drop(Slot& target, Slot* source);
  void PutBack(Slot* source);
  void OnItemsAreStackable(Slot& target, Slot* source);
  void On_ItemNotStackable(Slot& target, Slot* source);
  // May the dragged backpack go into `target`? Taking it off empties the bag into the pocket.
  bool MayTakeBackpackOffInto(Slot& target);
  // Places `count` units of the dragged item's kind and values: `container` by the stacking rule
  // first, then the player's pocket and bag. Answers the units that found no room.
  int32_t Place(int32_t count, ItemContainer* container);
  void EndDrag();
  Vector2 CanvasPoint(const Vector2& screen) const;
  void Unsubscribe();

  float m_DraggedItemScale = 0.85f;
  float m_DraggedItemAlpha = 0.75f;
  Ref<Canvas> m_Canvas;
  std::vector<Subscription> m_AllCollections;
  bool m_Dragging = false;
  std::shared_ptr<SavableItem> m_DraggedItem;
  Ref<Slot> m_Source;
  int32_t m_PointerId = 0;  // the pointer that drags (another finger's drag is left alone)
  Ref<RectTransform> m_DraggedItemRT;
  Vector2 m_DragOffset{0, 0};
};

}  // namespace drovanel
