/*
 * Carries an item from one slot to another: the begin event takes it out of its holder, drag
 * events move its look-alike, and the end event settles it by the slot under the pointer. Drop
 * chooses between placing, merging, swapping and returning, while PutBack and Place find room for
 * whatever could not go to the target. These steps share m_DraggedItem, m_Source and m_PointerId,
 * which have a meaning only while m_Dragging is set. EndDrag clears the drag, so it has to run
 * after the item has been handed over.
 */
#include "screens/ItemDragHandler.h"

#include <algorithm>

#include "core/ContainerNames.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "items/GUIController.h"
#include "platform/scene/ComponentCatalog.h"
#include "screens/InventoryUIController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(ItemDragHandlerLog, "ItemDragHandler");

// A slot without a parent container counts as lying in none, so the backpack rules treat it as
// outside both the bag and BAG_TOOL.
bool InContainer(const Slot& slot, std::string_view name) {
  const ItemContainer* parent = slot.Parent();
  return parent && parent->Name() == name;
}

}  // namespace

DROVANEL_COMPONENT(ItemDragHandler);
void ItemDragHandler::Register(ComponentRegistry& registry) {
  registry.Register<ItemDragHandler>("ItemDragHandler")
      .Field("m_DraggedItemScale", &ItemDragHandler::m_DraggedItemScale)
      .Field("m_DraggedItemAlpha", &ItemDragHandler::m_DraggedItemAlpha)
      .Field("m_Canvas", &ItemDragHandler::m_Canvas);
}

ItemDragHandler* ItemDragHandler::Instance() { return FindService<ItemDragHandler>(); }

RectTransform* ItemDragHandler::DraggedItemRect() const { return m_DraggedItemRT.Get(); }
Slot* ItemDragHandler::Source() const { return m_Source.Get(); }

void ItemDragHandler::Awake() {
  if (ItemDragHandler* existing = FindService<ItemDragHandler>(); existing && existing != this) {
    ItemDragHandlerLog().Err("A second drag handler was created; it removes itself");
    Destroy();
    return;
  }
  // Registered under the interface too, so that code such as the name tooltip can ask IsDragging()
  // without knowing this class.
  ProvideService<ItemDragHandler>(*this);
  ProvideService<IItemDrag>(*this);
}

void ItemDragHandler::Start() {
  // Only the registered handler subscribes; with two of them listening, each drag event would be
  // handled twice.
  if (FindService<ItemDragHandler>() != this) return;
  GUIController* gui = GUIController::Find();
  // A canvas set on the component wins, then the one around the GUI, then whichever the world
  // finds.
  if (!m_Canvas) {
    Canvas* canvas = gui ? gui->Object().GetComponentInParent<Canvas>() : nullptr;
    if (!canvas) canvas = GetWorld().FindObjectOfType<Canvas>();
    m_Canvas = canvas;
  }
  if (!gui) return;
  for (const Ref<ItemContainer>& ref : gui->Containers()) {
    ItemContainer* container = ref.Get();
    if (!container) continue;
    Subscription s;
    // The container is kept beside its three listener ids because Unsubscribe needs both, and it
    // skips a container that is gone by then.
    s.container = container;
    s.begin = container->Slot_BeginDrag.AddListener([this](const SlotPointerEvent& e) { OnBeginDrag(e); });
    s.drag = container->Slot_Drag.AddListener([this](const SlotPointerEvent& e) { OnDrag(e); });
    s.end = container->Slot_EndDrag.AddListener([this](const SlotPointerEvent& e) { OnEndDrag(e); });
    m_AllCollections.push_back(s);
  }
}

// The dragged item sits in no holder, so switching the handler off must give it back. The later
// call from OnDestroy then does nothing, as m_Dragging is already false.
void ItemDragHandler::OnDisable() { CancelDrag(); }

void ItemDragHandler::OnDestroy() {
  CancelDrag();
  Unsubscribe();
  GetWorld().Services().Withdraw<ItemDragHandler>(this);
}

void ItemDragHandler::OnApplicationPause(bool paused) {
  if (paused) CancelDrag();
}

void ItemDragHandler::OnApplicationQuit() { CancelDrag(); }

void ItemDragHandler::Unsubscribe() {
  for (const Subscription& s : m_AllCollections) {
    ItemContainer* container = s.container.Get();
    if (!container) continue;
    container->Slot_BeginDrag.RemoveListener(s.begin);
    container->Slot_Drag.RemoveListener(s.drag);
    container->Slot_EndDrag.RemoveListener(s.end);
  }
  m_AllCollections.clear();
}

// Without a canvas the screen point is used as it is; OnDrag skips the conversion back in the same
// case, so the units stay consistent.
Vector2 ItemDragHandler::CanvasPoint(const Vector2& screen) const {
  const Canvas* canvas = m_Canvas.Get();
  return canvas ? canvas->ScreenToCanvasPoint(screen) : screen;
}

