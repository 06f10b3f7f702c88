/*
 * Keeps a number within a range, sets it from presses and drags, and places the fill and handle to
 * match. Pointer input runs from SetFromPointer through SetNormalizedValue and SetValue into Set,
 * which normalizes, stores, redraws and then notifies. Changes to the range or to whole numbers
 * send the stored value through Set again. Fields loaded from scene data bypass it, so Awake makes
 * them consistent.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {
// True where the value grows against the screen axes, which run right and up.
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
// The index into a Vector2: 0 for x, 1 for y.
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom ? 1 : 0;
}
}  // namespace

float Slider::Normalize(float v) const {
  if (std::isnan(v)) v = _value;
  // The minimum may be stored above the maximum, and std::clamp needs its bounds in order.
  const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
  v = std::clamp(v, lo, hi);
  if (_wholeNumbers) {
    // The nearest whole number inside the range; a range holding none keeps the clamped value.
    float whole = std::round(v);
    // With the range 0.4 to 1.3, 0.4 rounds to 0, which is too low, and becomes 1. With 0.2 to
    // 0.8, 0.2 goes to 0, then 1, then back to 0; that is outside the range, so 0.2 stays.
    if (whole < lo) whole = std::ceil(lo);
    if (whole > hi) whole = std::floor(hi);
    if (whole >= lo && whole <= hi) v = whole;
  }
  return v;
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  const float next = Normalize(v);
  const bool changed = next != _value;
  _value = next;
  // Done even when the value is unchanged, because a new range moves it: 5 is halfway in 0 to 10
  // but a quarter of the way in 0 to 20.
  UpdateVisuals();
  // Comes last, so a listener that reads or sets the slider finds the value and visuals already up
  // to date.
  if (changed && notify) _onValueChanged.Invoke(_value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  _minValue = v;
  Set(_value, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  _maxValue = v;
  // Listeners hear of it when the new bound pushes the value: 8 becomes 5 when the maximum drops
  // to 5.
  Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  Set(_value, true);
}

float Slider::NormalizedValue() const {
  // Equal bounds would divide zero by zero below. Bounds the other way round work: from 10 to 0,
  // the value 8 gives -2 / -10 = 0.2.
  if (_maxValue == _minValue) return 0;
  return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(_minValue + (_maxValue - _minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::SetDirection(Direction d) {
  if (static_cast<int>(d) < 0 || static_cast<int>(d) > static_cast<int>(Direction::TopToBottom)) {
    Console::Write(Console::Level::Warning, "Slider on \"" + Name() + "\": unknown direction, keeping the current one");
    return;
  }
  _direction = d;
  UpdateVisuals();
}

RectTransform* Slider::FillRect() const { return _fillRect.Get(); }
void Slider::SetFillRect(RectTransform* rect) {
  _fillRect = rect;
  UpdateVisuals();
}
RectTransform* Slider::HandleRect() const { return _handleRect.Get(); }
void Slider::SetHandleRect(RectTransform* rect) {
  _handleRect = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(_direction);
  const float t = NormalizedValue();
  if (RectTransform* fill = _fillRect.Get()) {
    Image* image = fill->GetComponent<Image>();
    // A filled picture keeps its rectangle; its own fill settings, not the slider's direction,
    // decide which side it fills from.
    if (image && image->Type() == Image::ImageType::Filled) {
      image->SetFillAmount(t);
    } else {
      Vector2 min(0, 0), max(1, 1);
      if (Reversed(_direction))
        min[axis] = 1 - t;
      else
        max[axis] = t;
      // At 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed; across the axis
      // it spans the whole parent.
      fill->SetAnchors(min, max);
    }
  }
  if (RectTransform* handle = _handleRect.Get()) {
    Vector2 min(0, 0), max(1, 1);
    // Equal anchors along the axis move the handle without stretching it.
    min[axis] = max[axis] = Reversed(_direction) ? 1 - t : t;
    handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
  // The handle moves within its parent's rectangle; without a handle the fill's parent, without
  // either the slider itself.
  const RectTransform* area = nullptr;
  for (const RectTransform* part : {_handleRect.Get(), _fillRect.Get()}) {
    // The handle comes first in the list; the fill is tried only if the handle gave no area.
    if (!part || area) continue;
    if (const Transform* p = part->GetTransform().Parent()) area = p->Object().GetComponent<RectTransform>();
  }
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  auto local = area->ScreenToLocalPoint(eventData.position);
  if (!local) return;
  const int axis = AxisOf(_direction);
  const Rect r = area->GetRect();
  const float length = r.Size()[axis];
  if (length <= 0) return;
  // The local point is relative to the pivot, hence the subtraction. In a rectangle from -100 to
  // 100, a point at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float t = std::clamp(((*local)[axis] - r.Min()[axis]) / length, 0.f, 1.f);
  if (Reversed(_direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base call selects the widget and marks it pressed before the value jumps to the pressed
  // point.
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerButton::Left && IsInteractable()) SetFromPointer(eventData);
}

// Uses the pointer's position, not its movement, so a drag past an end stays at that end and picks
// up again on the way back.
void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left && IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::Awake() {
  Selectable::Awake();
  // Brings the loaded value into range and places the visuals without telling listeners.
  Set(_value, false);
}

void Slider::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Slider>("Slider");
  AddSelectableFields(type);
  // Range and value are stored as given and made consistent when the slider wakes, so the order
  // of the fields in scene data does not matter.
  type.Field("minValue", &Slider::_minValue)
      .Field("maxValue", &Slider::_maxValue)
      .Field("wholeNumbers", &Slider::_wholeNumbers)
      .Field("value", &Slider::_value)
      .Setter("direction", &Slider::SetDirection)
      .Field("fillRect", &Slider::_fillRect)
      .Field("handleRect", &Slider::_handleRect);
}

}  // namespace drovanel
