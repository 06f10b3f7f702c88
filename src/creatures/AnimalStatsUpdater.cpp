/*
 * Copies one configuration record into the creature's vitals, settings and loot container. Start
 * launches a routine that waits for the frame to end before it calls Apply, and Apply skips
 * whichever of the three components the creature lacks. The kind name is the lookup key, so a name
 * set from code must be in place before that frame ends.
 */
#include "creatures/AnimalStatsUpdater.h"

#include <mutex>
#include <set>

#include "app/AppModel.h"
#include "config/AnimalsConfigDto.h"
#include "core/log/ClassLogger.h"
#include "creatures/AISettings.h"
#include "entities/AnimalVitals.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "world/LootObject.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(AnimalStatsUpdaterLog, "AnimalStatsUpdater");
}  // namespace

DROVANEL_COMPONENT(AnimalStatsUpdater);
void AnimalStatsUpdater::Register(ComponentRegistry& registry) {
  registry.Register<AnimalStatsUpdater>("AnimalStatsUpdater").Field("_name", &AnimalStatsUpdater::_name);
}

void AnimalStatsUpdater::Start() { StartRoutine(C_Apply()); }

Routine AnimalStatsUpdater::C_Apply() {
  co_await EndOfFrame();
  Apply();
}

void AnimalStatsUpdater::Apply() {
  AnimalVitals* vitals = GetComponent<AnimalVitals>();
  AISettings* settings = GetComponent<AISettings>();
  LootObject* loot = Object().GetComponentInChildren<LootObject>(true);
  const AnimalDto* record = AppModel::GameState().AnimalsConfig().GetAnimalDto(_name);
  if (!record) {
    // A herd shares one kind: one report per name.
    static std::mutex lock;
    // Static, so creatures of every scene share it and it lasts as long as the program: a name
    // reported once stays silent in later scenes too.
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(_name).second)
      AnimalStatsUpdaterLog().ErrF(
          "{0}: the configuration has no creature \"{1}\" (animalsConfig.animals); it keeps its own numbers", Name(),
          _name);
    return;
  }
  if (vitals) vitals->Init(*record);
  if (settings) settings->Init(*record);
  if (loot) {
    loot->Init(record->reward);
    // The body is named after its kind: the loot window shows the text of "<kind>NameKey"
    // ("TRexNameKey": "Tyrannosaurus"), as for every container.
    loot->_name = record->name;
  }
  // Stays false when the record is missing, but turns true even if the creature had none of the
  // three components.
  _applied = true;
}

}  // namespace drovanel
