#include "main/AutoplaySurvive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/AppModel.h"
#include "creatures/AIEventHandler.h"
#include "creatures/AISettings.h"
#include "creatures/AnimalStatsUpdater.h"
#include "creatures/LootOnDeath.h"
#include "creatures/brain/AIBrain.h"
#include "creatures/brain/Goal.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/HitBox.h"
#include "firstperson/RaycastData.h"
#include "items/InventoryController.h"
#include "items/SavableItem.h"
#include "main/AutoplaySleep.h"
#include "platform/graphics/Camera.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "core/IWaterQuery.h"
#include "world/IslandBounds.h"
#include "screens/LootUIController.h"
#include "world/LootObject.h"

namespace drovanel {

using autoplay::Aim;
using autoplay::AimAt;
using autoplay::FlatDistance;
using autoplay::Weapon;

namespace {
// How often the choice between fighting and running is weighed again (seconds).
constexpr float CHECK_SECONDS = 0.5f;
// Time for a weapon taken in hand to be drawn before it is used.
constexpr float WEAPON_DRAW_WAIT = 1.2f;
// How well the view must point at the creature to attack (degrees).
constexpr float AIMED_AT_BODY = 4.f;
// A firearm is fired from no farther than this; nearer than the reach, where the shots spread less.
constexpr float FIRING_RANGE = 22.f;
// Nearer than this a firearm steps back: a small creature at the feet is out of the view's reach.
constexpr float TOO_CLOSE_TO_FIRE = 3.f;
// A spear is thrown from no farther than this.
constexpr float THROWING_RANGE = 12.f;
// How far ahead a flight aims (metres), and how often it picks its point again (seconds).
constexpr float FLEE_STRIDE = 35.f;
constexpr float FLEE_REPICK = 4.f;
// Fleeing, a creature this near after this long has caught up: running on only shows it the back.
constexpr float CAUGHT_UP = 4.f;
constexpr float CAUGHT_UP_SECONDS = 3.f;
// A flight ends no lower than this above the sea and no nearer the island's walls than this.
constexpr float SHORE_HEIGHT = 1.f;
constexpr float SHORE_DISTANCE = 25.f;
// Within this many metres (flat) the walk to a body aims at the body itself.
constexpr float NEAR_BODY = 2.5f;
constexpr float LOOT_OPEN_WAIT = 2.f;

bool Hunting(AISettings& creature) {
  const AIBrain* brain = creature.Brain();
  const Goal* goal = brain ? brain->CurrentGoal() : nullptr;
  return goal && std::string_view(goal->TypeName()) == "KillPlayer" && creature.Detection().HasTarget();
}

bool Alive(AISettings& creature) {
  const AIEventHandler* ai = creature.AI();
  return ai && ai->Health.Current() > 0;
}

// Where to aim on the creature: the hit box that takes blows as they come (the body), else the first.
Vector3 AimPoint(const AISettings& creature) {
  const std::vector<HitBox*> boxes = creature.Object().GetComponentsInChildren<HitBox>();
  for (const HitBox* box : boxes)
    if (box->DamageMultiplier() == 1.f) return box->GetTransform().Position();
  if (!boxes.empty()) return boxes.front()->GetTransform().Position();
  return creature.GetTransform().Position() + Vector3(0, 0.8f, 0);
}

bool Carried(const PlayerEventHandler& player, const std::string& name) {
  const std::shared_ptr<SavableItem>& inHand = player.EquippedItem.Get();
  return (inHand && inHand->Name() == name) || autoplay::FindCarried(name) != nullptr;
}

// The best weapon carried: firearms before melee tools before spears, the most damage first;
// bare hands when nothing else is carried (no damage when the configuration lacks them).
Weapon BestWeapon(const PlayerEventHandler& player) {
  const GameStateDto& config = AppModel::GameState();
  Weapon best;
  const auto consider = [&](const std::string& name, Weapon::Kind kind, float damage, float reach, float between) {
    if (name == "BareHands" || !Carried(player, name)) return;
    const bool better = best.name.empty() || kind < best.kind || (kind == best.kind && damage > best.damage);
    if (better) best = Weapon{name, kind, damage, reach, std::max(between, 0.1f)};
  };
  for (const auto& gun : config.HitscansConfig().hitscans)
    consider(gun.name, Weapon::Kind::Firearm, gun.damagePerShot, gun.maxReach, 0.6f);
  for (const auto& tool : config.MeleesConfig().melees)
    consider(tool.name, Weapon::Kind::Melee, tool.damagePerHit, tool.maxReach, tool.timeBetweenAttacks + 0.1f);
  for (const auto& spear : config.SpearsConfig().spears)
    consider(spear.name, Weapon::Kind::Spear, spear.damagePerlaunch, spear.maxReach, 1.8f);
  if (best.name.empty()) {
    best = Weapon{"BareHands", Weapon::Kind::Melee, 0, 1.5f, 1.f};
    for (const auto& tool : config.MeleesConfig().melees)
      if (tool.name == "BareHands")
        best = Weapon{tool.name, Weapon::Kind::Melee, tool.damagePerHit, tool.maxReach, 1.f};
  }
  return best;
}


const char* Plural(int n) { return n == 1 ? "" : "s"; }
}  // namespace

namespace autoplay {

bool ShouldFlee(const Standoff& s) {
  if (s.creatureBite <= 0) return false;
  if (s.playerMaxHealth > 0 && s.playerHealth < LOW_HEALTH * s.playerMaxHealth) return true;
  if (s.weaponDamage <= 0) return true;
  const float bitesTaken = std::ceil(s.playerHealth / s.creatureBite);
  const float blowsNeeded = std::ceil(s.creatureHealth / s.weaponDamage);
  return blowsNeeded > bitesTaken || blowsNeeded > MAX_BLOWS;
}

}  // namespace autoplay

std::string AutoplaySurvivor::Summary() const {
  std::string kinds;
  for (const auto& [kind, count] : _metByKind)
    kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
  char text[512];
  std::snprintf(text, sizeof text, "met %d creature%s%s%s%s, killed %d, fled from %d, looted %d bod%s", Met(),
                Plural(Met()), kinds.empty() ? "" : " (", kinds.c_str(), kinds.empty() ? "" : ")", _killed, _fled,
                _looted, _looted == 1 ? "y" : "ies");
  std::string line = text;
  if (_itemsLooted > 0) line += " (" + std::to_string(_itemsLooted) + " item" + Plural(_itemsLooted) + ")";
  if (const AutoplaySleeper* sleeper = Object().GetComponent<AutoplaySleeper>())
    line += "; slept " + std::to_string(sleeper->NightsSlept()) + " night" + Plural(sleeper->NightsSlept());
  return line;
}

void AutoplaySurvivor::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player) return;
  const float now = world.GetClock().Time();
  if (player->Health.Current() <= 0 || player->Sleep.Active()) {
    if (_mode != Mode::Watching) Stand(player->Sleep.Active() ? "the player is asleep" : "the player died");
    return;
  }
  if (_mode == Mode::Looting) {
    // A new hunter comes first; the body waits.
    if (AISettings* threat = FindThreat(*player)) {
      std::printf("autoplay: survive: leaving the body, a %s hunts the player\n", KindOf(*threat).c_str());
      _mode = Mode::Watching;
      autoplay::Release(world);
      autoplay::CloseInventory();
    } else {
      Loot(*player, now);
      return;
    }
  }
  AISettings* creature = _creature.Get();
  if (_mode == Mode::Watching) {
    if (now < _nextCheck) return;
    _nextCheck = now + CHECK_SECONDS;
    creature = FindThreat(*player);
    if (!creature) {
      LootLeftBody(*player, now);
      return;
    }
    _creature = creature;
    Meet(*creature);
    autoplay::CloseInventory();
    _modeStart = now;
    _nextCheck = 0;
  }
  if (!creature) {
    Stand("the creature is gone");
    return;
  }
  Answer(*player, *creature, now);
}

