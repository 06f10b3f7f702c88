#pragma once
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Gives the bundle on its object the rewards of the mineable configuration's record named
// `_name`, at the end of its first frame (once the configuration in force is known). An unknown
// name, or no bundle on the object, is logged and changes nothing.
class ManyItemsPickUpStatsUpdater : public Component {
 public:
  std::string _name;

  static void Register(ComponentRegistry& registry);

  bool Applied() const { return _applied; }

 protected:
  void Start() override;

 private:
  Routine C_ApplyAtEndOfFrame();
  void Apply();

  bool _applied = false;
};

}  // namespace drovanel
