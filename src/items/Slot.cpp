/*
 * Draws the item of one holder and turns pointer, selection and drag events into messages.
 * LinkWithHolder subscribes to the holder, and from then on each of its updates runs Refresh,
 * which redraws through ShowItem and then sends Refreshed. Input handlers send the slot's own
 * messages, and those for presses and drags also use the class-wide tooltip message, where a null
 * item means close. The holder is shared and its listener captures this slot, so the link has to
 * be cut before the slot dies or takes another holder.
 */
#include "items/Slot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/log/ClassLogger.h"
#include "items/DurabilityBar.h"
#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(SlotLog, "Slot", Color{1, 0, 1, 1}, LogLevel::Error);

}  // namespace

DROVANEL_COMPONENT(Slot);
void Slot::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Slot>("Slot");
  AddSelectableFields(type);
  type.Field("_selectedOverlay", &Slot::_selectedOverlay)
      .Field("_consumeText", &Slot::_consumeText)
      .Field("m_ItemIcon", &Slot::m_ItemIcon)
      .Field("m_StackDisplayer", &Slot::m_StackDisplayer)
      .Field("m_DurabilityBar", &Slot::m_DurabilityBar)
      .Field("m_CanSplit", &Slot::m_CanSplit)
      .Field("m_RequiredCategories", &Slot::m_RequiredCategories)
      .Field("m_RequiredProperties", &Slot::m_RequiredProperties)
      .Field("m_ConsumeFormat", &Slot::m_ConsumeFormat);
}

Slot::~Slot() { Unlink(); }

void Slot::Awake() {
  Selectable::Awake();
  _rectTransform = GetComponent<RectTransform>();
  if (!m_Parent) m_Parent = GetComponentInParent<ItemContainer>();
  // Nothing to show until a holder is linked.
  if (!m_ItemHolder) ShowItem(nullptr);
}

bool Slot::HasItem() const { return m_ItemHolder && m_ItemHolder->HasItem(); }

std::shared_ptr<SavableItem> Slot::CurrentItem() const { return m_ItemHolder ? m_ItemHolder->CurrentItem() : nullptr; }

Image* Slot::ItemIcon() const { return m_ItemIcon.Get(); }
Label* Slot::StackDisplayer() const { return m_StackDisplayer.Get(); }
drovanel::DurabilityBar* Slot::DurabilityBar() const { return m_DurabilityBar.Get(); }
Label* Slot::ConsumeText() const { return _consumeText.Get(); }

// An id of 0 stands for no listener, so a repeated call does nothing. The holder itself stays in
// m_ItemHolder.
void Slot::Unlink() {
  if (m_ItemHolder && m_HolderListener) m_ItemHolder->Updated.RemoveListener(m_HolderListener);
  m_HolderListener = 0;
}

void Slot::LinkWithHolder(std::shared_ptr<drovanel::ItemHolder> holder) {
  // Has to run before m_ItemHolder is replaced, because the listener id belongs to the old
  // holder's list.
  Unlink();
  m_ItemHolder = std::move(holder);
  if (!m_Parent) m_Parent = GetComponentInParent<ItemContainer>();
  if (!m_ItemHolder) {
    Refresh();
    return;
  }
  if (const ItemContainer* parent = m_Parent.Get()) m_ItemHolder->SetParentContainerName(parent->Name());
  m_ItemHolder->SetSlotId(m_Id);
  Refresh();
  // Added last, so the container name, the index and the first redraw are in place before an
  // update can call back into this slot.
  m_HolderListener = m_ItemHolder->Updated.AddListener([this](const drovanel::ItemHolder&) { Refresh(); });
}

void Slot::ShowItem(const SavableItem* item) {
  if (Image* icon = m_ItemIcon.Get()) {
    icon->SetEnabled(item != nullptr);
    if (item && item->ItemData()) icon->SetSprite(item->ItemData()->Icon());
  }
  if (Label* count = m_StackDisplayer.Get()) {
    // A stack of 5 shows "x5"; a single unit or no item hides the label and clears its text.
    const bool many = item && item->CurrentInStack() > 1;
    count->SetEnabled(many);
    count->SetText(many ? "x" + std::to_string(item->CurrentInStack()) : std::string());
  }
  if (drovanel::DurabilityBar* bar = m_DurabilityBar.Get()) {
    // An item that is not initialized yet counts as having no durability, which hides the bar.
    const auto durability = item && item->Initialized() ? item->FindPropertyValue("Durability") : nullptr;
    bar->SetActive(durability != nullptr);
    if (durability) bar->SetFillAmount(durability->Float().Ratio());
  }
}