AISettings* AutoplaySurvivor::FindThreat(PlayerEventHandler& player) const {
  const Vector3 feet = player.GetTransform().Position();
  AISettings* nearest = nullptr;
  float nearestDistance = THREAT_RANGE;
  for (AISettings* creature : GetWorld().FindObjectsOfType<AISettings>()) {
    if (!Alive(*creature) || !Hunting(*creature)) continue;
    const float d = glm::length(creature->GetTransform().Position() - feet);
    if (d < nearestDistance) {
      nearest = creature;
      nearestDistance = d;
    }
  }
  return nearest;
}

std::string AutoplaySurvivor::KindOf(const AISettings& creature) const {
  if (const auto* stats = creature.Object().GetComponent<AnimalStatsUpdater>(); stats && !stats->KindName().empty())
    return stats->KindName();
  return creature.Object().Name();
}

void AutoplaySurvivor::Meet(AISettings& creature) {
  const ObjectId id = creature.Object().Id();
  const Vector3 at = creature.GetTransform().Position();
  const bool first = std::find(_met.begin(), _met.end(), id) == _met.end();
  if (first) {
    _met.push_back(id);
    ++_metByKind[KindOf(creature)];
  }
  std::printf("autoplay: survive: a %s hunts the player at (%.1f, %.1f, %.1f)%s\n", KindOf(creature).c_str(), at.x,
              at.y, at.z, first ? "" : " again");
  std::fflush(stdout);
}

