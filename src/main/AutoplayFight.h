#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "core/hub/ListenerList.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "main/AutoplayStage.h"

namespace drovanel {

class EntityEventHandler;
class GameObject;
class PlayerEventHandler;
struct HealthEventData;

// The autoplay's fight at the training target, before the walk: it takes the stone hatchet in
// hand, walks up to the target and lands blows, steps back and throws a spear, then fires a
// revolver; then it walks to the nearest rock and holds Interact to mine it. It aims and presses
// through the named input ("Mouse X", "Mouse Y", "Vertical", "Attack", "Interact") as a player's
// mouse and keys would. It counts the hits each weapon landed on the target, what health the
// target has left and the stone it gathered, for the autoplay's summary.
class AutoplayFighter : public AutoplayStage {
 public:
  // The weapons tried, in order; the stage names the summary uses.
  enum class Stage { Waiting, Melee, Spear, Firearm, Gather, Done };
  static constexpr const char* MELEE_WEAPON = "StoneHatchet";
  static constexpr const char* SPEAR = "WoodenSpear";
  static constexpr const char* FIREARM = "Revolver";
  // The name of the practice dummy's scene object.
  static constexpr const char* TARGET_NAME = "TrainingTarget";

  Stage CurrentStage() const { return _stage; }
  bool Done() const override { return _stage == Stage::Done; }
  std::string Title() const override { return "fight"; }
  int Hits(Stage stage) const { return _hits[static_cast<size_t>(stage)]; }
  // The target's health and maximum; nullopt when no target was found.
  std::optional<Vector2> TargetHealth() const;
  // The least health the target had during the fight (it refills itself a while after a blow).
  float LowestTargetHealth() const { return _lowest; }
  // Stone the gather stage added to the pocket and bag.
  int Gathered() const { return _gathered; }
  // "melee 4 hits, spear 1 hit, firearm 3 hits; training target down to 58/300 health, 300 now;
  // gathered 5 stone".
  std::string Summary() const override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Begin(PlayerEventHandler& player, EntityEventHandler& target);
  void Advance(PlayerEventHandler& player, float now);
  void NextStage(float now);
  // What the current stage aims at: the target, or the rock being mined.
  std::optional<Vector3> AimPoint() const;
  float HorizontalDistance(const PlayerEventHandler& player) const;
  void AdvanceGather(PlayerEventHandler& player, float now);
  void On_TargetHealthChanged(const HealthEventData& data);

  Stage _stage = Stage::Waiting;
  float _stageStart = 0;
  float _appeared = -1;
  float _lastAttack = -100;
  int _attacks = 0;
  bool _equipped = false;
  bool _reequipped = false;
  int _hits[6] = {0, 0, 0, 0, 0, 0};
  Ref<GameObject> _rock;
  int _stoneBefore = 0;
  int _gathered = 0;
  Ref<EntityEventHandler> _target;
  Ref<PlayerEventHandler> _player;
  ListenerId _healthListener = 0;
  bool _listening = false;
  float _lowest = 0;
};

}  // namespace drovanel