void Slot::Refresh() {
  // The temporary shared pointer lives until the call ends, so the raw pointer stays valid while
  // ShowItem draws.
  ShowItem(CurrentItem().get());
  Refreshed.Send(Ref<Slot>(this));
}

// Properties are joined by "and", categories by "or": with categories Food and Tool and the
// property Durability, a Tool that has Durability passes and a Food without it fails. An item
// without data is refused even when both lists are empty.
bool Slot::Allows(const SavableItem& item, const std::vector<std::string>& requiredCategories,
                  const std::vector<std::string>& requiredProperties) {
  if (!item.ItemData()) return false;
  for (const std::string& property : requiredProperties)
    if (!item.ItemData()->HasProperty(property)) return false;
  if (requiredCategories.empty()) return true;
  return std::find(requiredCategories.begin(), requiredCategories.end(), item.ItemData()->Category()) !=
         requiredCategories.end();
}

bool Slot::AllowsItem(const SavableItem& item) const {
  // The container is asked by index, so m_Id has to be this slot's place in it; without a
  // container only the slot's own lists decide.
  if (const ItemContainer* parent = m_Parent.Get(); parent && !parent->SlotAccepts(static_cast<size_t>(m_Id), item))
    return false;
  return Allows(item, m_RequiredCategories, m_RequiredProperties);
}

// Handles only the message and the leftover item; the consumed unit is not taken off the stack
// here.
void Slot::Consume() {
  // This copy keeps the item alive to the end, even if adding the leftover changes what the holder
  // contains.
  const std::shared_ptr<SavableItem> item = CurrentItem();
  if (!item || !item->ItemData()) return;
  if (Label* text = _consumeText.Get()) {
    const std::string name = GetName(item->ItemData()->Name());
    const LogArg args[] = {LogArg(name)};
    // The bare name is shown when the format can't be applied.
    text->SetText(Console::TryFormat(Localize(m_ConsumeFormat), args).value_or(name));
    text->Object().SetActive(true);
    text->SetEnabled(true);
  }
  const auto result = item->FindPropertyValue("ConsumeResult");
  if (!result || result->String().empty()) return;
  IPlayerInventory* inventory = FindService<IPlayerInventory>();
  int32_t added = 0;
  if (inventory) inventory->AddItem(result->String(), 1, added);
  if (added < 1) SlotLog().ErrF("No room for the {0} left over from {1}", result->String(), item->Name());
}

void Slot::Higlight(bool state) {
  if (Image* overlay = _selectedOverlay.Get()) {
    overlay->Object().SetActive(state);
    overlay->SetEnabled(state);
  }
}

bool Slot::IsHighlighted() const {
  const Image* overlay = _selectedOverlay.Get();
  return overlay && overlay->Object().ActiveSelf() && overlay->Enabled();
}

void Slot::SetScale(const Vector3& scale, float duration) {
  // Two running routines would both write the scale each frame.
  if (m_ScaleRoutine) StopRoutine(m_ScaleRoutine);
  m_ScaleRoutine = {};
  // With no routine to run on an inactive or disabled slot, the target is set at once and the
  // duration is ignored.
  if (!IsActiveAndEnabled()) {
    GetTransform().SetLocalScale(scale);
    return;
  }
  m_ScaleRoutine = StartRoutine(C_Scale(scale, duration));
}

// The target is taken by value because SetScale's reference may be gone once the routine has
// suspended. Going from (1, 1, 1) to (1.5, 1, 1) in 0.25 s gives a speed of 2 per second, so a
// frame of 0.05 s moves the scale by 0.1.
Routine Slot::C_Scale(Vector3 target, float duration) {
  Transform& transform = GetTransform();
  const Vector3 start = transform.LocalScale();
  const float distance = glm::length(target - start);
  const float speed = duration > 0 ? distance / duration : 0;
  float elapsed = 0;
  while (duration > 0 && elapsed < duration) {
    co_await NextFrame();
    const float dt = GetWorld().GetClock().DeltaTime();
    elapsed += dt;
    const Vector3 current = transform.LocalScale();
    const Vector3 toTarget = target - current;
    const float left = glm::length(toTarget);
    const float step = speed * dt;
    // Snapping to the target when the rest fits into one step prevents overshooting and a division
    // by zero.
    transform.SetLocalScale(left <= step || left == 0 ? target : current + toTarget * (step / left));
  }
  // Also does the whole job when the duration is 0 or below and the loop is skipped.
  transform.SetLocalScale(target);
}

