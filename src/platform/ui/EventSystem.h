#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventData.h"

namespace drovanel {

class ComponentRegistry;

// Turns pointer input into widget notifications. The windowed build feeds it the real mouse and
// touches; tests feed it synthetic ones. One per world, reached through Current().
//
// Hits are found over the raycast-target graphics of every canvas, topmost first (later canvases
// by sorting order, later siblings and deeper children on top), skipping inactive objects, disabled
// graphics, subtrees whose canvas groups do not block raycasts, and points clipped by a mask.
//
// A press tells the pointer-down handler of the hit (bubbling up), clears the selection unless the
// pressed widget is the selected one (a selectable widget then selects itself), and picks the drag
// handler. Once the pointer has moved the drag threshold from where it was pressed, the drag
// handler is told begin-drag, then drag on every move. A release tells pointer-up to the pressed
// object, click when it was released over the object that took the press and no drag began, drop to
// the object under the pointer when a drag was under way, and end-drag to the drag handler.
class EventSystem : public Component {
  DROVANEL_COMPONENT_CLASS(EventSystem, Component)
 public:
  // The enabled event system of the running world, null when there is none.
  static EventSystem* Current();

  int32_t PixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(int32_t pixels);

  // Selection: at most one selected object; changing it tells the old one deselect, then the new
  // one select. A change asked for while one is under way is refused (and logged).
  GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
  void SetSelectedGameObject(GameObject* selected);
  void SetSelectedGameObject(GameObject* selected, BaseEventData& eventData);
  bool AlreadySelecting() const { return _selecting; }

  // The mouse: one position, three buttons, each with its own press and drag.
  void PointerDown(const Vector2& screenPos, PointerButton button = PointerButton::Left);
  void PointerMove(const Vector2& screenPos);
  void PointerUp(const Vector2& screenPos, PointerButton button = PointerButton::Left);
  // Touches: every finger is a pointer of its own, inside what it touches only while down.
  void TouchDown(int32_t fingerId, const Vector2& screenPos);
  void TouchMove(int32_t fingerId, const Vector2& screenPos);
  void TouchUp(int32_t fingerId, const Vector2& screenPos);

  // Lets go of every pointer as if it had been lifted over nothing: pressed widgets hear pointer-up,
  // drags end (with nothing under the pointer, so no drop and no click), hovered widgets hear exit.
  // Done when the event system is switched off; the game does it before saving, so that nothing is
  // left in mid-drag.
  void CancelAllPointers();

  // One of the calls above as data, for recording what the window passed on and playing it back:
  // `id` is the mouse button (as PointerButton) or the finger.
  struct PointerCall {
    enum class Kind { Down = 0, Move = 1, Up = 2, TouchDown = 3, TouchMove = 4, TouchUp = 5, CancelAll = 6 };
    Kind kind = Kind::Move;
    int32_t id = 0;
    Vector2 at{0};
    bool operator==(const PointerCall&) const = default;
  };
  // Makes the call; a mouse button outside the three is ignored.
  void Apply(const PointerCall& call);

  // Every hit at a screen point, topmost first, and the topmost one.
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPos) const;
  RaycastResult Raycast(const Vector2& screenPos) const;
  // The object under the mouse (or under the last finger that moved), as of the last event.
  GameObject* ObjectUnderPointer() const;
  bool IsPointerOverGameObject() const { return ObjectUnderPointer() != nullptr; }
  // Where the mouse (or the last finger) was last seen.
  Vector2 PointerPosition() const;
  // The state of one pointer (-1, -2, -3: mouse buttons; 0 and up: fingers); null when unknown.
  const PointerEventData* PointerData(int32_t pointerId) const;
  static int32_t MousePointerId(PointerButton button) { return -1 - static_cast<int32_t>(button); }

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
  };
  PointerState& State(int32_t pointerId, PointerButton button);
  void MoveMouse(const Vector2& screenPos);
  // A finger that is down moves to `screenPos` (hover and drag follow); null for any other finger.
  PointerState* MoveFinger(int32_t fingerId, const Vector2& screenPos);
  void UpdatePosition(PointerState& state, const Vector2& screenPos);
  void UpdateHover(PointerState& state, GameObject* newEnter);
  void Press(PointerState& state);
  void Drag(PointerState& state);
  void Release(PointerState& state);

  std::map<int32_t, PointerState> _pointers;
  Ref<GameObject> _selected;
  bool _selecting = false;
  int32_t _dragThreshold = 10;
  int32_t _lastPointerId = -1;
};

}  // namespace drovanel
