/*
 * Runs one targeting strategy per physics step and swaps it as the player's activities start and
 * stop. Start subscribes to the hub, fills the shared m_Config and then builds the three
 * strategies on it; from there the listeners only move m_CurrentStrategy between them. On_StartAim
 * also writes the weapon's range and angle into the config. Without a hub Start returns early, no
 * strategy exists and FixedUpdate does nothing.
 */
#include "firstperson/RaycastManager.h"

#include <string_view>

#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastStrategies.h"
#include "items/ItemProperty.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(RaycastManagerLog, "RaycastManager");

// The current value of a Float property of the item; 0 (reported) when the item has none.
float FloatProperty(const SavableItem* item, std::string_view name) {
  if (!item) {
    RaycastManagerLog().WarnF("Aiming without an equipped item: no \"{0}\", the aim reaches nothing", name);
    return 0;
  }
  const std::shared_ptr<ItemProperty::Value> value = item->FindPropertyValue(name);
  // The type is checked before Float() is read, so a property of the right name but another type
  // counts as missing.
  if (!value || value->Type() != ItemProperty::Type::Float) {
    RaycastManagerLog().WarnF("Aiming with \"{0}\", which has no Float property \"{1}\": the aim reaches nothing",
                              item->Name(), name);
    return 0;
  }
  return value->Float().Current();
}

}  // namespace

RaycastManager::RaycastManager()
    : m_LayerMask(LayerMask::GetMask({"Default", "TerrainLayer", "Interactable", "Creature", "Buildable", "HitBox"})),
      m_BuildableMask(LayerMask::GetMask({"Buildable"})),
      m_AimLayerMask(LayerMask::GetMask({"HitBox", "Creature"})),
      m_AimObstacleMask(LayerMask::GetMask({"Default", "TerrainLayer", "Buildable"})) {}

// Defined here, where the strategy types are complete; the header only declares them, and the
// unique_ptr members cannot delete an incomplete type.
RaycastManager::~RaycastManager() = default;

void RaycastManager::Start() {
  PlayerEventHandler* player = Player();
  if (!player) {
    RaycastManagerLog().Err("No player hub found: targeting stays off");
    return;
  }
  // Kept so that Unsubscribe returns the ids to the very hub that issued them, without looking the
  // player up again.
  _subscribedTo = player;
  _aimStart = player->Aim.AddStartListener(this, &RaycastManager::On_StartAim);
  // Ending the aim and closing the building plan share one handler, since both lead back to the
  // default strategy.
  _aimStop = player->Aim.AddStopListener(this, &RaycastManager::On_ChangeInteractionType);
  _buildStart = player->SelectBuildable.AddStartListener(this, &RaycastManager::On_StartBuilding);
  _buildStop = player->SelectBuildable.AddStopListener(this, &RaycastManager::On_ChangeInteractionType);
  _interactStop = player->Interact.AddStopListener(this, &RaycastManager::On_StopInteraction);

  Camera* camera = m_WorldCamera.Get();
  if (!camera) camera = player->Object().GetComponentInChildren<Camera>();
  if (!camera) camera = Camera::Main(GetWorld());
  if (!camera) RaycastManagerLog().Err("No world camera: targeting finds nothing until one is set");
  m_Config.Camera = camera;
  // The tuning fields are copied once, so changing them after Start does not reach the strategies;
  // the config itself has to be changed.
  m_Config.RayLength = m_RayLength;
  m_Config.OverlapLength = m_OverlapLength;
  m_Config.MaxAngle = m_maxAngle;
  m_Config.LayerMask = m_LayerMask;
  m_Config.AimLayerMask = m_AimLayerMask;
  m_Config.AimObstacleMask = m_AimObstacleMask;
  m_Config.BuildableMask = m_BuildableMask;
  m_Config.Overlapped.clear();

  m_SimpleStrategy = std::make_unique<SimpleRaycastStrategy>(*player, m_Config);
  m_AimStrategy = std::make_unique<AimRaycastStrategy>(*player, m_Config);
  m_BuildStrategy = std::make_unique<BuildRaycastStrategy>(*player, m_Config);
  m_CurrentStrategy = m_SimpleStrategy.get();
}

void RaycastManager::FixedUpdate() {
  if (m_CurrentStrategy) m_CurrentStrategy->Raycast();
}

void RaycastManager::On_StartAim() {
  PlayerEventHandler* player = Player();
  const SavableItem* item = player ? player->EquippedItem.Get().get() : nullptr;
  // Read anew at each start of aiming, so the values belong to the item now in hand. Without an
  // item or a fitting property both become 0 and a warning is logged.
  m_Config.WeaponMaxDistance = FloatProperty(item, "MaxDistance");
  m_Config.WeaponMaxPossibleAngle = FloatProperty(item, "MaxAngle");
  // Cleared before the pointer moves; afterwards the call would reach the new strategy and the old
  // one would keep its state.
  if (m_CurrentStrategy) m_CurrentStrategy->Clear();
  m_CurrentStrategy = m_AimStrategy.get();
}

void RaycastManager::On_ChangeInteractionType() {
  if (m_CurrentStrategy) m_CurrentStrategy->Clear();
  m_CurrentStrategy = m_SimpleStrategy.get();
}

void RaycastManager::On_StartBuilding() {
  if (m_CurrentStrategy) m_CurrentStrategy->Clear();
  m_CurrentStrategy = m_BuildStrategy.get();
}

// Does not clear the strategy left behind, unlike the other handlers. With the default strategy
// already in force this changes nothing.
void RaycastManager::On_StopInteraction() { m_CurrentStrategy = m_SimpleStrategy.get(); }

// A hub that is already destroyed is skipped, and a second call finds the reference empty and does
// nothing.
void RaycastManager::Unsubscribe() {
  if (PlayerEventHandler* player = _subscribedTo.Get()) {
    player->Aim.RemoveStartListener(_aimStart);
    player->Aim.RemoveStopListener(_aimStop);
    player->SelectBuildable.RemoveStartListener(_buildStart);
    player->SelectBuildable.RemoveStopListener(_buildStop);
    player->Interact.RemoveStopListener(_interactStop);
  }
  _subscribedTo.Reset();
}

// The hub's listeners point at this object, so they must be gone before it is, or the next aim or
// build would call into a destroyed component.
void RaycastManager::OnDestroy() { Unsubscribe(); }

DROVANEL_COMPONENT(RaycastManager);
// Scene data finds the fields by these strings, so a member may be renamed as long as its string
// stays the same.
void RaycastManager::Register(ComponentRegistry& registry) {
  registry.Register<RaycastManager>("RaycastManager")
      .Field("m_WorldCamera", &RaycastManager::m_WorldCamera)
      .Field("m_RayLength", &RaycastManager::m_RayLength)
      .Field("m_OverlapLength", &RaycastManager::m_OverlapLength)
      .Field("m_LayerMask", &RaycastManager::m_LayerMask)
      .Field("m_BuildableMask", &RaycastManager::m_BuildableMask)
      .Field("m_AimLayerMask", &RaycastManager::m_AimLayerMask)
      .Field("m_AimObstacleMask", &RaycastManager::m_AimObstacleMask)
      .Field("m_maxAngle", &RaycastManager::m_maxAngle);
}

}  // namespace drovanel
