/*
 * Carries the player through a night in a sleeping bag and keeps the respawn point between
 * sessions. Awake installs Try_StartSleeping on the hub, restores the stored position and then
 * listens for new ones to store. A granted request starts C_Sleep, which works across frames:
 * parts off, clock driven to m_GetUpHour, body returned, parts on. The requester starts the Sleep
 * activity once granted, and C_Sleep stops it.
 */
#include "world/PlayerSleepHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/CCDrivenController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"
#include "storage/LocalStorage.h"
#include "world/SleepingBag.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(PlayerSleepHandlerLog, "PlayerSleepHandler");
// How fast the body settles onto the bag and back (share of the way per second).
constexpr float SETTLE_RATE = 10.f;
constexpr float HOURS_PER_DAY = 24.f;

// The sign of the dot product is dropped because q and -q are the same rotation, and the cap at 1
// keeps rounding from making acos return NaN. A dot of 0.7071 gives 2 * 45 = 90 degrees.
float AngleDegrees(const Quaternion& a, const Quaternion& b) {
  const float dot = std::min(std::abs(glm::dot(a, b)), 1.f);
  return glm::degrees(2.f * std::acos(dot));
}
}  // namespace

DROVANEL_COMPONENT(PlayerSleepHandler);
void PlayerSleepHandler::Register(ComponentRegistry& registry) {
  registry.Register<PlayerSleepHandler>("PlayerSleepHandler")
      .Field("m_SleepSpeed", &PlayerSleepHandler::m_SleepSpeed)
      .Field("m_SleepFinishPause", &PlayerSleepHandler::m_SleepFinishPause)
      .Field("m_GetUpHour", &PlayerSleepHandler::m_GetUpHour)
      .Field("m_CollidersToDisable", &PlayerSleepHandler::m_CollidersToDisable)
      .Field("m_ObjectsToDisable", &PlayerSleepHandler::m_ObjectsToDisable)
      .Field("m_BehavioursToDisable", &PlayerSleepHandler::m_BehavioursToDisable);
}

void PlayerSleepHandler::Awake() {
  CheckGetUpHour();
  PlayerEventHandler* player = Player();
  if (!player) return;
  player->StartSleeping.SetTryer(this, &PlayerSleepHandler::Try_StartSleeping);
  _tryerSet = true;
  if (const std::optional<Vector3> stored = StoredSleepPosition()) player->LastSleepPosition.SetAndDontUpdate(*stored);
  // Added after the restore above, so restoring does not write the position straight back to
  // storage.
  _positionWriter =
      player->LastSleepPosition.AddChangeListener([player] { StoreSleepPosition(player->LastSleepPosition.Get()); });
  // The body must not walk or fall while it lies on the bag.
  if (auto* controller = player->GetComponent<CCDrivenController>()) _movement.emplace_back(controller);
}

// Takes off what Awake registered, so the hub does not keep callbacks of a destroyed handler. When
// Awake found no player, _tryerSet is false and there is nothing to undo.
void PlayerSleepHandler::OnDestroy() {
  if (!_tryerSet) return;
  if (PlayerEventHandler* player = m_Player.Get()) {
    player->StartSleeping.SetTryer(nullptr);
    player->LastSleepPosition.RemoveChangeListener(_positionWriter);
  }
}

std::optional<Vector3> PlayerSleepHandler::StoredSleepPosition() {
  if (!LocalStorage::HasKey(SLEEP_POSITION_KEY)) return std::nullopt;
  const std::string text = LocalStorage::GetString(SLEEP_POSITION_KEY, "");
  Vector3 p(0.0f);
  char rest = 0;
  // The final %c catches leftover text: "1 2 3" reads three fields and passes, "1 2 3 x" reads
  // four and fails. sscanf also accepts "nan" and "inf", hence the finite checks below.
  const bool read = std::sscanf(text.c_str(), "%f %f %f %c", &p.x, &p.y, &p.z, &rest) == 3;
  if (!read || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
    PlayerSleepHandlerLog().ErrF("Stored {0} = \"{1}\" is not a position (three numbers); the player respawns at the spawn point",
                  SLEEP_POSITION_KEY, text);
    return std::nullopt;
  }
  return p;
}

void PlayerSleepHandler::StoreSleepPosition(const Vector3& position) {
  char text[96];
  // Nine significant digits are enough to read the same float back.
  std::snprintf(text, sizeof text, "%.9g %.9g %.9g", position.x, position.y, position.z);
  LocalStorage::SetString(SLEEP_POSITION_KEY, text);
}

// C_Sleep waits until the clock shows exactly this hour, so a value like 24 would keep its loop
// running.
void PlayerSleepHandler::CheckGetUpHour() {
  if (m_GetUpHour >= 0 && m_GetUpHour <= 23) return;
  PlayerSleepHandlerLog().ErrF("m_GetUpHour is {0}, outside 0..23; the player wakes at {1}:00", m_GetUpHour,
                               DEFAULT_GET_UP_HOUR);
  m_GetUpHour = DEFAULT_GET_UP_HOUR;
}