// Weighs fighting against running every CHECK_SECONDS, then plays this frame of the answer.
void AutoplaySurvivor::Answer(PlayerEventHandler& player, AISettings& creature, float now) {
  const float distance = glm::length(creature.GetTransform().Position() - player.GetTransform().Position());
  if (!Alive(creature)) {
    ++_killed;
    std::printf("autoplay: survive: the %s is dead (%d killed)\n", KindOf(creature).c_str(), _killed);
    StartLooting(creature, now);
    return;
  }
  if (now >= _nextCheck) {
    _nextCheck = now + CHECK_SECONDS;
    if (!Hunting(creature) && distance > THREAT_RANGE) {
      Stand(_mode == Mode::Fleeing ? "got away" : "the creature gave up the hunt");
      return;
    }
    if (_mode == Mode::Fleeing && distance > SAFE_DISTANCE) {
      Stand("got away");
      return;
    }
    const Weapon weapon = BestWeapon(player);
    const autoplay::Standoff standoff{player.Health.Current(), player.Health.MaxHealth(),
                                      creature.AI()->Health.Current(), creature.HitDamage(), weapon.damage};
    // A flight lasts until it got away, or until it has gone on too long or the creature has
    // caught up (cornered: it fights).
    const bool caughtUp = distance < CAUGHT_UP && now - _modeStart > CAUGHT_UP_SECONDS;
    const bool cornered = _mode == Mode::Fleeing && (now - _modeStart > FLEE_LIMIT || caughtUp);
    const bool tooLong = _mode == Mode::Fighting && now - _modeStart > FIGHT_LIMIT;
    if (cornered) _standGround = true;  // no more running from this one
    const bool flee = (_mode == Mode::Fleeing && !cornered) ||
                      (_mode != Mode::Fleeing && !_standGround && autoplay::ShouldFlee(standoff)) || tooLong;
    if (flee && _mode != Mode::Fleeing) {
      ++_fled;
      std::printf(
          "autoplay: survive: running from the %s %.1f m away (player health %.0f, its health %.0f, %s %.0f a %s)\n",
          KindOf(creature).c_str(), distance, standoff.playerHealth, standoff.creatureHealth, weapon.name.c_str(),
          weapon.damage, tooLong ? "blow, and the fight lasts too long" : "blow");
      _mode = Mode::Fleeing;
      _modeStart = now;
      _nextFleePoint = 0;
      _walker.Reset();
    } else if (!flee && _mode != Mode::Fighting) {
      std::printf("autoplay: survive: fighting the %s %.1f m away with %s%s\n", KindOf(creature).c_str(), distance,
                  weapon.name.c_str(), cornered ? " (cornered)" : "");
      _mode = Mode::Fighting;
      _modeStart = now;
      _weapon = weapon;
      _armed = false;
      _walker.Reset();
    }
    std::fflush(stdout);
  }
  autoplay::CloseInventory();  // a screen left open would hold the view still
  if (_mode == Mode::Fighting) Fight(player, creature, now);
  if (_mode == Mode::Fleeing) Flee(player, creature, now);
}

bool AutoplaySurvivor::TakeInHand(PlayerEventHandler& player) {
  if (_armed) return true;
  _armed = true;
  _drawnAt = GetWorld().GetClock().Time();
  if (_weapon.name == "BareHands") return true;
  if (!autoplay::Equip(player, _weapon.name)) {
    std::printf("autoplay: survive: could not take %s in hand\n", _weapon.name.c_str());
    return false;
  }
  return true;
}

