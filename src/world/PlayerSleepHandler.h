#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "entities/PlayerBehaviour.h"
#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "core/hub/ListenerList.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Collider;
class ComponentRegistry;
class GameObject;
class ITimeOfDay;
class SleepingBag;

// Sleeping through the night in a bag. It is the tryer of the hub's StartSleeping: refused while
// asleep, else it starts the night at once. The player's place is remembered, the listed objects,
// components and colliders are switched off (the player's own movement controller with them), and
// the world's clock runs fast, at m_SleepSpeed days a second at first and slowing in a straight
// line toward the wake-up hour (never below 0.001), while the body settles onto the bag. At
// m_GetUpHour it waits m_SleepFinishPause seconds, the body goes back where it stood, facing the
// same way, everything is switched on again, the bag's spawn point becomes LastSleepPosition (the
// respawn point after a death) and the Sleep activity stops. A wake-up hour outside 0..23 is logged
// once and 8 is used. Without a clock the night cannot run: the player gets up at once.
//
// LastSleepPosition lives in the player record (SLEEP_POSITION_KEY, the text "x y z"): it is
// restored when the handler wakes and written whenever it changes, so a death after a restart
// still respawns at the bag. A stored text that is not three finite numbers is logged, naming the
// key, and the player respawns at the spawn point; the text is kept until the next sleep.
class PlayerSleepHandler : public PlayerBehaviour {
 public:
  static constexpr int32_t DEFAULT_GET_UP_HOUR = 8;
  static constexpr float MIN_SPEED = 0.001f;

  static void Register(ComponentRegistry& registry);

  float m_SleepSpeed = 0.33f;
  float m_SleepFinishPause = 2;
  int32_t m_GetUpHour = DEFAULT_GET_UP_HOUR;
  std::vector<Ref<Collider>> m_CollidersToDisable;
  std::vector<Ref<GameObject>> m_ObjectsToDisable;
  std::vector<Ref<Component>> m_BehavioursToDisable;

  // Hours of sleep asked for when lying down at `hour` (0..23).
  int32_t HoursToSleep(int32_t hour) const;
  // The nights slept to the end since the scene started.
  int32_t NightsSlept() const { return _nightsSlept; }

  bool Try_StartSleeping(const Ref<SleepingBag>& bag);

  static constexpr const char* SLEEP_POSITION_KEY = "ostrik_player_last_sleep_position";
  // The stored respawn point; nullopt when none is stored or the stored text does not read as one
  // (logged).
  static std::optional<Vector3> StoredSleepPosition();
  static void StoreSleepPosition(const Vector3& position);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine C_Sleep(Ref<SleepingBag> bag);
  void SetPartsEnabled(bool enabled);
  void CheckGetUpHour();

  Vector3 m_BeforeSleepPosition{0};
  Quaternion m_BeforeSleepRotation{1, 0, 0, 0};
  std::vector<Ref<Component>> _movement;  // the player's controllers, off while asleep
  int32_t _nightsSlept = 0;
  bool _tryerSet = false;
  ListenerId _positionWriter = 0;
};

}  // namespace drovanel
