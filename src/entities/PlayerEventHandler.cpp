/*
 * Answers questions about the player from the stored record, read on each call with no copy kept
 * in the hub. The two per-level figures look up the stored level in the game configuration, so
 * they follow a change of level.
 */
#include "entities/PlayerEventHandler.h"

#include "app/AppModel.h"
#include "storage/RpgData.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT_TYPE(PlayerEventHandler);

PlayerEventHandler::~PlayerEventHandler() = default;

int32_t PlayerEventHandler::Level() const { return RpgData::PlayerLevel().Get(); }
int32_t PlayerEventHandler::XP() const { return RpgData::XP().Get(); }
std::string PlayerEventHandler::Name() const { return RpgData::Name().Get(); }

int32_t PlayerEventHandler::XpForCurrentLevel() const {
  return AppModel::GameState().InGameConfig().XpForLevel(Level());
}

int32_t PlayerEventHandler::LearningPointsCurrentLevel() const {
  return AppModel::GameState().InGameConfig().LearningPointsForLevel(Level());
}

}  // namespace drovanel
