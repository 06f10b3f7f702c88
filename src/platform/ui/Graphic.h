#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

template <class T>
class ComponentTypeBuilder;

// Something a widget draws (a picture or a text). It covers its object's rectangle, is tinted by
// its colour times the state tint of the button that owns it, and catches pointer hits while it
// is a raycast target.
class Graphic : public Component {
  DROVANEL_COMPONENT_CLASS(Graphic, Component)
 public:
  const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  // Multiplies the colour when drawn: the look of a button's state (normal, pressed, disabled...).
  const Color& Tint() const { return _tint; }
  void SetTint(const Color& c) { _tint = c; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool target) { _raycastTarget = target; }

  // Colour times tint times the transparency of the groups above.
  Color DrawColor() const;

  // Adds the fields every graphic has to a component type being registered.
  template <class T>
  static void AddGraphicFields(ComponentTypeBuilder<T>& type) {
    type.template Field<Color>("color", &T::_color);
    type.template Field<bool>("raycastTarget", &T::_raycastTarget);
  }

 protected:
  Color _color{1, 1, 1, 1};
  Color _tint{1, 1, 1, 1};
  bool _raycastTarget = true;
};

}  // namespace drovanel