// The slot keeps no pointer to the copy, so removing it is up to the caller.
RectTransform* Slot::GetDragTemplate(const SavableItem& forItem, float alpha) {
  RectTransform* own = _rectTransform.Get();
  if (!own) own = GetComponent<RectTransform>();
  Canvas* canvas = own ? own->GetCanvas() : nullptr;
  if (canvas) canvas = canvas->RootCanvas();
  if (!own || !canvas) return nullptr;
  GameObject* copy =
      m_TemplateName.empty() ? nullptr : GetWorld().Scenes().Instantiate(m_TemplateName, &canvas->Object());
  // Without a usable template a plain image stands in, and it gets only the item's icon further
  // down.
  if (!copy) {
    copy = &GetWorld().CreateObject(Object().Name() + " (dragged)", &canvas->Object());
    copy->AddComponent<RectTransform>();
    copy->AddComponent<Image>().SetRaycastTarget(false);
  }
  copy->SetName(Object().Name() + " (dragged)");
  if (Transform* frame = copy->GetTransform().Find("Frame")) {
    frame->Object().SetActive(false);
    frame->Object().Destroy();
  }
  RectTransform& rect = RectTransform::Ensure(*copy);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot(own->Pivot());
  rect.SetSizeDelta(own->Size());
  copy->GetTransform().SetLocalScale(GetTransform().LossyScale());
  // Placed after pivot, size and scale are set, since it is the pivot that is put on the slot's
  // own screen position.
  rect.SetPivotScreenPosition(own->PivotScreenPosition());
  CanvasGroup& group =
      copy->GetComponent<CanvasGroup>() ? *copy->GetComponent<CanvasGroup>() : copy->AddComponent<CanvasGroup>();
  group.SetAlpha(alpha);
  group.SetInteractable(false);
  // Lets the pointer hit what lies under the copy; OnEndDrag relies on that raycast.
  group.SetBlocksRaycasts(false);
  if (Slot* look = copy->GetComponent<Slot>()) {
    look->SetTransition(Transition::None);
    // ShowItem is called directly because the copy has no holder, and Refresh would draw it empty.
    look->ShowItem(&forItem);
    look->SetEnabled(false);
  } else if (Image* icon = copy->GetComponent<Image>(); icon && forItem.ItemData()) {
    icon->SetSprite(forItem.ItemData()->Icon());
  }
  UpdateDragTemplateView(rect);
  return &rect;
}

SlotPointerEvent Slot::Event(const BaseEventData& eventData) {
  // The cast gives null for an event that is not a pointer event, so listeners to selection
  // messages must expect no pointer data.
  return SlotPointerEvent{dynamic_cast<const PointerEventData*>(&eventData), Ref<Slot>(this)};
}

void Slot::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  PointerDown.Send(Event(eventData));
  // On an empty slot the item is null, which makes the press a close message.
  OnPointerDownAction.Send(TooltipEvent{_rectTransform, &eventData, CurrentItem()});
}

void Slot::OnPointerUp(PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  PointerUp.Send(Event(eventData));
  OnPointerDownAction.Send(TooltipEvent{_rectTransform, &eventData, nullptr});
}

void Slot::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  E_Select.Send(Event(eventData));
}

void Slot::OnDeselect(BaseEventData& eventData) {
  // Sent before the base handler, the reverse of OnSelect, so listeners run before Selectable
  // handles the change.
  E_Deselect.Send(Event(eventData));
  Selectable::OnDeselect(eventData);
}

void Slot::OnBeginDrag(PointerEventData& eventData) {
  BeginDrag.Send(Event(eventData));
  _dragStartPos = eventData.position;
  _dragDeltaPassed = false;
}

void Slot::OnDrag(PointerEventData& eventData) {
  Drag.Send(Event(eventData));
  if (_dragDeltaPassed) return;
  const RectTransform* rect = _rectTransform.Get();
  const float width = rect ? rect->ScreenRect().width : 0;
  // A slot 80 pixels wide closes the tooltip once the pointer is more than 20 pixels from the
  // start, and only once per drag.
  if (glm::length(eventData.position - _dragStartPos) > width / 4) {
    _dragDeltaPassed = true;
    OnPointerDownAction.Send(TooltipEvent{_rectTransform, &eventData, nullptr});
  }
}

void Slot::OnEndDrag(PointerEventData& eventData) {
  EndDrag.Send(Event(eventData));
  if (const GameObject* over = eventData.pointerCurrentRaycast.gameObject.Get(); over && over != &Object()) {
    // The selection is cleared only when no other selection change is in progress, to avoid
    // nesting one in another.
    if (EventSystem* events = eventData.eventSystem; events && !events->AlreadySelecting())
      events->SetSelectedGameObject(nullptr, eventData);
    RefreshState();
  }
  // A drag too short for OnDrag to close the tooltip closes it here.
  if (!_dragDeltaPassed) OnPointerDownAction.Send(TooltipEvent{_rectTransform, &eventData, nullptr});
}

}  // namespace drovanel
