#pragma once
#include "core/hub/ListenerList.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class CraftingUIController;
class Label;

// The button that opens the crafting screen, with a badge counting the blueprints the player
// could learn now (hidden at 0). The badge follows the learning points and the screen's opening
// and closing, and is first drawn at the end of the button's first frame, once the screen has
// built its blueprints.
class CraftingButtonController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  void Refresh();
  bool BadgeShown() const { return _badgeShown; }
  int32_t BadgeCount() const { return _badgeCount; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Routine C_FirstRefresh();

  Ref<GameObject> _badge;
  Ref<Label> _badgeText;
  Ref<Button> _button;
  bool _badgeShown = false;
  int32_t _badgeCount = 0;
  ListenerId _learnPointsListener = 0;
  ListenerId _screenListener = 0;
  int32_t _clickListener = 0;
  Ref<CraftingUIController> _screen;
};

}  // namespace drovanel
