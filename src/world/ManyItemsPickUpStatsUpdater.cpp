/*
 * Replenishes a bundle's loot from the mineable configuration after its first frame. Start only
 * launches a routine, which waits for the frame to end and then looks up the bundle and the
 * record. Applied turns true only when both were found and the rewards handed over.
 */
#include "world/ManyItemsPickUpStatsUpdater.h"

#include "app/AppModel.h"
#include "config/MineableConfigDto.h"
#include "core/log/LogManager.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "world/ManyItemsPickup.h"

namespace drovanel {

namespace {

ILog& ManyItemsPickUpStatsUpdaterLog() {
  static ILog& log = LogManager::GetLogger("ManyItemsPickUpStatsUpdater");
  return log;
}

}  // namespace

void ManyItemsPickUpStatsUpdater::Start() { StartRoutine(C_ApplyAtEndOfFrame()); }

Routine ManyItemsPickUpStatsUpdater::C_ApplyAtEndOfFrame() {
  co_await EndOfFrame();
  Apply();
}

void ManyItemsPickUpStatsUpdater::Apply() {
  ManyItemsPickup* bundle = GetComponent<ManyItemsPickup>();
  const MineableDto* dto = AppModel::GameState().MineableConfig().GetMineableDto(_name);
  // Both lookups come before this test so that the log can name what is missing; a missing bundle
  // is named first.
  if (!bundle || !dto) {
    ManyItemsPickUpStatsUpdaterLog().WarnF(
        "\"{0}\": {1}; the bundle keeps its own loot", Object().Name(),
        !bundle ? "no bundle on the object" : "no mineable record named \"" + _name + "\"");
    return;
  }
  // Init appends to the bundle's loot, so a second call would double the rewards.
  bundle->Init(*dto);
  _applied = true;
}

DROVANEL_COMPONENT(ManyItemsPickUpStatsUpdater);
void ManyItemsPickUpStatsUpdater::Register(ComponentRegistry& registry) {
  registry.Register<ManyItemsPickUpStatsUpdater>("ManyItemsPickUpStatsUpdater")
      .Field("_name", &ManyItemsPickUpStatsUpdater::_name);
}

}  // namespace drovanel
