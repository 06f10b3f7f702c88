/*
 * Runs the player's death and return from two listeners on the player's event hub. A health change
 * that leaves exactly 0 leads to On_Death, which switches the first-person parts off and either
 * respawns at once or lets a routine drop the view to the ground. Respawn undoes all that, refills
 * the vitals and sends the Respawn message, which comes back to On_Respawn here to empty the
 * inventory when progress is lost. The _isDead flag keeps one death from being handled twice, and
 * _viewDrop holds the running drop so that a respawn can stop it before restoring the camera.
 */
#include "player/PlayerDeathHandler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/AppModel.h"
#include "core/ContainerNames.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "entities/Ragdoll.h"
#include "core/RandomBits.h"
#include "core/Services.h"
#include "core/IInventoryScreens.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Console.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {

// Used for thirst, hunger and stamina; health has its own maximum.
constexpr float FULL_VITAL = 100;
const Vector3 UP{0, 1, 0};

}  // namespace

DROVANEL_LOGGER_AS(PlayerDeathHandler::Logger, "PlayerDeathHandler", Color{0, 1, 1, 1});

DROVANEL_COMPONENT(PlayerDeathHandler);
void PlayerDeathHandler::Register(ComponentRegistry& registry) {
  // The strings are the field names given to the registry, separate from the C++ names, so
  // renaming a member alone leaves them as they are.
  registry.Register<PlayerDeathHandler>("PlayerDeathHandler")
      .Field("m_Camera", &PlayerDeathHandler::m_Camera)
      .Field("m_AudioSource", &PlayerDeathHandler::m_AudioSource)
      .Field("m_DeathAudio", &PlayerDeathHandler::m_DeathAudio)
      .Field("m_ObjectsToDisable", &PlayerDeathHandler::m_ObjectsToDisable)
      .Field("m_BehavioursToDisable", &PlayerDeathHandler::m_BehavioursToDisable)
      .Field("m_CollidersToDisable", &PlayerDeathHandler::m_CollidersToDisable)
      .Field("m_EnableRagdoll", &PlayerDeathHandler::m_EnableRagdoll)
      .Field("m_Ragdoll", &PlayerDeathHandler::m_Ragdoll)
      .Field("m_AutoRespawn", &PlayerDeathHandler::m_AutoRespawn)
      .Field("m_RespawnDuration", &PlayerDeathHandler::m_RespawnDuration)
      .Field("m_RespawnBlockTime", &PlayerDeathHandler::m_RespawnBlockTime)
      .Field("m_ViewDropDuration", &PlayerDeathHandler::m_ViewDropDuration);
}

const std::vector<std::string_view>& PlayerDeathHandler::LostCollections() {
  using namespace ContainerNames;
  static const std::vector<std::string_view> names = {POCKET, BAG,      FEET,      HEAD,        TORSO,
                                                      LEGS,   BAG_TOOL, MAIN_TOOL, SECOND_TOOL, POCKET_TOOL};
  return names;
}

void PlayerDeathHandler::SetRagdoll(Ragdoll* ragdoll, bool enable) {
  m_Ragdoll = ragdoll;
  m_EnableRagdoll = enable;
}

void PlayerDeathHandler::SetCamera(GameObject* camera) {
  m_Camera = camera;
  // A null camera keeps the pose remembered before.
  if (camera) {
    m_CamStartPos = camera->GetTransform().LocalPosition();
    m_CamStartRot = camera->GetTransform().LocalRotation();
  }
}

double PlayerDeathHandler::UtcNow() const { return GetWorld().GetClock().UtcNowSeconds(); }

float PlayerDeathHandler::RandomYaw() {
  const uint32_t bits = RandomBits(_random);
  // Maps the full 32-bit range onto -180 to 180 degrees: 0 gives -180 and the largest value gives
  // 180. The division is done in double because a float can't hold every 32-bit number exactly.
  return -180.f + 360.f * static_cast<float>(static_cast<double>(bits) / 4294967295.0);
}

void PlayerDeathHandler::Awake() {
  if (m_EnableRagdoll && !m_Ragdoll)
    Console::Write(Console::Level::Error, "The ragdoll option has been enabled but no ragdoll object is assigned!");
  PlayerEventHandler* player = Player();
  if (!player) {
    Logger().ErrF("{0}: no player hub found; death is not handled", Name());
    return;
  }
  // Remembers the hub the listeners are added to, so that OnDestroy takes them off the same one.
  m_ConnectedPlayer = player;
  m_HealthListener = player->Health.AddChangeListener(this, &PlayerDeathHandler::On_HealthChanged);
  // A stored time not later than the Unix epoch counts as never set, and the clock's current time
  // takes its place.
  if (!(RpgData::LastDead().Get() > DateTime::UnixEpoch()))
    RpgData::LastDead().Set(DateTime::FromUnixSeconds(UtcNow()));
  m_RespawnListener = player->Respawn.AddListener(this, &PlayerDeathHandler::On_Respawn);
  if (GameObject* camera = m_Camera.Get()) {
    // This pose is what Respawn puts the camera back to, so it is read before a death can move the
    // view.
    m_CamStartPos = camera->GetTransform().LocalPosition();
    m_CamStartRot = camera->GetTransform().LocalRotation();
  }
}

