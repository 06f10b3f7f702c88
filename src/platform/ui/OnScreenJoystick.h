#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace drovanel {

class ComponentRegistry;
class RectTransform;
class VirtualJoystick;

// A thumb stick drawn on the screen for touch play. Its object needs a RectTransform and a picture
// that catches the pointer. While a finger (or the mouse) holds it, the named joystick of the
// input's touch controls follows the pointer's offset from the centre of the widget's rectangle:
// half the rectangle's smaller side, in screen pixels, is full deflection, and further out the
// stick stays at full deflection in that direction. Lifting the pointer, the pointer being
// cancelled, or the widget being switched off puts the stick back at rest.
//
// One pointer holds the stick at a time: a finger landing on it while it is held is ignored (and
// stays ignored until it is lifted and pressed again). An optional thumb (a child rectangle
// anchored at the widget's centre; by default the child named "Thumb") is moved to show the
// deflection.
//
// Scene fields: "joystickName" ("Move", "Look" ...), "thumb" (reference to a RectTransform).
class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  DROVANEL_COMPONENT_CLASS(OnScreenJoystick, Component)
 public:
  const std::string& JoystickName() const { return _joystickName; }
  // Lets go of the stick under the old name.
  void SetJoystickName(std::string name);
  RectTransform* Thumb() const;
  void SetThumb(RectTransform* thumb);

  bool IsHeld() const { return _held; }
  // The pointer holding the stick (see PointerEventData::pointerId); meaningful while held.
  int32_t HoldingPointer() const { return _pointerId; }
  // The deflection this widget last wrote, -1..1 on each axis (rest while not held).
  const Vector2& Deflection() const { return _deflection; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  VirtualJoystick* Stick();
  void Follow(const Vector2& screenPoint);
  void LetGo();
  void ShowThumb(const Vector2& deflection);

  std::string _joystickName = "Move";
  Ref<RectTransform> _thumb;
  Vector2 _deflection{0};
  bool _held = false;
  int32_t _pointerId = 0;
  bool _reportedUnknown = false;
};

}  // namespace drovanel