void AutoplaySurvivor::Fight(PlayerEventHandler& player, AISettings& creature, float now) {
  TakeInHand(player);
  const Vector3 target = AimPoint(creature);
  const Aim aim = AimAt(player, target);
  const float distance = FlatDistance(target, player.GetTransform().Position());
  const bool facing = std::abs(aim.yawError) < 20.f;
  float range = _weapon.reach;
  if (_weapon.kind == Weapon::Kind::Firearm) range = std::min(range, FIRING_RANGE);
  if (_weapon.kind == Weapon::Kind::Spear) range = std::min(range, THROWING_RANGE);
  if (_weapon.kind == Weapon::Kind::Melee) range = std::max(range - 0.2f, 0.8f);
  if (distance > range + 4.f) {
    // Far off: along the mesh, round what stands between.
    _walker.Steer(GetWorld(), player, target, now);
    return;
  }
  const bool aimed = std::abs(aim.yawError) < AIMED_AT_BODY && std::abs(aim.pitchError) < AIMED_AT_BODY;
  const bool attack = aimed && distance <= range && now - _drawnAt > WEAPON_DRAW_WAIT && now - _lastAttack >= _weapon.between;
  if (attack) _lastAttack = now;
  float move = facing && distance > range ? 1.f : 0.f;
  if (_weapon.kind == Weapon::Kind::Firearm && distance < TOO_CLOSE_TO_FIRE) move = -1.f;
  autoplay::Send(GetWorld(), move, aim, {.attack = attack, .aim = _weapon.kind == Weapon::Kind::Firearm});
  // A thrown spear leaves the hand: the next best weapon carried takes over.
  if (attack && _weapon.kind == Weapon::Kind::Spear) {
    _weapon = BestWeapon(player);
    _armed = false;
  }
}

// Whether a flight may end at `spot`: on dry land well above the sea, inland of the shore.
bool AutoplaySurvivor::Inland(const Vector3& spot) const {
  const IWaterQuery* water = GetWorld().Services().Find<IWaterQuery>();
  const std::optional<WaterSample> sea = water ? water->WaterAt(spot) : std::nullopt;
  if (sea && spot.y < sea->surfaceHeight + SHORE_HEIGHT) return false;
  const IslandBounds* bounds = GetWorld().FindObjectOfType<IslandBounds>();
  return !bounds || bounds->DistanceInside(spot) > SHORE_DISTANCE;
}

bool AutoplaySurvivor::PickFleePoint(const PlayerEventHandler& player, const Vector3& from) {
  NavigationWorld& navigation = NavigationWorld::Of(GetWorld());
  const Vector3 feet = player.GetTransform().Position();
  Vector3 away = autoplay::Flat(feet - from);
  if (glm::length(away) < 1e-3f) away = Vector3(0, 0, 1);
  away = glm::normalize(away);
  // Away from the creature and a little towards the island's middle, then turning aside more and
  // more (the sea may lie straight ahead).
  if (const IslandBounds* bounds = GetWorld().FindObjectOfType<IslandBounds>()) {
    const Vector3 inland = autoplay::Flat(bounds->Middle() - feet);
    if (glm::length(inland) > 1e-3f) away = glm::normalize(away + 0.5f * glm::normalize(inland));
  }
  for (float turn : {0.f, 40.f, -40.f, 80.f, -80.f, 120.f, -120.f}) {
    const Vector3 direction = glm::angleAxis(glm::radians(turn), Vector3(0, 1, 0)) * away;
    const std::optional<NavMeshHit> spot = navigation.SamplePosition(feet + direction * FLEE_STRIDE, 8.f);
    if (!spot || !Inland(spot->position)) continue;
    NavMeshPath path;
    navigation.CalculatePath(feet, spot->position, path);
    if (path.status != NavMeshPathStatus::PathComplete) continue;
    _fleePoint = spot->position;
    return true;
  }
  return false;
}

void AutoplaySurvivor::Flee(PlayerEventHandler& player, AISettings& creature, float now) {
  const Vector3 feet = player.GetTransform().Position();
  if (now >= _nextFleePoint || FlatDistance(_fleePoint, feet) < 2.f) {
    _nextFleePoint = now + FLEE_REPICK;
    if (!PickFleePoint(player, creature.GetTransform().Position())) {
      // Nowhere inland ahead: towards the island's middle, past the creature if need be.
      const IslandBounds* bounds = GetWorld().FindObjectOfType<IslandBounds>();
      _fleePoint = bounds ? bounds->Middle() : feet + autoplay::Flat(feet - creature.GetTransform().Position());
    }
    _walker.Reset();
  }
  _walker.Steer(GetWorld(), player, _fleePoint, now, {.run = true});
}

void AutoplaySurvivor::StartLooting(AISettings& creature, float now) {
  autoplay::Release(GetWorld());
  _creature.Reset();
  const auto* onDeath = creature.Object().GetComponent<LootOnDeath>();
  if (!onDeath || !onDeath->LootContainer()) {
    Stand("the body holds no loot container");
    return;
  }
  _bodies.emplace_back(&creature.Object());
  WalkToBody(creature.Object(), KindOf(creature), now);
}

void AutoplaySurvivor::WalkToBody(GameObject& body, const std::string& kind, float now) {
  _body = &body;
  _bodyKind = kind;
  _mode = Mode::Looting;
  _modeStart = now;
  _lootPhase = 0;
  _walker.Reset();
  const Vector3 at = body.GetTransform().Position();
  std::printf("autoplay: survive: walking to the %s's body at (%.1f, %.1f, %.1f)\n", kind.c_str(), at.x, at.y, at.z);
  std::fflush(stdout);
}