void PlayerDeathHandler::OnDestroy() {
  // The reference is empty if Awake found no player or the player is already gone; there is then
  // nothing to unhook.
  if (PlayerEventHandler* player = m_ConnectedPlayer.Get()) {
    player->Health.RemoveChangeListener(m_HealthListener);
    player->Respawn.RemoveListener(m_RespawnListener);
  }
  m_ConnectedPlayer.Reset();
}

void PlayerDeathHandler::On_HealthChanged(float /*delta*/) {
  PlayerEventHandler* player = Player();
  // The change itself doesn't matter, only the health it leaves. Further changes at 0 get through
  // here and are stopped by _isDead in On_Death.
  if (player && player->Health.Current() == 0) On_Death();
}

// Sets the parts to the given state rather than to the one they had before, so a respawn also
// enables a listed part that was off when the player died. Empty references are skipped.
void PlayerDeathHandler::SetPartsEnabled(bool enabled) {
  for (const Ref<GameObject>& ref : m_ObjectsToDisable)
    if (GameObject* go = ref.Get()) go->SetActive(enabled);
  for (const Ref<Component>& ref : m_BehavioursToDisable)
    if (Component* c = ref.Get()) c->SetEnabled(enabled);
  for (const Ref<Collider>& ref : m_CollidersToDisable)
    if (Collider* c = ref.Get()) c->SetEnabled(enabled);
}

void PlayerDeathHandler::On_Death() {
  PlayerEventHandler* player = Player();
  if (!player || _isDead) return;
  // Set before anything else runs, so that a health change caused by the steps below can't start a
  // second death.
  _isDead = true;
  Logger().Info("The player died");
  m_DeathAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get());
  if (m_EnableRagdoll)
    if (Ragdoll* ragdoll = m_Ragdoll.Get()) ragdoll->Enable();
  SetPartsEnabled(false);
  // This respawns within the same call: the parts are back on and the Respawn message is out
  // before Death is sent.
  if (m_AutoRespawn) Respawn(true);
  player->Death.Send();
  AppModel::AnController().TrackPlayerEvent("Die");
  // Still dead only if neither the automatic respawn nor a listener to Death brought the player
  // back; otherwise the drop would pull down a view that was just restored.
  if (_isDead) DropViewToTheGround();
}

void PlayerDeathHandler::DropViewToTheGround() {
  GameObject* camera = m_Camera.Get();
  PlayerEventHandler* player = Player();
  if (!camera || !player) return;
  // The ground under the body: the body's own colliders and trigger volumes don't count.
  const Transform& body = player->GetTransform();
  // Starts one unit above the body's origin, so that ground level with the feet isn't missed. With
  // the body at height 10 the ray runs from 11 down to 9.5.
  const Ray down{body.Position() + UP, -UP};
  std::optional<Vector3> ground;
  // The first hit outside the body is taken, in the order RaycastAll gives them.
  for (const RaycastHit& hit : Physics::RaycastAll(down, 1.5f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore)) {
    const Transform* hitObject = hit.GetTransform();
    if (!hitObject || hitObject == &body || hitObject->IsChildOf(body)) continue;
    ground = hit.point;
    break;
  }
  // With no ground in reach, as in a fall from high up, the view stays where it is.
  if (!ground) return;
  Transform& view = camera->GetTransform();
  const Quaternion lying(glm::radians(Vector3(-30.f, RandomYaw(), 0.f)));
  // The drop is made in the view's parent's space, so the view stays with the body if it moves on.
  const Transform* parent = view.Parent();
  // The view ends 0.1 above the ground, not in its surface.
  const Vector3 to = parent ? parent->InverseTransformPoint(*ground + UP * 0.1f) : *ground + UP * 0.1f;
  // Undoing the parent's rotation first makes the view's world rotation come out as `lying`.
  const Quaternion toRotation = parent ? glm::inverse(parent->Rotation()) * lying : lying;
  // Two drops running together would both write the camera's pose each frame.
  if (_viewDrop) StopRoutine(_viewDrop);
  _viewDrop = StartRoutine(C_DropView(view.LocalPosition(), view.LocalRotation(), to, toRotation));
}

