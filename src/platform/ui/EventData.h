#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class EventSystem;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// What a pointer hit: the object of the topmost raycast-target graphic under the point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vector2 screenPosition{0, 0};
  // Place in draw order among everything drawn (higher is on top); -1 when nothing was hit.
  int32_t depth = -1;

  bool IsValid() const { return static_cast<bool>(gameObject); }
};

// What every widget notification carries.
struct BaseEventData {
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;
  BaseEventData(const BaseEventData&) = default;
  BaseEventData& operator=(const BaseEventData&) = default;

  EventSystem* eventSystem = nullptr;
  // Set by a handler that has dealt with the notification.
  bool used = false;
  void Use() { used = true; }
};

// One pointer (a mouse button or a finger) as the event system tracks it. Positions are screen
// pixels from the bottom-left corner.
struct PointerEventData : BaseEventData {
  using BaseEventData::BaseEventData;

  // -1, -2, -3: the left, right and middle mouse buttons; 0 and up: fingers.
  int32_t pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position{0, 0};
  // Movement since the previous pointer event.
  Vector2 delta{0, 0};
  // Where the current press began.
  Vector2 pressPosition{0, 0};

  // What is under the pointer now, and what was under it when the press began.
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object that took the pointer-enter notification (the topmost hit), and every object of its
  // chain that the pointer is inside.
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The object handling the current press (its pointer-down or, without one, its click handler),
  // the object hit at the press, and the one pressed before.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;
  // The object that takes the drag notifications of this press.
  Ref<GameObject> pointerDrag;

  // Clicks in a row on the same object (a double click is 2).
  int32_t clickCount = 0;
  float clickTime = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  // Cleared by a handler of the potential-drag notification that wants drags to begin at once.
  bool useDragThreshold = true;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace drovanel
