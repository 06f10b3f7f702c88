#pragma once
#include <map>
#include <string>
#include <vector>

#include "main/AutoplayStage.h"
#include "platform/math/Math.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AISettings;
class GameObject;
class LootObject;
class PlayerEventHandler;

namespace autoplay {

// What the autoplay carries to fight with: the item's name, the damage of one blow or shot, the
// reach (metres) and the least seconds between two attacks.
struct Weapon {
  enum class Kind { Firearm, Melee, Spear };
  std::string name;
  Kind kind = Kind::Melee;
  float damage = 0;
  float reach = 0;
  float between = 1;
};

// The figures the fight-or-flee choice weighs.
struct Standoff {
  float playerHealth = 0;
  float playerMaxHealth = 0;
  float creatureHealth = 0;
  float creatureBite = 0;  // health one bite takes off the player
  float weaponDamage = 0;  // health one blow or shot takes off the creature
};

// Whether to run rather than fight: when the player's health is below LOW_HEALTH of its maximum,
// when the creature would need more blows to fall than the player can take bites (the TRex for a
// player with a revolver), or more than MAX_BLOWS (a long brawl with bare hands). A creature that
// cannot bite is never fled from; a player with nothing that hurts flees from everything that can.
constexpr float LOW_HEALTH = 0.3f;
constexpr float MAX_BLOWS = 12.f;
bool ShouldFlee(const Standoff& standoff);

}  // namespace autoplay

// The autoplay's answer to the island's hunters, whatever chapter is playing: when a creature
// hunts the player (it senses the player and its brain pursues KillPlayer) within THREAT_RANGE
// metres, it takes the input out of turn (Interrupting) and either fights the creature with the best
// weapon carried (a firearm, else a hatchet or another melee tool, else a spear, else bare hands),
// aiming at its body and attacking through the named input as a player would, or runs from it along
// the navigation mesh with Run held (autoplay::ShouldFlee). Cornered (running for FLEE_LIMIT
// seconds, or caught up with) it turns and fights that creature to the end. After a kill it walks to the body, presses
// Interact on it and takes all on the loot screen. Every decision goes to the output. It counts the creatures met (by
// kind), killed and fled from and the bodies looted, and adds the nights the sleeper slept to its summary. It never
// holds the other chapters up (it is always done).
class AutoplaySurvivor : public AutoplayStage {
 public:
  enum class Mode { Watching, Fighting, Fleeing, Looting };
  static constexpr float THREAT_RANGE = 30.f;
  // A flight is over this far from the creature, or when it gives up the hunt.
  static constexpr float SAFE_DISTANCE = 40.f;
  static constexpr float FLEE_LIMIT = 30.f;
  static constexpr float FIGHT_LIMIT = 30.f;
  static constexpr float LOOT_LIMIT = 15.f;

  bool Done() const override { return true; }
  bool Interrupting() const override { return _mode != Mode::Watching; }
  std::string Title() const override { return "survive"; }
  // "met 3 creatures (2 Velociraptor, 1 TRex), killed 1, fled from 1, looted 1 body; slept 1 night".
  std::string Summary() const override;

  Mode CurrentMode() const { return _mode; }
  int Met() const { return static_cast<int>(_met.size()); }
  int Killed() const { return _killed; }
  int Fled() const { return _fled; }
  int Looted() const { return _looted; }

 protected:
  void Update() override;

 private:
  AISettings* FindThreat(PlayerEventHandler& player) const;
  void Meet(AISettings& creature);
  void Answer(PlayerEventHandler& player, AISettings& creature, float now);
  void Fight(PlayerEventHandler& player, AISettings& creature, float now);
  void Flee(PlayerEventHandler& player, AISettings& creature, float now);
  void Loot(PlayerEventHandler& player, float now);
  void StartLooting(AISettings& creature, float now);
  void WalkToBody(GameObject& body, const std::string& kind, float now);
  void LootLeftBody(const PlayerEventHandler& player, float now);
  void Stand(const char* why);
  bool PickFleePoint(const PlayerEventHandler& player, const Vector3& from);
  bool Inland(const Vector3& spot) const;
  bool TakeInHand(PlayerEventHandler& player);
  std::string KindOf(const AISettings& creature) const;

  Mode _mode = Mode::Watching;
  Ref<AISettings> _creature;
  Ref<GameObject> _body;
  std::string _bodyKind;
  std::vector<Ref<GameObject>> _bodies;  // killed, not looted yet
  float _modeStart = 0;
  float _lastAttack = -100;
  float _drawnAt = 0;
  float _nextCheck = 0;
  float _nextFleePoint = 0;
  int _lootPhase = 0;
  float _lootPressed = 0;
  Vector3 _fleePoint{0};
  autoplay::Weapon _weapon;
  bool _armed = false;
  bool _standGround = false;  // cornered once: it fights this creature to the end
  autoplay::PathWalker _walker;

  std::vector<ObjectId> _met;
  std::map<std::string, int> _metByKind;
  int _killed = 0;
  int _fled = 0;
  int _looted = 0;
  int _itemsLooted = 0;
};

}  // namespace drovanel
