/*
 * Turns mouse and finger input into widget notifications. An input call brings the layouts up to
 * date, stores the position and topmost hit in the pointer's state, updates the hover, and then
 * presses, drags or releases. That state carries a press from call to call: Press picks the
 * pressed and the draggable object, Drag can rule out the click, and Release ends the press and
 * remembers its object for double clicks. Objects are held through Ref and looked up again when
 * needed, because they can disappear between notifications. The selection is a single object
 * shared by all pointers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTree.h"

namespace drovanel {

namespace {
Ref<EventSystem> g_currentEventSystem;
// Two presses on the same object closer together than this count as a double click.
constexpr float DOUBLE_CLICK_SECONDS = 0.3f;

GameObject* Parent(GameObject* go) {
  Transform* p = go->GetTransform().Parent();
  return p ? &p->Object() : nullptr;
}
bool Holds(const std::vector<GameObject*>& list, const GameObject* go) {
  return std::find(list.begin(), list.end(), go) != list.end();
}
}  // namespace

namespace detail {
void ReportHandlerFailure(const Component& handler, const char* what) {
  Console::Write(Console::Level::Error, "A widget handler on \"" + handler.Name() + "\" failed: " + what);
}
}  // namespace detail

EventSystem* EventSystem::Current() {
  // A remembered system that is gone, inactive or disabled is passed over, and the search result
  // replaces it, even when that is null.
  if (EventSystem* es = g_currentEventSystem.Get(); es && es->IsActiveAndEnabled()) return es;
  World* world = World::Current();
  EventSystem* found = world ? world->FindObjectOfType<EventSystem>() : nullptr;
  g_currentEventSystem = found;
  return found;
}

void EventSystem::OnEnable() { g_currentEventSystem = this; }

void EventSystem::OnDisable() {
  // Another system may have taken this place since, and switching this one off must not clear
  // that.
  if (g_currentEventSystem.Get() == this) g_currentEventSystem = nullptr;
  // Nothing stays pressed or hovered across a switch-off.
  CancelAllPointers();
  // Comes after the cancelling, which needs the states to know what to release and leave.
  _pointers.clear();
}

void EventSystem::CancelAllPointers() {
  for (auto& [id, state] : _pointers) {
    // With the hit emptied first, Release finds nothing under the pointer: the pressed object gets
    // its pointer-up and a running drag its end, but there is no click and no drop.
    state.data.pointerCurrentRaycast = {};
    state.data.delta = Vector2(0, 0);
    Release(state);
    UpdateHover(state, nullptr);
  }
}

// A negative threshold becomes 0, at which any movement starts a drag.
void EventSystem::SetPixelDragThreshold(int32_t pixels) { _dragThreshold = std::max(0, pixels); }

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  BaseEventData data(this);
  SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& eventData) {
  // Select and deselect handlers run inside this method, so a nested call would change the
  // selection halfway through. It is refused and logged instead.
  if (_selecting) {
    Console::Write(Console::Level::Error, "A widget asked to be selected while the selection was already changing");
    return;
  }
  GameObject* previous = _selected.Get();
  // Selecting the same object again sends nothing. A selected object that no longer exists reads
  // as null here, so it gets no deselect.
  if (selected == previous) return;
  _selecting = true;
  ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(eventData); });
  // Changes between the two notifications: deselect handlers still find the old object selected,
  // select handlers the new one.
  _selected = selected;
  ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(eventData); });
  _selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPos) const {
  std::vector<RaycastResult> hits;
  int32_t depth = 0;
  ui_detail::VisitInDrawOrder(GetWorld(), [&](GameObject& go, const ui_detail::VisitState& state) {
    for (const Graphic* g : go.GetComponents<Graphic>()) {
      if (!g->Enabled()) continue;
      // Counted before the filters, so depth is the place among all enabled graphics visited, not
      // among the hits. If the second of three graphics is not a raycast target, the hits have
      // depths 2 and 0.
      const int32_t d = depth++;
      if (!g->RaycastTarget() || !state.blocksRaycasts) continue;
      if (state.clipped && !state.clip.Contains(screenPos)) continue;
      if (!ui_detail::Contains(state.node, screenPos)) continue;
      hits.push_back({Ref<GameObject>(&go), screenPos, d});
    }
  });
  // The visit goes from back to front, while callers expect the topmost hit first.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

RaycastResult EventSystem::Raycast(const Vector2& screenPos) const {
  auto hits = RaycastAll(screenPos);
  if (hits.empty()) return {Ref<GameObject>(), screenPos, -1};
  return hits.front();
}

GameObject* EventSystem::ObjectUnderPointer() const {
  const PointerEventData* d = PointerData(_lastPointerId);
  // Before the last used pointer has a state, the left mouse button stands in for it.
  if (!d) d = PointerData(MousePointerId(PointerButton::Left));
  return d ? d->pointerCurrentRaycast.gameObject.Get() : nullptr;
}

Vector2 EventSystem::PointerPosition() const {
  const PointerEventData* d = PointerData(_lastPointerId);
  if (!d) d = PointerData(MousePointerId(PointerButton::Left));
  return d ? d->position : Vector2(0, 0);
}

const PointerEventData* EventSystem::PointerData(int32_t pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : &it->second.data;
}

EventSystem::PointerState& EventSystem::State(int32_t pointerId, PointerButton button) {
  auto [it, fresh] = _pointers.try_emplace(pointerId);
  // Only a new state is initialised; an existing one keeps its press, hover and click history
  // between calls.
  if (fresh) {
    it->second.data = PointerEventData(this);
    it->second.data.pointerId = pointerId;
    it->second.data.button = button;
  }
  return it->second;
}

void EventSystem::UpdatePosition(PointerState& state, const Vector2& screenPos) {
  PointerEventData& d = state.data;
  // Must be taken before the position is overwritten, as it is the step from the previous one.
  d.delta = screenPos - d.position;
  d.position = screenPos;
  d.pointerCurrentRaycast = Raycast(screenPos);
}

void EventSystem::UpdateHover(PointerState& state, GameObject* newEnter) {
  PointerEventData& d = state.data;
  std::vector<GameObject*> oldChain;
  for (const auto& ref : d.hovered)
    if (GameObject* go = ref.Get()) oldChain.push_back(go);
  std::vector<GameObject*> newChain;
  // The pointer counts as inside the hit object and all its ancestors, listed from the deepest up.
  for (GameObject* go = newEnter; go; go = Parent(go)) newChain.push_back(go);
  // Nothing to do when the same object is still hit and no hovered object has vanished, which the
  // shorter oldChain would reveal. An empty new chain goes on, so that whatever is left of the old
  // one is exited.
  if (newEnter == d.pointerEnter.Get() && oldChain.size() == d.hovered.size() && !newChain.empty()) return;

  // Leave, from the deepest up, what the pointer is no longer inside; then enter, from the
  // deepest up, what it newly is.
  for (GameObject* go : oldChain)
    if (!Holds(newChain, go))
      ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  // Moving from one child of a panel to its sibling exits the first and enters the second; the
  // panel, being in both chains, is told nothing. Exit handlers still see the old pointerEnter,
  // enter handlers the new one.
  d.pointerEnter = newEnter;
  std::vector<Ref<GameObject>> hovered;
  for (GameObject* go : newChain) {
    if (!Holds(oldChain, go))
      ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    hovered.emplace_back(go);
  }
  d.hovered = std::move(hovered);
}

void EventSystem::Press(PointerState& state) {
  PointerEventData& d = state.data;
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  state.pressed = true;
  d.eligibleForClick = true;
  d.delta = Vector2(0, 0);
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;

  // Pressing anything but the selected widget clears the selection; a selectable widget that
  // takes the press selects itself.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != _selected.Get()) SetSelectedGameObject(nullptr, d);

  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that only handles clicks still has to be remembered as pressed, or Release could not
  // match the click to it.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

  const float now = GetWorld().GetClock().RealtimeSinceStartup();
  // The gap is measured from the previous press, not the first of the series. Presses on one
  // object at 10.0, 10.2 and 10.6 seconds count 1, 2 and then 1 again, since 0.4 is too long. Real
  // time is used, so the game's time scale does not matter.
  if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < DOUBLE_CLICK_SECONDS)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;

  d.pointerPress = pressed;
  d.rawPointerPress = over;
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  // Runs before any drag can start, so a handler can still clear useDragThreshold, which was reset
  // to true above.
  if (GameObject* drag = d.pointerDrag.Get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(PointerState& state) {
  PointerEventData& d = state.data;
  GameObject* drag = d.pointerDrag.Get();
  if (!state.pressed || !drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    const Vector2 moved = d.position - d.pressPosition;
    const float threshold = static_cast<float>(_dragThreshold);
    // Compares squared lengths, which avoids a square root. With a threshold of 10, a move of (6,
    // 8) gives 100 against 100 and starts the drag. The distance is counted from the press
    // position, so slow movement adds up.
    if (d.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // A press that turned into a drag is not a click.
    d.eligibleForClick = false;
  }
  // The pressed object lets go once another object takes the drag.
  if (GameObject* pressed = d.pointerPress.Get(); pressed && pressed != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.lastPress = d.pointerPress;
    // Cleared so that Release does not send this object a second pointer-up.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // Looked up again because the handlers called above may have destroyed the object.
  if ((drag = d.pointerDrag.Get())) ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& state) {
  PointerEventData& d = state.data;
  if (!state.pressed) return;
  // Cleared before any handler runs, so a nested release of the same pointer does nothing.
  state.pressed = false;
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  GameObject* pressed = d.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The press and the release may hit different children: down on a button's label and up on its
  // icon still clicks the button, as both lead to the same handler.
  if (pressed && d.eligibleForClick && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == pressed)
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  // Drop goes to whatever lies under the pointer and comes before the end of the drag, so the
  // dragged object hears of the end last.
  const bool wasDragging = d.dragging && d.pointerDrag;
  if (wasDragging) ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
  d.eligibleForClick = false;
  // When Drag has already taken the press away, lastPress was stored there and must not be
  // overwritten with null.
  if (d.pointerPress) d.lastPress = d.pointerPress;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (wasDragging)
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
}

void EventSystem::MoveMouse(const Vector2& screenPos) {
  // Hits are tested against widget rectangles, so pending layout changes have to be applied first.
  ui_detail::UpdateLayouts(GetWorld());
  _lastPointerId = MousePointerId(PointerButton::Left);
  // Every button has its own press and drag, so all three follow the mouse even when only one is
  // down.
  for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle})
    UpdatePosition(State(MousePointerId(b), b), screenPos);
  // The mouse has one place on the screen: the left button's state carries the hover.
  PointerState& left = State(MousePointerId(PointerButton::Left), PointerButton::Left);
  UpdateHover(left, left.data.pointerCurrentRaycast.gameObject.Get());
  for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle})
    Drag(State(MousePointerId(b), b));
}

void EventSystem::PointerDown(const Vector2& screenPos, PointerButton button) {
  // Moving first gives Press a current position and hit, and lets enter notifications arrive
  // before the pointer-down.
  MoveMouse(screenPos);
  PointerState& state = State(MousePointerId(button), button);
  if (state.pressed) return;  // already down: a repeated press is not a new one
  Press(state);
}

void EventSystem::PointerMove(const Vector2& screenPos) { MoveMouse(screenPos); }

void EventSystem::Apply(const PointerCall& call) {
  // Mouse calls carry the button in the id. Only 0 to 2 may be cast to PointerButton; a down or up
  // with another id is ignored, while a move does not look at it.
  const bool button = call.id >= 0 && call.id <= static_cast<int32_t>(PointerButton::Middle);
  switch (call.kind) {
    case PointerCall::Kind::Down:
      if (button) PointerDown(call.at, static_cast<PointerButton>(call.id));
      break;
    case PointerCall::Kind::Move:
      PointerMove(call.at);
      break;
    case PointerCall::Kind::Up:
      if (button) PointerUp(call.at, static_cast<PointerButton>(call.id));
      break;
    case PointerCall::Kind::TouchDown:
      TouchDown(call.id, call.at);
      break;
    case PointerCall::Kind::TouchMove:
      TouchMove(call.id, call.at);
      break;
    case PointerCall::Kind::TouchUp:
      TouchUp(call.id, call.at);
      break;
    case PointerCall::Kind::CancelAll:
      CancelAllPointers();
      break;
  }
}

void EventSystem::PointerUp(const Vector2& screenPos, PointerButton button) {
  MoveMouse(screenPos);
  Release(State(MousePointerId(button), button));
}

void EventSystem::TouchDown(int32_t fingerId, const Vector2& screenPos) {
  if (fingerId < 0) return;
  ui_detail::UpdateLayouts(GetWorld());
  _lastPointerId = fingerId;
  PointerState& state = State(fingerId, PointerButton::Left);
  if (state.pressed) return;
  // Set beforehand so that the delta comes out as 0; otherwise it would span the jump from where
  // this finger was last lifted.
  state.data.position = screenPos;
  UpdatePosition(state, screenPos);
  UpdateHover(state, state.data.pointerCurrentRaycast.gameObject.Get());
  Press(state);
}

EventSystem::PointerState* EventSystem::MoveFinger(int32_t fingerId, const Vector2& screenPos) {
  auto it = _pointers.find(fingerId);
  // A finger that is not down has no hover or drag to update, so a stray move or lift is ignored.
  if (fingerId < 0 || it == _pointers.end() || !it->second.pressed) return nullptr;
  ui_detail::UpdateLayouts(GetWorld());
  _lastPointerId = fingerId;
  PointerState& state = it->second;
  UpdatePosition(state, screenPos);
  UpdateHover(state, state.data.pointerCurrentRaycast.gameObject.Get());
  Drag(state);
  return &state;
}

void EventSystem::TouchMove(int32_t fingerId, const Vector2& screenPos) { MoveFinger(fingerId, screenPos); }

void EventSystem::TouchUp(int32_t fingerId, const Vector2& screenPos) {
  // The lift may come at a new place, so hover and drag are brought there before the release
  // decides on click or drop.
  PointerState* state = MoveFinger(fingerId, screenPos);
  if (!state) return;
  Release(*state);
  // A lifted finger is inside nothing any more.
  UpdateHover(*state, nullptr);
  // The emptied hit keeps ObjectUnderPointer from naming a widget after the lift. The state itself
  // stays, so a quick second tap with the same id can still count as a double click.
  state->data.pointerCurrentRaycast = {};
}

void EventSystem::Register(ComponentRegistry& registry) {
  registry.Register<EventSystem>("EventSystem").Setter("pixelDragThreshold", &EventSystem::SetPixelDragThreshold);
}

}  // namespace drovanel
