#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Hands out the starting items on a player's very first game: at the end of the game scene's
// first frame, every "startItems" entry but the last goes into the inventory and the last one
// into the hand (the "Main Tool" slot). The first-time flag is cleared once that is done, so
// later starts hand out nothing.
class StartConfigController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // The hand-out itself (the routine runs it at the end of the first frame). Answers whether
  // it handed anything out.
  bool GiveStartItems();

 protected:
  void Start() override;

 private:
  Routine C_GiveStartItems();
};

}  // namespace drovanel
