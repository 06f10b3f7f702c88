#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace drovanel {

class Graphic;
template <class T>
class ComponentTypeBuilder;

// A widget the player can press and select (the base of buttons, sliders and item slots). It
// selects itself when pressed while interactable, and shows its state on its target graphic by a
// colour tint: normal, highlighted (pointer inside), pressed, selected or disabled. It is
// interactable when its own switch is on and every canvas group above allows interaction.
//
// Derived widgets override the handlers and call these versions first.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  DROVANEL_COMPONENT_CLASS(Selectable, Component)
 public:
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
  enum class Transition { None = 0, ColorTint = 1 };
  friend DROVANEL_ENUM_NAMES(Transition, None, ColorTint)
  struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.95f, 0.95f, 0.95f, 1};
    Color pressed{0.8f, 0.8f, 0.8f, 1};
    Color selected{0.95f, 0.95f, 0.95f, 1};
    Color disabled{0.8f, 0.8f, 0.8f, 0.5f};
  };

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // Own switch, canvas groups above, and the widget being active and enabled.
  bool IsInteractable() const;
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  Transition GetTransition() const { return _transition; }
  void SetTransition(Transition t);
  const ColorBlock& Colors() const { return _colors; }
  void SetColors(const ColorBlock& colors);

  SelectionState CurrentSelectionState() const;
  bool IsPointerInside() const { return _pointerInside; }
  bool IsPointerDown() const { return _pointerDown; }
  bool HasSelection() const { return _hasSelection; }

  // Makes this the event system's selected object.
  void Select();
  // Shows the current state again (after anything that may have changed it from outside).
  void RefreshState();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  // Adds the fields every selectable widget has to a component type being registered:
  // "interactable", "transition", "targetGraphic" and the colours "normalColor", "highlightedColor",
  // "pressedColor", "selectedColor", "disabledColor".
  template <class T>
  static void AddSelectableFields(ComponentTypeBuilder<T>& type) {
    type.template Field<bool>("interactable", &T::_interactable)
        .template Setter<Transition>("transition", &T::SetTransition)
        .template Field<Ref<Graphic>>("targetGraphic", &T::_targetGraphic)
        .template Setter<const Color&>("normalColor", &T::SetNormalColor)
        .template Setter<const Color&>("highlightedColor", &T::SetHighlightedColor)
        .template Setter<const Color&>("pressedColor", &T::SetPressedColor)
        .template Setter<const Color&>("selectedColor", &T::SetSelectedColor)
        .template Setter<const Color&>("disabledColor", &T::SetDisabledColor);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows `state`; the default tints the target graphic by the matching colour.
  virtual void DoStateTransition(SelectionState state);

 private:
  void SetNormalColor(const Color& c) { _colors.normal = c; }
  void SetHighlightedColor(const Color& c) { _colors.highlighted = c; }
  void SetPressedColor(const Color& c) { _colors.pressed = c; }
  void SetSelectedColor(const Color& c) { _colors.selected = c; }
  void SetDisabledColor(const Color& c) { _colors.disabled = c; }

  bool _interactable = true;
  Transition _transition = Transition::ColorTint;
  Ref<Graphic> _targetGraphic;
  ColorBlock _colors;
  bool _pointerInside = false;
  bool _pointerDown = false;
  bool _hasSelection = false;
};

}  // namespace drovanel
