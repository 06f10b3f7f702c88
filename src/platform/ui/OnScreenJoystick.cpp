/*
 * Drives a named virtual joystick from one pointer and moves a thumb to match. A press takes hold
 * and records the pointer, drag events from that pointer go to Follow, and its lift, the end of
 * its drag, disabling or renaming go to LetGo. Both paths store the deflection, which ShowThumb
 * turns into a position. The stick is looked up by name at each use rather than kept.
 */
#include "platform/ui/OnScreenJoystick.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

void OnScreenJoystick::SetJoystickName(std::string name) {
  if (name == _joystickName) return;
  // Released before the rename, since Stick looks up the current name and the old joystick would
  // otherwise stay deflected.
  LetGo();
  _joystickName = std::move(name);
  _reportedUnknown = false;
}

RectTransform* OnScreenJoystick::Thumb() const { return _thumb.Get(); }

void OnScreenJoystick::SetThumb(RectTransform* thumb) {
  // The thumb being replaced goes back to rest, as nothing will move it from now on.
  if (RectTransform* old = _thumb.Get(); old && old != thumb) old->SetAnchoredPosition({0, 0});
  _thumb = thumb;
  // A thumb set in the middle of a drag takes up the current deflection at once.
  ShowThumb(_deflection);
}

void OnScreenJoystick::Awake() {
  // A thumb set before waking wins over the child named "Thumb".
  if (_thumb) return;
  if (Transform* child = GetTransform().Find("Thumb")) _thumb = child->Object().GetComponent<RectTransform>();
}

void OnScreenJoystick::OnDisable() { LetGo(); }

// Returns null when the input has no joystick of this name, and warns once per name; callers must
// check the result.
VirtualJoystick* OnScreenJoystick::Stick() {
  VirtualJoystick* stick = InputSystem::Of(GetWorld()).Touch().Joystick(_joystickName);
  if (!stick && !_reportedUnknown) {
    _reportedUnknown = true;
    Console::Write(Console::Level::Warning, "OnScreenJoystick on \"" + Name() + "\": the input declares no joystick \"" +
                                                _joystickName + "\"; the widget moves nothing");
  }
  return stick;
}

void OnScreenJoystick::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || _held) return;
  _held = true;
  _pointerId = eventData.pointerId;
  // The press itself deflects the stick: landing off the centre counts before any movement.
  Follow(eventData.position);
}

void OnScreenJoystick::OnInitializePotentialDrag(PointerEventData& eventData) {
  // The stick follows the finger from the first pixel it moves.
  eventData.useDragThreshold = false;
}

void OnScreenJoystick::OnBeginDrag(PointerEventData& eventData) {
  if (_held && eventData.pointerId == _pointerId) Follow(eventData.position);
}

void OnScreenJoystick::OnDrag(PointerEventData& eventData) {
  if (_held && eventData.pointerId == _pointerId) Follow(eventData.position);
}

void OnScreenJoystick::OnPointerUp(PointerEventData& eventData) {
  // A lift after a drag may come with an end of drag as well; whichever is handled first clears
  // _held, and the other does nothing.
  if (_held && eventData.pointerId == _pointerId) LetGo();
}

void OnScreenJoystick::OnEndDrag(PointerEventData& eventData) {
  if (_held && eventData.pointerId == _pointerId) LetGo();
}

void OnScreenJoystick::Follow(const Vector2& screenPoint) {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Rect onScreen = rect->ScreenRect();
  // Taken from the rectangle on screen because the pointer is in screen pixels too: 200 by 120
  // pixels gives a radius of 60.
  const float radius = 0.5f * std::min(onScreen.width, onScreen.height);
  VirtualJoystick scratch;  // stands in for an undeclared stick, so the thumb still shows the drag
  VirtualJoystick* stick = Stick();
  if (!stick) stick = &scratch;
  stick->SetFromDrag(onScreen.Center(), screenPoint, radius);
  // Read back from the stick rather than worked out here, so the thumb shows just what the input
  // received.
  _deflection = stick->Value();
  ShowThumb(_deflection);
}

void OnScreenJoystick::LetGo() {
  // Without a hold nothing is written, so disabling an idle widget does not release a stick that
  // something else moves.
  if (!_held) return;
  _held = false;
  _deflection = Vector2(0);
  // The widget's own state is reset even when the joystick is not declared.
  if (VirtualJoystick* stick = Stick()) stick->Release();
  ShowThumb(_deflection);
}

void OnScreenJoystick::ShowThumb(const Vector2& deflection) {
  RectTransform* thumb = _thumb.Get();
  const RectTransform* rect = GetComponent<RectTransform>();
  // A thumb that is the widget itself is left alone, or the drag would move the very rectangle it
  // is measured against.
  if (!thumb || !rect || thumb == rect) return;
  const Vector2 size = rect->Size();
  // This uses the widget's own size, not its screen size, because the anchored position is in
  // those units: deflection 0.5 on x in a 200 by 120 widget moves the thumb by 0.5 * 60 = 30.
  thumb->SetAnchoredPosition(deflection * (0.5f * std::min(size.x, size.y)));
}

void OnScreenJoystick::Register(ComponentRegistry& registry) {
  registry.Register<OnScreenJoystick>("OnScreenJoystick")
      .Setter<std::string>("joystickName", &OnScreenJoystick::SetJoystickName)
      .Field("thumb", &OnScreenJoystick::_thumb);
}

}  // namespace drovanel
