#pragma once
#include <cmath>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Sizes a widget asks of the layout group it is in, in canvas units. A negative size is "not
// given". Flexible sizes share out the space left once every widget has its preferred size.
// Changing a size, ignoring layout or switching the element on or off marks its canvas for layout.
class LayoutElement : public Component {
  DROVANEL_COMPONENT_CLASS(LayoutElement, Component)
 public:
  float MinWidth() const { return _minWidth; }
  void SetMinWidth(float v) { Set(_minWidth, Checked(v)); }
  float MinHeight() const { return _minHeight; }
  void SetMinHeight(float v) { Set(_minHeight, Checked(v)); }
  float PreferredWidth() const { return _preferredWidth; }
  void SetPreferredWidth(float v) { Set(_preferredWidth, Checked(v)); }
  float PreferredHeight() const { return _preferredHeight; }
  void SetPreferredHeight(float v) { Set(_preferredHeight, Checked(v)); }
  float FlexibleWidth() const { return _flexibleWidth; }
  void SetFlexibleWidth(float v) { Set(_flexibleWidth, Checked(v)); }
  float FlexibleHeight() const { return _flexibleHeight; }
  void SetFlexibleHeight(float v) { Set(_flexibleHeight, Checked(v)); }
  // Layout groups leave a widget that ignores layout where it is.
  bool IgnoreLayout() const { return _ignoreLayout; }
  void SetIgnoreLayout(bool ignore);

  // By axis: 0 horizontal, 1 vertical.
  float Min(int axis) const { return axis == 0 ? _minWidth : _minHeight; }
  float Preferred(int axis) const { return axis == 0 ? _preferredWidth : _preferredHeight; }
  float Flexible(int axis) const { return axis == 0 ? _flexibleWidth : _flexibleHeight; }

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static float Checked(float v) { return std::isfinite(v) ? v : -1; }
  void Set(float& field, float v);
  float _minWidth = -1, _minHeight = -1;
  float _preferredWidth = -1, _preferredHeight = -1;
  float _flexibleWidth = -1, _flexibleHeight = -1;
  bool _ignoreLayout = false;
};

}  // namespace drovanel
