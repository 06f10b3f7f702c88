#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;
class Label;

// The name of the item under the pointer, on a small panel beside it, while the pointer rests on
// an inventory slot that holds an item; hidden otherwise (and while an item is dragged, whose
// icon is under the pointer then). The panel is this component's own child: `m_Panel` (moved to
// the pointer, `m_Offset` pixels up and right of it) with the label `m_Label`.
class ItemNameTooltip : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Ref<GameObject> m_Panel;
  Ref<Label> m_Label;
  Vector2 m_Offset{16, 16};

  // What the panel shows now; empty while it is hidden.
  const std::string& Shown() const { return _shown; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(const std::string& text, const Vector2& pointer);
  void Hide();
  std::string _shown;
};

}  // namespace drovanel
