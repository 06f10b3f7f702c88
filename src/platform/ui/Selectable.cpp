/*
 * Derives one visual state from the pointer and selection flags and shows it as a tint on the
 * target graphic. Event handlers change a flag and then call RefreshState, which passes the result
 * of CurrentSelectionState to the virtual DoStateTransition. Selecting goes through the event
 * system: the code here only asks for it, and _hasSelection follows in OnSelect and OnDeselect.
 */
#include "platform/ui/Selectable.h"

#include "platform/log/Console.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace drovanel {

void Selectable::SetInteractable(bool interactable) {
  if (_interactable == interactable) return;
  _interactable = interactable;
  // A widget switched off while selected gives the selection up.
  if (!interactable) {
    // While a selection change is already running no second one is started from inside it; the
    // selection is then left as it is.
    if (EventSystem* es = EventSystem::Current();
        es && es->CurrentSelectedGameObject() == &Object() && !es->AlreadySelecting())
      es->SetSelectedGameObject(nullptr);
  }
  // Needed for a widget that was not selected too, since no selection event would repaint it.
  RefreshState();
}

// Worked out anew on each call. A canvas group that changes above therefore counts at once here,
// but the tint follows only at the next RefreshState.
bool Selectable::IsInteractable() const {
  return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

Graphic* Selectable::TargetGraphic() const { return _targetGraphic.Get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // White multiplies to no change, so the graphic being let go shows its own colour again instead
  // of keeping the last state's tint.
  if (Graphic* old = _targetGraphic.Get(); old && old != graphic) old->SetTint({1, 1, 1, 1});
  _targetGraphic = graphic;
  RefreshState();
}

void Selectable::SetTransition(Transition t) {
  if (t != Transition::None && t != Transition::ColorTint) {
    Console::Write(Console::Level::Warning,
                   "Selectable on \"" + Name() + "\": unknown transition, keeping the current one");
    return;
  }
  _transition = t;
  // DoStateTransition does nothing for None, so the last tint has to be cleared here.
  if (t == Transition::None)
    if (Graphic* g = _targetGraphic.Get()) g->SetTint({1, 1, 1, 1});
  RefreshState();
}

void Selectable::SetColors(const ColorBlock& colors) {
  _colors = colors;
  RefreshState();
}

// The order of the tests is the priority. A selected widget held down with the pointer inside is
// Pressed, after the release Selected, and Highlighted only once the selection has gone elsewhere.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown) return SelectionState::Pressed;
  if (_hasSelection) return SelectionState::Selected;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::Current();
  if (!es || es->AlreadySelecting()) return;
  es->SetSelectedGameObject(&Object());
}

void Selectable::RefreshState() { DoStateTransition(CurrentSelectionState()); }

void Selectable::DoStateTransition(SelectionState state) {
  if (_transition != Transition::ColorTint) return;
  Graphic* g = _targetGraphic.Get();
  if (!g) return;
  switch (state) {
    case SelectionState::Normal:
      g->SetTint(_colors.normal);
      break;
    case SelectionState::Highlighted:
      g->SetTint(_colors.highlighted);
      break;
    case SelectionState::Pressed:
      g->SetTint(_colors.pressed);
      break;
    case SelectionState::Selected:
      g->SetTint(_colors.selected);
      break;
    case SelectionState::Disabled:
      g->SetTint(_colors.disabled);
      break;
  }
}

void Selectable::Awake() {
  // Without a target graphic set, a picture on the same object shows the state.
  if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(); }

// Clears the flags so that a widget enabled again does not start with an old press or hover.
// Disabled is passed directly, so the tint does not depend on what IsActiveAndEnabled answers
// during this call.
void Selectable::OnDisable() {
  _pointerInside = false;
  _pointerDown = false;
  _hasSelection = false;
  DoStateTransition(SelectionState::Disabled);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* es = eventData.eventSystem; es && !es->AlreadySelecting())
      es->SetSelectedGameObject(&Object(), eventData);
  }
  // Recorded even when not interactable: the state stays Disabled, but a widget switched on while
  // the button is held shows Pressed.
  _pointerDown = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // Not tied to being interactable, so a widget switched off during a press still loses the flag.
  _pointerDown = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
  RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
  _hasSelection = true;
  RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
  _hasSelection = false;
  RefreshState();
}

}  // namespace drovanel