void ItemDragHandler::OnBeginDrag(const SlotPointerEvent& e) {
  Slot* slot = e.Slot.Get();
  // One drag at a time: a second finger's begin is ignored until the first drag has ended.
  if (m_Dragging || !slot || !slot->HasItem()) return;
  // This shared pointer keeps the item alive once its holder is emptied below.
  const std::shared_ptr<SavableItem> item = slot->CurrentItem();
  RectTransform* look = slot->GetDragTemplate(*item, m_DraggedItemAlpha);
  m_Dragging = true;
  m_DraggedItem = item;
  m_Source = slot;
  m_PointerId = e.Pointer ? e.Pointer->pointerId : 0;
  // The item is in nobody's hands until the drag ends.
  slot->ItemHolder()->SetItem(nullptr);
  m_DraggedItemRT = look;
  // Without a look there is nothing to move, but the drag stays under way and OnEndDrag still
  // settles the item.
  if (!look) return;
  if (Canvas* canvas = m_Canvas.Get()) look->SetParent(&canvas->Object(), true);
  look->GetTransform().SetLocalScale(Vector3(m_DraggedItemScale));
  const RectTransform* slotRect = slot->GetComponent<RectTransform>();
  const Vector2 slotPoint = slotRect ? slotRect->PivotScreenPosition() : look->PivotScreenPosition();
  const Vector2 pointer = e.Pointer ? e.Pointer->position : slotPoint;
  // Keeps the look at the same distance from the pointer instead of jumping to it. With canvas and
  // screen units equal, a slot pivot at (100, 100) grabbed at (110, 95) gives (-10, 5); moving the
  // pointer to (200, 95) then puts the look at (190, 100).
  m_DragOffset = CanvasPoint(slotPoint) - CanvasPoint(pointer);
}

void ItemDragHandler::OnDrag(const SlotPointerEvent& e) {
  RectTransform* look = m_DraggedItemRT.Get();
  if (!m_Dragging || !look || !e.Pointer || e.Pointer->pointerId != m_PointerId) return;
  const Canvas* canvas = m_Canvas.Get();
  const Vector2 canvasPoint = CanvasPoint(e.Pointer->position) + m_DragOffset;
  look->SetPivotScreenPosition(canvas ? canvas->CanvasToScreenPoint(canvasPoint) : canvasPoint);
}

// The ray may hit a child of the slot, so the parents are searched as well. A disabled slot counts
// as no slot, which makes OnEndDrag put the item back.
Slot* ItemDragHandler::SlotUnder(const PointerEventData* pointer) {
  GameObject* over = pointer ? pointer->pointerCurrentRaycast.gameObject.Get() : nullptr;
  Slot* slot = over ? over->GetComponentInParent<Slot>() : nullptr;
  return slot && slot->IsActiveAndEnabled() ? slot : nullptr;
}

void ItemDragHandler::OnEndDrag(const SlotPointerEvent& e) {
  if (!m_Dragging || e.Slot.Id() != m_Source.Id()) return;
  // An event without a pointer passes this check, but SlotUnder then finds no target and the item
  // returns to its source.
  if (e.Pointer && e.Pointer->pointerId != m_PointerId) return;
  Slot* source = m_Source.Get();
  Slot* target = SlotUnder(e.Pointer);
  if (!target) {
    PutBack(source);
  } else {
    Drop(*target, source);
    // Sent after Drop, so listeners see both slots as they ended up, including when Drop put the
    // item back.
    target->SlotUnderDragged.Send(Ref<Slot>(target));
    if (source) {
      source->SlotUnderDragged.Send(Ref<Slot>(source));
      source->Refresh();
    }
  }
  EndDrag();
}

void ItemDragHandler::CancelDrag() {
  if (!m_Dragging) return;
  PutBack(m_Source.Get());
  EndDrag();
}

void ItemDragHandler::EndDrag() {
  if (RectTransform* look = m_DraggedItemRT.Get()) {
    look->Object().SetActive(false);
    look->Object().Destroy();
  }
  m_DraggedItemRT.Reset();
  m_DraggedItem.reset();
  m_Source.Reset();
  m_Dragging = false;
}

// The order of the cases matters: the item's own slot or a refusing target returns it first, then
// an empty target takes it, and only a filled one leads to a merge or a swap.
void ItemDragHandler::Drop(Slot& target, Slot* source) {
  const SavableItem& item = *m_DraggedItem;
  if (&target == source || !target.AllowsItem(item)) {
    PutBack(source);
    return;
  }
  if (!target.HasItem()) {
    if (!target.ItemHolder()) {
      ItemDragHandlerLog().Err("You tried to drop an item over a Slot which is not linked with any holder.");
      PutBack(source);
    } else if (item.Name() == "Backpack" && !InContainer(target, ContainerNames::BAG_TOOL)) {
      if (MayTakeBackpackOffInto(target))
        target.ItemHolder()->SetItem(m_DraggedItem);
      else
        PutBack(source);
    } else {
      OnItemsAreStackable(target, source);
    }
    return;
  }
  const SavableItem& there = *target.CurrentItem();
  // An item without data counts as unstackable. With a stack size of 20, a target holding 15 of
  // the same item merges, while one holding 20 goes to the swap.
  const int32_t stackSize = item.ItemData() ? item.ItemData()->StackSize() : 1;
  if (there.Id() == item.Id() && stackSize > 1 && there.CurrentInStack() < stackSize)
    OnItemsAreStackable(target, source);
  else
    On_ItemNotStackable(target, source);
}