// A body left behind when another hunter came, once no creature hunts: still within reach and
// still holding loot, it is looted now.
void AutoplaySurvivor::LootLeftBody(const PlayerEventHandler& player, float now) {
  std::erase_if(_bodies, [&](const Ref<GameObject>& ref) {
    const GameObject* body = ref.Get();
    const auto* onDeath = body ? body->GetComponent<LootOnDeath>() : nullptr;
    const LootObject* loot = onDeath ? onDeath->LootContainer() : nullptr;
    return !loot || !loot->IsActiveAndEnabled() || !loot->HasAnyItem() ||
           FlatDistance(body->GetTransform().Position(), player.GetTransform().Position()) > THREAT_RANGE;
  });
  if (_bodies.empty()) return;
  GameObject& body = *_bodies.front().Get();
  const auto* stats = body.GetComponent<AnimalStatsUpdater>();
  WalkToBody(body, stats && !stats->KindName().empty() ? stats->KindName() : body.Name(), now);
}

// Up to the body until its loot container is under the crosshair, Interact, then take all.
void AutoplaySurvivor::Loot(PlayerEventHandler& player, float now) {
  GameObject* body = _body.Get();
  const auto* onDeath = body ? body->GetComponent<LootOnDeath>() : nullptr;
  LootObject* loot = onDeath ? onDeath->LootContainer() : nullptr;
  LootUIController* window = GetWorld().FindObjectOfType<LootUIController>(true);
  if (!loot || !window) {
    Stand(!window ? "no loot window in the scene" : "the body is gone");
    return;
  }
  if (now - _modeStart > LOOT_LIMIT) {
    autoplay::CloseInventory();
    Stand("could not loot the body in time");
    return;
  }
  if (_lootPhase == 0) {
    if (const InventoryController* inventory = InventoryController::Instance(); inventory && !inventory->IsClosed()) {
      autoplay::CloseInventory();
      return;
    }
    const Vector3 pivot = loot->HitPivotPoint();
    const Aim aim = AimAt(player, pivot);
    const std::shared_ptr<const RaycastData>& ray = player.RaycastData.Get();
    const bool underCrosshair = ray && ray->InteractableObject<LootObject>() == loot;
    const float distance = FlatDistance(pivot, player.GetTransform().Position());
    if (underCrosshair && std::abs(aim.yawError) < 15.f) {
      autoplay::Send(GetWorld(), 0, aim, {.interact = true});
      _lootPhase = 1;
      _lootPressed = now;
    } else if (distance < NEAR_BODY) {
      // Near: edge closer while facing it; a low body the view cannot tip down to is backed off from.
      float move = std::abs(aim.yawError) < 15.f && distance > 1.5f ? 0.5f : 0.f;
      if (std::abs(aim.pitchError) > 10.f && std::abs(aim.pitch) >= 1.f) move = -0.5f;
      autoplay::Send(GetWorld(), move, aim);
    } else {
      _walker.Steer(GetWorld(), player, pivot, now);
    }
    return;
  }
  autoplay::Release(GetWorld());
  if (_lootPhase == 1) {
    if (window->IsOpen()) {
      const int taken = window->TakeAll();
      ++_looted;
      _itemsLooted += taken;
      std::printf("autoplay: survive: looted the %s's body: took %d item%s\n", _bodyKind.c_str(), taken, Plural(taken));
      std::erase_if(_bodies, [&](const Ref<GameObject>& ref) { return ref.Get() == body; });
      _lootPhase = 2;
      _lootPressed = now;
    } else if (now - _lootPressed > LOOT_OPEN_WAIT) {
      _lootPhase = 0;  // press again
    }
    return;
  }
  // The screen closes as a player closes it, before the view turns again.
  autoplay::CloseInventory();
  const InventoryController* inventory = InventoryController::Instance();
  if (!inventory || inventory->IsClosed() || now - _lootPressed > LOOT_OPEN_WAIT) Stand("the body is looted");
}

void AutoplaySurvivor::Stand(const char* why) {
  if (_mode != Mode::Watching) {
    std::printf("autoplay: survive: %s; back to what it was doing\n", why);
    std::fflush(stdout);
    autoplay::Release(GetWorld());
  }
  _mode = Mode::Watching;
  _standGround = false;
  _creature.Reset();
  _body.Reset();
  _armed = false;
  _walker.Reset();
}

}  // namespace drovanel
