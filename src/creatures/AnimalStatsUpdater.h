#pragma once
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Gives a creature the numbers of its kind's record in the configuration ("maxHealth",
// "resistance", "hitDamage", "maxAttackDistance", "reward"), at the end of its first frame so that
// its other parts have started: vitals, then settings, then the carcass's loot container (named
// after the kind, so the loot window's title is the text of "<name>NameKey"). A kind the
// configuration lacks is reported once per name and keeps the numbers of its scene data.
class AnimalStatsUpdater : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  const std::string& KindName() const { return _name; }
  void SetKindName(std::string name) { _name = std::move(name); }
  bool Applied() const { return _applied; }

 protected:
  void Start() override;

 private:
  Routine C_Apply();
  void Apply();

  std::string _name;
  bool _applied = false;
};

}  // namespace drovanel
