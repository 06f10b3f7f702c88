#include "main/AutoplayFight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "entities/EntityEventHandler.h"
#include "entities/HealthEventData.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastTargets.h"
#include "platform/scene/World.h"
#include "world/MineableObject.h"

namespace drovanel {

using autoplay::Aim;
using autoplay::AimAt;
using autoplay::Flat;

namespace {
// Seconds after the player appears before the fight starts (the screens settle, the tool is drawn).
constexpr float START_DELAY = 1.5f;
// Time for a newly equipped item to be drawn before it is used.
constexpr float DRAW_WAIT = 1.2f;
// How close the melee stage walks, and how far the spear and the revolver stand off.
constexpr float MELEE_DISTANCE = 1.6f;
constexpr float RANGED_DISTANCE = 7.f;
// How well the view must point at the target to attack (degrees).
constexpr float AIMED = 3.f;

struct StagePlan {
  const char* name;
  const char* item;
  int attacks;
  float between;  // seconds between attacks
  float linger;   // seconds after the last attack (a spear's flight)
  float limit;    // the stage ends after this long whatever happened
};
constexpr StagePlan PLANS[] = {
    {"waiting", nullptr, 0, 0, 0, 0},
    {"melee", AutoplayFighter::MELEE_WEAPON, 6, 1.2f, 0.5f, 20.f},
    {"spear", AutoplayFighter::SPEAR, 2, 1.8f, 2.5f, 20.f},
    {"firearm", AutoplayFighter::FIREARM, 7, 0.6f, 1.f, 15.f},
    {"gather", nullptr, 0, 0, 0, 25.f},
    {"done", nullptr, 0, 0, 0, 0},
};
const StagePlan& PlanOf(AutoplayFighter::Stage stage) { return PLANS[static_cast<size_t>(stage)]; }

// How close the gather stage walks to the rock, and how long it holds Interact there.
constexpr float ROCK_DISTANCE = 1.6f;
constexpr float MINING_SECONDS = 7.f;

// Where the autoplay aims on the target: the pivot of its first hit box, else a chest's height.
Vector3 TargetPoint(const EntityEventHandler& target) {
  if (auto* box = target.Object().GetComponentInChildren<IRaycastHitBox>()) return box->HitPivotPoint();
  return target.GetTransform().Position() + Vector3(0, 1.2f, 0);
}

// The nearest rock (a resource broken with a rock-breaking tool) that can be mined now, or null.
GameObject* NearestRock(World& world, const Vector3& from) {
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (MineableObject* m : world.FindObjectsOfType<MineableObject>()) {
    if (m->IsMinedOut() || !m->m_NeedsTool || m->m_RequiredToolPurpose != ToolPurpose::BreakRocks) continue;
    const float d = glm::length(m->GetTransform().Position() - from);
    if (!best || d < bestDistance) {
      best = &m->Object();
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

std::optional<Vector2> AutoplayFighter::TargetHealth() const {
  const EntityEventHandler* target = _target.Get();
  if (!target) return std::nullopt;
  return Vector2(target->Health.Current(), target->Health.MaxHealth());
}

std::string AutoplayFighter::Summary() const {
  char text[256];
  const auto hits = [this](Stage s) { return Hits(s); };
  const auto plural = [](int n) { return n == 1 ? "" : "s"; };
  const std::optional<Vector2> health = TargetHealth();
  char target[96] = "no training target found";
  if (health)
    std::snprintf(target, sizeof target, "training target down to %.1f/%.0f health, %.1f now", _lowest, health->y,
                  health->x);
  std::snprintf(text, sizeof text, "melee %d hit%s, spear %d hit%s, firearm %d hit%s; %s; gathered %d stone",
                hits(Stage::Melee), plural(hits(Stage::Melee)), hits(Stage::Spear), plural(hits(Stage::Spear)),
                hits(Stage::Firearm), plural(hits(Stage::Firearm)), target, _gathered);
  return text;
}

void AutoplayFighter::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player || !MyTurn()) return;
  if (_stage == Stage::Done) {
    // The hatchet back in hand for the walk, once the mining has put back what it took out.
    if (!_reequipped && !player->Interact.Active()) {
      autoplay::Equip(*player, MELEE_WEAPON);
      _reequipped = true;
    }
    return;
  }
  const float now = world.GetClock().Time();
  if (_appeared < 0) _appeared = now;
  if (_stage == Stage::Waiting) {
    if (now - _appeared < START_DELAY) return;
    GameObject* found = world.Find(TARGET_NAME);
    EntityEventHandler* target = found ? found->GetComponentInChildren<EntityEventHandler>() : nullptr;
    if (!target) {
      std::printf("autoplay: no training target on the island; the fight is skipped\n");
      _stage = Stage::Done;
      return;
    }
    Begin(*player, *target);
    NextStage(now);
  }
  Advance(*player, now);
}

void AutoplayFighter::Begin(PlayerEventHandler& player, EntityEventHandler& target) {
  _player = &player;
  _target = &target;
  _lowest = target.Health.Current();
  _healthListener = target.ChangeHealth.AddListener(this, &AutoplayFighter::On_TargetHealthChanged);
  _listening = true;
  // The ranged weapons are the autoplay's own kit: a new game starts with the hatchet only.
  if (auto* inventory = LocateService<IPlayerInventory>(true)) {
    for (const char* item : {SPEAR, FIREARM}) {
      int32_t added = 0;
      if (!autoplay::FindCarried(item)) inventory->AddItem(item, 1, added);
    }
  }
}

void AutoplayFighter::NextStage(float now) {
  _stage = static_cast<Stage>(static_cast<int>(_stage) + 1);
  _stageStart = now;
  _attacks = 0;
  _lastAttack = -100;
  _equipped = false;
  std::printf("autoplay: fight stage %s\n", PlanOf(_stage).name);
  if (_stage == Stage::Gather) {
    const PlayerEventHandler* player = _player.Get();
    _rock = player ? NearestRock(GetWorld(), player->GetTransform().Position()) : nullptr;
    _stoneBefore = autoplay::CountCarried("Stone");
    if (!_rock) std::printf("autoplay: no rock to mine\n");
  }
  if (_stage == Stage::Done) {
    autoplay::Release(GetWorld());
    std::printf("autoplay: fight over: %s\n", Summary().c_str());
  }
  std::fflush(stdout);
}

void AutoplayFighter::Advance(PlayerEventHandler& player, float now) {
  if (_stage == Stage::Gather) {
    AdvanceGather(player, now);
    return;
  }
  const StagePlan& plan = PlanOf(_stage);
  if (!_equipped) {
    _equipped = true;
    if (plan.item && !autoplay::Equip(player, plan.item)) std::printf("autoplay: could not take %s in hand\n", plan.item);
  }
  const std::optional<Vector3> point = AimPoint();
  const Aim aim = point ? AimAt(player, *point) : Aim{};
  const float distance = HorizontalDistance(player);
  float move = 0;
  const bool facing = std::abs(aim.yawError) < 20.f;
  if (_stage == Stage::Melee && distance > MELEE_DISTANCE && facing) move = 1;
  if (_stage != Stage::Melee && distance < RANGED_DISTANCE - 0.5f) move = -1;
  const bool inPlace = _stage == Stage::Melee ? distance <= MELEE_DISTANCE + 0.3f : distance >= RANGED_DISTANCE - 1.5f;
  const bool aimed = std::abs(aim.yawError) < AIMED && std::abs(aim.pitchError) < AIMED;
  const bool attack = _attacks < plan.attacks && inPlace && aimed && now - _stageStart > DRAW_WAIT &&
                      now - _lastAttack >= plan.between;
  if (attack) {
    _lastAttack = now;
    ++_attacks;
  }
  // A player aims down the sights with a firearm: the shots spread less.
  autoplay::Send(GetWorld(), move, aim, {.attack = attack, .aim = _stage == Stage::Firearm});
  const bool finished = _attacks >= plan.attacks && now - _lastAttack >= plan.linger;
  if (finished || now - _stageStart > plan.limit) NextStage(now);
}

std::optional<Vector3> AutoplayFighter::AimPoint() const {
  if (_stage == Stage::Gather) {
    const GameObject* rock = _rock.Get();
    if (!rock) return std::nullopt;
    if (const auto* m = rock->GetComponent<MineableObject>()) return m->HitPivotPoint();
    return rock->GetTransform().Position();
  }
  const EntityEventHandler* target = _target.Get();
  if (!target) return std::nullopt;
  return TargetPoint(*target);
}

float AutoplayFighter::HorizontalDistance(const PlayerEventHandler& player) const {
  const GameObject* rock = _rock.Get();
  const EntityEventHandler* target = _target.Get();
  const GameObject* what = _stage == Stage::Gather ? rock : target ? &target->Object() : nullptr;
  if (!what) return 0;
  return glm::length(Flat(what->GetTransform().Position() - player.GetTransform().Position()));
}

// Walks up to the rock facing it, then holds Interact: the rock puts the best tool in hand and
// every landed swing adds its stone.
void AutoplayFighter::AdvanceGather(PlayerEventHandler& player, float now) {
  const StagePlan& plan = PlanOf(_stage);
  const std::optional<Vector3> point = AimPoint();
  const GameObject* rock = _rock.Get();
  const auto* mineable = rock ? rock->GetComponent<MineableObject>() : nullptr;
  if (!point || !mineable) {
    NextStage(now);
    return;
  }
  const Aim aim = AimAt(player, *point);
  const float distance = HorizontalDistance(player);
  const bool facing = std::abs(aim.yawError) < 20.f;
  const float move = distance > ROCK_DISTANCE && facing ? 1.f : 0.f;
  const bool there = distance <= ROCK_DISTANCE + 0.3f && std::abs(aim.yawError) < 6.f;
  if (there && _lastAttack < 0) _lastAttack = now;  // when the mining began
  const bool mining = there || (_lastAttack >= 0 && now - _lastAttack < MINING_SECONDS);
  autoplay::Send(GetWorld(), move, aim, {.interact = mining && !mineable->IsMinedOut()});
  _gathered = autoplay::CountCarried("Stone") - _stoneBefore;
  const bool done = mineable->IsMinedOut() || (_lastAttack >= 0 && now - _lastAttack >= MINING_SECONDS);
  if (done || now - _stageStart > plan.limit) {
    std::printf("autoplay: gathered %d stone from %s\n", _gathered, rock->Name().c_str());
    NextStage(now);
  }
}

void AutoplayFighter::On_TargetHealthChanged(const HealthEventData& data) {
  if (!(data.Delta < 0) || _stage == Stage::Waiting || _stage == Stage::Done) return;
  const PlayerEventHandler* player = _player.Get();
  if (player && data.Damager.Get() != player) return;
  ++_hits[static_cast<size_t>(_stage)];
  if (const EntityEventHandler* target = _target.Get()) _lowest = std::min(_lowest, target->Health.Current());
}

void AutoplayFighter::OnDestroy() {
  if (!_listening) return;
  if (EntityEventHandler* target = _target.Get()) target->ChangeHealth.RemoveListener(_healthListener);
  _listening = false;
}

}  // namespace drovanel