// The inventory call acts as well as answers, so callers first make the checks that could refuse
// the drop on other grounds. Without an inventory screen the answer is no.
bool ItemDragHandler::MayTakeBackpackOffInto(Slot& target) {
  // The bag goes away with the backpack: the backpack can't be put into it.
  if (InContainer(target, ContainerNames::BAG)) return false;
  InventoryUIController* inventory = InventoryUIController::I();
  return inventory && inventory->TryRepopulateBagEquipment(target.ItemHolder().get());
}

// An empty source gets the very same item object back. If the source is gone or was filled
// meanwhile, Place builds new stacks from the item's data instead, going straight to the player's
// inventory when there is no source container.
void ItemDragHandler::PutBack(Slot* source) {
  if (source && source->ItemHolder() && !source->HasItem()) {
    source->ItemHolder()->SetItem(m_DraggedItem);
    return;
  }
  Place(m_DraggedItem->CurrentInStack(), source ? source->Parent() : nullptr);
}

int32_t ItemDragHandler::Place(int32_t count, ItemContainer* container) {
  const SavableItem& item = *m_DraggedItem;
  const ItemData* data = item.ItemData();
  if (!data || count <= 0) return 0;
  int32_t remaining = count;
  if (container) {
    int32_t added = 0;
    container->TryAddItem(*data, remaining, added, &item.CurrentPropertyValues());
    remaining -= added;
  }
  if (remaining > 0)
    if (InventoryUIController* inventory = InventoryUIController::I()) {
      // AddItem leaves the units that did not fit in this temporary stack. With 10 units, a
      // container that takes 6 leaves 4 here; if the inventory takes 3, one remains to be logged
      // and returned.
      SavableItem rest(*data, remaining, &item.CurrentPropertyValues());
      if (inventory->AddItem(rest))
        remaining = 0;
      else
        remaining = rest.CurrentInStack();
    }
  if (remaining > 0)
    ItemDragHandlerLog().ErrF("No room anywhere for {0} x {1} let go of in a drag; they are lost", remaining,
                              item.Name());
  return remaining;
}

void ItemDragHandler::OnItemsAreStackable(Slot& target, Slot* source) {
  const SavableItem& item = *m_DraggedItem;
  const ItemData* data = item.ItemData();
  if (!data) {
    PutBack(source);
    return;
  }
  const int32_t count = item.CurrentInStack();
  int32_t n = count;
  // Limits only what is offered: 10 units dropped on an empty slot restricted to 1 offer 1, and 9
  // are left over.
  if (target.IsSlotRestriction()) n = std::min(target.RestrictionMaxAmount(), n);
  int32_t added = 0;
  target.ItemHolder()->TryAddItem(*data, n, added, &item.CurrentPropertyValues());
  // Counted from the whole stack rather than from n, so units held back by the restriction are
  // returned too.
  const int32_t rest = count - added;
  if (rest <= 0) return;
  // The leftover goes to the source while that is still empty; otherwise Place starts with the
  // target's container, not the source's.
  if (source && source->ItemHolder() && !source->HasItem())
    source->ItemHolder()->TryAddItem(*data, rest, &item.CurrentPropertyValues());
  else
    Place(rest, target.Parent());
}

void ItemDragHandler::On_ItemNotStackable(Slot& target, Slot* source) {
  // Held here because SetItem below replaces it in the target before it is handed to the source.
  const std::shared_ptr<SavableItem> there = target.CurrentItem();
  // Drop has checked that the target accepts the dragged item; a swap also needs a source that
  // accepts the target's item.
  if (!source || !source->AllowsItem(*there)) {
    PutBack(source);
    return;
  }
  if (m_DraggedItem->Name() == "Backpack" && !InContainer(target, ContainerNames::BAG_TOOL) &&
      !MayTakeBackpackOffInto(target)) {
    PutBack(source);
    return;
  }
  if (source->ItemHolder() && !source->HasItem()) {
    target.ItemHolder()->SetItem(m_DraggedItem);
    source->ItemHolder()->SetItem(there);
    return;
  }
  // The source was filled during the drag, so no swap takes place: the target keeps its item and
  // only the dragged one is placed.
  Place(m_DraggedItem->CurrentInStack(), source->Parent());
}

}  // namespace drovanel