// The poses are passed by value because the routine outlives the call that starts it.
Routine PlayerDeathHandler::C_DropView(Vector3 fromPosition, Quaternion fromRotation, Vector3 toPosition,
                                       Quaternion toRotation) {
  const float duration = m_ViewDropDuration;
  float elapsed = 0;
  while (true) {
    // Looked up again after each wait, since the camera may be destroyed between frames.
    GameObject* camera = m_Camera.Get();
    if (!camera) co_return;
    // A duration of 0 gives t = 1 at once, so the first pass sets the final pose. With 0.6
    // seconds, t is 0.5 after 0.3: the position has gone a quarter of the way, the rotation half.
    const float t = duration > 0 ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    // Falling: slow at first, fastest as it meets the ground; the head tips back meanwhile.
    camera->GetTransform().SetLocalPosition(fromPosition + (toPosition - fromPosition) * (t * t));
    camera->GetTransform().SetLocalRotation(glm::slerp(fromRotation, toRotation, t * t * (3 - 2 * t)));
    if (t >= 1) break;
    co_await NextFrame();
    elapsed += GetWorld().GetClock().DeltaTime();
  }
  _viewDrop = {};
}

void PlayerDeathHandler::InitStats() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  // Health has to leave 0 here, or the next health change would count as a death again.
  player->Health.SetCurrent(player->Health.MaxHealth());
  player->Thirst.Set(FULL_VITAL);
  player->Hunger.Set(FULL_VITAL);
  player->Stamina.Set(FULL_VITAL);
}

void PlayerDeathHandler::Respawn(bool loseProgress) {
  PlayerEventHandler* player = Player();
  if (!player) return;
  if (m_EnableRagdoll)
    if (Ragdoll* ragdoll = m_Ragdoll.Get()) ragdoll->Disable();
  // The drop is stopped before the camera is put back; a routine left running would overwrite the
  // restored pose on the next frame.
  if (_viewDrop) StopRoutine(_viewDrop);
  _viewDrop = {};
  if (GameObject* camera = m_Camera.Get()) {
    camera->GetTransform().SetLocalPosition(m_CamStartPos);
    camera->GetTransform().SetLocalRotation(m_CamStartRot);
  }
  if (loseProgress) {
    AppModel::AdController().ShowInterstitial(AdTags::PlayerDie);
    Transform& body = player->GetTransform();
    const Vector3 sleptAt = player->LastSleepPosition.Get();
    // A position of exactly zero stands for no sleeping place, and the spawn point is used. If
    // that is missing too, the body stays where it died and only turns.
    if (sleptAt != Vector3(0.0f)) {
      body.SetPosition(sleptAt);
    } else if (GameObject* spawn = GetWorld().FindWithTag("Player Spawn Point")) {
      body.SetPosition(spawn->GetTransform().Position());
    }
    body.SetRotation(glm::angleAxis(glm::radians(RandomYaw()), UP));
  }
  SetPartsEnabled(true);
  // The vitals are refilled while _isDead is still true, so health changes raised on the way can't
  // start a new death.
  InitStats();
  RpgData::LastDead().Set(DateTime::FromUnixSeconds(UtcNow()));
  _isDead = false;
  Logger().InfoF("Respawned {0}", loseProgress ? "at the respawn point" : "on the spot");
  // Sent last, so listeners find the player alive, placed and with full vitals. On_Respawn below
  // is one of them and does the emptying.
  player->Respawn.Send(loseProgress);
}

void PlayerDeathHandler::On_Respawn(bool loseProgress) {
  if (!loseProgress) return;
  InventoryController* inventory = InventoryController::Instance();
  if (!inventory) return;
  for (std::string_view collection : LostCollections()) {
    ItemContainer* container = inventory->FindCollection(collection);
    if (!container) continue;
    // What the collection holds, taken before anything is removed.
    std::vector<std::pair<std::string, int32_t>> stacks;
    // Names are copied as strings, since the items they come from may not outlast the removal. Two
    // stacks of one item stay separate entries: 20 and 5 are removed by two calls, 25 in all.
    for (const std::shared_ptr<ItemHolder>& holder : container->ItemHolders())
      if (holder && holder->HasItem())
        stacks.emplace_back(holder->CurrentItem()->Name(), holder->CurrentItem()->CurrentInStack());
    for (const auto& [name, count] : stacks) {
      int32_t removed = 0;
      inventory->RemoveItemFromCollection(name, count, collection, removed);
    }
  }
  // The hand is emptied on the character screen as well, twice over, as the screen does on its
  // own after the first change of the main tool.
  if (ICharacterEquipment* character = LocateService<ICharacterEquipment>(true))
    for (int pass = 0; pass < 2; ++pass) character->UpdateMainTool(nullptr, true);
}

}  // namespace drovanel