// Evening hours cross midnight: with a get-up hour of 8, lying down at 22 gives 24 - 22 + 8 = 10,
// while 3 gives 8 - 3 = 5.
int32_t PlayerSleepHandler::HoursToSleep(int32_t hour) const {
  return hour >= 19 && hour <= 23 ? 24 - hour + m_GetUpHour : m_GetUpHour - hour;
}

bool PlayerSleepHandler::Try_StartSleeping(const Ref<SleepingBag>& bag) {
  PlayerEventHandler* player = Player();
  if (!player || player->Sleep.Active() || !bag) return false;
  StartRoutine(C_Sleep(bag));
  return true;
}

// Earlier states are not remembered: waking switches on every listed part that still exists.
void PlayerSleepHandler::SetPartsEnabled(bool enabled) {
  for (const Ref<GameObject>& ref : m_ObjectsToDisable)
    if (GameObject* go = ref.Get()) go->SetActive(enabled);
  for (const Ref<Component>& ref : m_BehavioursToDisable)
    if (Component* c = ref.Get()) c->SetEnabled(enabled);
  for (const Ref<Collider>& ref : m_CollidersToDisable)
    if (Collider* c = ref.Get()) c->SetEnabled(enabled);
  for (const Ref<Component>& ref : _movement)
    if (Component* c = ref.Get()) c->SetEnabled(enabled);
}

Routine PlayerSleepHandler::C_Sleep(Ref<SleepingBag> bag) {
  PlayerEventHandler* player = Player();
  if (!player) co_return;
  Transform& body = player->GetTransform();
  m_BeforeSleepPosition = body.Position();
  m_BeforeSleepRotation = body.Rotation();
  SetPartsEnabled(false);

  ITimeOfDay* clock = LocateService<ITimeOfDay>();
  float hoursSlept = 0;
  float speed = m_SleepSpeed;
  const int32_t startHour = clock ? clock->CurrentHour() : m_GetUpHour;
  const int32_t hoursToSleep = HoursToSleep(startHour);
  PlayerSleepHandlerLog().InfoF("Lying down at {0}:00 for {1} hours", startHour, hoursToSleep);
  const Clock& time = GetWorld().GetClock();
  // The clock's own hour ends the night; hoursSlept only drives the slowdown and the log.
  while (clock && clock->CurrentHour() != m_GetUpHour) {
    const float dt = time.DeltaTime();
    clock->SetNormalizedTime(clock->NormalizedTime() + dt * speed);
    // Speed is in days per second, so 0.33 adds 7.92 hours for each second.
    hoursSlept += dt * speed * HOURS_PER_DAY;
    const float progress = hoursToSleep > 0 ? std::clamp(hoursSlept / static_cast<float>(hoursToSleep), 0.f, 1.f) : 1.f;
    // Halfway through, 0.33 has dropped to 0.165. The floor keeps the clock moving when progress
    // reaches 1, since a speed of 0 could stall it short of the hour.
    speed = std::max(m_SleepSpeed + (0.f - m_SleepSpeed) * progress, MIN_SPEED);
    if (const SleepingBag* b = bag.Get()) {
      // Each frame covers a share of the remaining way, 0.2 for a 0.02 s frame. The cap stops
      // frames longer than 0.1 s from overshooting.
      const float f = std::min(dt * SETTLE_RATE, 1.f);
      body.SetPosition(glm::mix(body.Position(), b->SleepPosition(), f));
      body.SetRotation(glm::slerp(body.Rotation(), b->SleepRotation(), f));
    }
    co_await NextFrame();
    clock = LocateService<ITimeOfDay>();  // the clock may be gone with its scene
  }
  co_await Wait(m_SleepFinishPause);

  // The glide ends once either the distance is within 0.01 (0.0001 squared) or the angle is within
  // tolerance, so the exact pose is set afterwards.
  while (glm::dot(body.Position() - m_BeforeSleepPosition, body.Position() - m_BeforeSleepPosition) > 0.0001f &&
         AngleDegrees(body.Rotation(), m_BeforeSleepRotation) > 0.001f) {
    const float f = std::min(time.DeltaTime() * SETTLE_RATE, 1.f);
    body.SetPosition(glm::mix(body.Position(), m_BeforeSleepPosition, f));
    body.SetRotation(glm::slerp(body.Rotation(), m_BeforeSleepRotation, f));
    co_await NextFrame();
  }
  body.SetPosition(m_BeforeSleepPosition);
  body.SetRotation(m_BeforeSleepRotation);
  SetPartsEnabled(true);
  // Setting this runs the listener from Awake, which stores the point. If the bag is gone by now,
  // the previous respawn point stays.
  if (const SleepingBag* b = bag.Get()) player->LastSleepPosition.Set(b->SpawnPosOffset());
  ++_nightsSlept;
  PlayerSleepHandlerLog().InfoF("Woke up at {0}:00 after {1} hours", clock ? clock->CurrentHour() : m_GetUpHour,
                                static_cast<int32_t>(std::lround(hoursSlept)));
  player->Sleep.ForceStop();
}

}  // namespace drovanel
