#pragma once
#include <vector>

#include "platform/input/InputType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;

// Shows a group of widgets only for one kind of input: the touch controls only while the game is
// played by touch, say. The filter's own object stays active (an inactive object is not updated,
// so it could never come back by itself); it switches its CHILDREN instead. When it is enabled and
// then every frame it compares the input's current type with its own: while they differ every
// active child is deactivated, and once they match again the children it deactivated come back.
// Children that were inactive already stay as they were. A disabled filter leaves the children as
// they are.
//
// Scene field: "inputType" (0 Standalone, 1 Mobile; Mobile unless set).
class InputTypeFilter : public Component {
  DROVANEL_COMPONENT_CLASS(InputTypeFilter, Component)
 public:
  InputType GetInputType() const { return _inputType; }
  // A value that is not an input type is refused (logged) and the current one kept.
  void SetInputType(InputType type);
  // Whether the children are shown, as of the last check.
  bool IsShowing() const { return _showing; }
  // Checks the input type now rather than at the next frame.
  void Apply();

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  InputType _inputType = InputType::Mobile;
  bool _showing = true;
  std::vector<Ref<GameObject>> _hidden;  // the children this filter deactivated
};

}  // namespace drovanel
