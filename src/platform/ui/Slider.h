#pragma once
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace drovanel {

class ComponentRegistry;
class RectTransform;

// A value between a minimum and a maximum that the player sets by pressing or dragging along the
// widget. The value is always kept within the range (and whole when whole numbers are asked for);
// listeners hear every change of it. The fill rectangle stretches from the start to the value (a
// filled picture on it takes the value as its fill amount instead), the handle sits at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  DROVANEL_COMPONENT_CLASS(Slider, Selectable)
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  friend DROVANEL_ENUM_NAMES(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

  float MinValue() const { return _minValue; }
  void SetMinValue(float v);
  float MaxValue() const { return _maxValue; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);
  float Value() const { return _value; }
  // Clamps (and rounds) `v`; tells the listeners when the value changed. Not-a-number is ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value's place in the range, 0..1.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction d);
  RectTransform* FillRect() const;
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const;
  void SetHandleRect(RectTransform* rect);

  UiEvent<float>& OnValueChanged() { return _onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  float Normalize(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& eventData);

  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  float _value = 0;
  Direction _direction = Direction::LeftToRight;
  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;
  UiEvent<float> _onValueChanged;
};

}  // namespace drovanel
