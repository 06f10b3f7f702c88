/*
 * Decides what a creature sees and which seen targets are still near. At intervals Update rebuilds
 * the visible list from distance, view angle and a ray, then refreshes the in-range list from a
 * sphere overlap, and writes the result to the brain's sight fact. A target enters the in-range
 * list by being seen but stays on it by nearness alone. Initialize must come first, since it
 * supplies the transform, the eyes and the overlap buffer.
 */
#include "creatures/EntityDetection.h"

#include <algorithm>
#include <cmath>

#include "creatures/AIEventHandler.h"
#include "creatures/brain/AIBrain.h"
#include "entities/PlayerEventHandler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
const Vector3 EYE_HEIGHT{0, 1, 0};

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
  return std::any_of(list.begin(), list.end(), [object](const Ref<GameObject>& r) { return r.Get() == object; });
}
}  // namespace

// The player's listeners capture this object, so they must be removed before it goes.
EntityDetection::~EntityDetection() { StopFollowingPlayer(); }

void EntityDetection::Initialize(Transform& transform, AIEventHandler* self) {
  m_Transform = &transform;
  m_Self = self;
  // Eyes already assigned are kept. If none are found either, Eyes() falls back to the creature's
  // own transform.
  if (!m_Eyes) {
    Transform* eyes = transform.Find("Eyes");
    if (!eyes) {
      // The eyes may sit deeper in the body.
      for (Transform* child : transform.Children())
        if ((eyes = child->Find("Eyes"))) break;
    }
    if (eyes) m_Eyes = &eyes->Object();
  }
  // The buffer is allocated once; scene data cannot make it huge.
  m_Overlapped.assign(static_cast<size_t>(std::clamp(m_MaxOverlapAmount, 1, 64)), nullptr);
  FollowPlayer(transform.Object().GetWorld().FindObjectOfType<PlayerEventHandler>());
}

void EntityDetection::FollowPlayer(PlayerEventHandler* player) {
  // Dropping the old listeners first keeps a repeated call from registering twice.
  StopFollowingPlayer();
  if (!player) return;
  m_Player = player;
  m_DeathListener = player->Death.AddListener([this] { On_PlayerDeath(); });
  m_RespawnListener = player->Respawn.AddListener([this](bool lose) { On_PlayerRespawn(lose); });
  // A player who died before this moment sends no new Death message, so the state is read from the
  // health.
  m_IsPlayerDead = player->Health.Current() <= 0;
}

void EntityDetection::StopFollowingPlayer() {
  if (PlayerEventHandler* player = m_Player.Get()) {
    player->Death.RemoveListener(m_DeathListener);
    player->Respawn.RemoveListener(m_RespawnListener);
  }
  m_Player.Reset();
}

Transform* EntityDetection::Eyes() const {
  if (GameObject* eyes = m_Eyes.Get()) return &eyes->GetTransform();
  return m_Transform;
}

PlayerEventHandler* EntityDetection::Player() const { return m_Player.Get(); }

void EntityDetection::On_PlayerDeath() { m_IsPlayerDead = true; }
void EntityDetection::On_PlayerRespawn(bool) { m_IsPlayerDead = false; }

void EntityDetection::Update(AIBrain* brain, float now) {
  // A delay of 0 switches searching off altogether. While IsAttacked is set the lists and the
  // sight fact are left as they are, and HasTarget answers true without them.
  if (m_TargetSearchDelay == 0 || IsAttacked || !brain || !m_Transform) return;
  // With a delay of 2 and the last search at 10, calls before 12 return here.
  if (now - m_LastTargetFindTime < m_TargetSearchDelay) return;
  // A player who came into the world after the creature is followed from the next search on.
  if (!m_Player) FollowPlayer(m_Transform->Object().GetWorld().FindObjectOfType<PlayerEventHandler>());
  // This order matters: the in-range step admits targets from the visible list just rebuilt.
  UpdateVisibleTargets();
  GetTargetsStillInRange();
  m_LastTargetFindTime = now;
  const int32_t inSight = Facts::IndexOf(Facts::PLAYER_IN_SIGHT);
  const bool sees = HasVisibleTarget();
  // Written only on a change, so the brain's state is left alone while the answer stays the same.
  if (brain->WorldState().Get(inSight) != sees) StateData::OverrideValue(inSight, sees, brain->WorldState());
}

// The list is emptied first, so each early return below means "not seen". The cheap tests of
// distance and angle come before the ray.
void EntityDetection::UpdateVisibleTargets() {
  m_VisibleTargets.clear();
  PlayerEventHandler* player = m_Player.Get();
  Transform* eyes = Eyes();
  if (m_IsPlayerDead || !player || !eyes) return;
  const Vector3 point = player->GetTransform().Position() + EYE_HEIGHT;
  const Vector3 from = eyes->Position();
  const float distance = glm::distance(point, from);
  // A distance of 0 is turned away too, because the direction is divided by it.
  if (distance <= 0 || distance > static_cast<float>(m_ViewRadius)) return;
  const Vector3 dir = (point - from) / distance;
  // Rounding can push the product slightly past 1, where acos gives no number; the clamp prevents
  // that.
  const float cosine = std::clamp(glm::dot(dir, eyes->Forward()), -1.f, 1.f);
  const float angle = glm::degrees(std::acos(cosine));
  // Half the angle counts to each side: with a view angle of 120, a player 59 degrees off is seen
  // and one at 60 is not.
  if (!(angle < static_cast<float>(m_ViewAngle / 2))) return;
  // An empty mask means nothing blocks the view, and the ray is skipped.
  if (m_ObstacleMask.value != 0 &&
      Physics::Raycast(from, dir, distance, m_ObstacleMask, QueryTriggerInteraction::Ignore))
    return;
  m_VisibleTargets.emplace_back(&player->Object());
}

void EntityDetection::GetTargetsStillInRange() {
  Transform* eyes = Eyes();
  if (!eyes || m_Overlapped.empty()) return;
  // An empty mask finds nothing, which empties the in-range list below. The buffer's size also
  // limits how many colliders one search can take in.
  const int32_t found = m_SpotMask.value == 0
                            ? 0
                            : Physics::OverlapSphereNonAlloc(eyes->Position(), static_cast<float>(m_ViewRadius),
                                                             m_Overlapped, m_SpotMask);
  // Maps a collider to the object that carries its hub, so several colliders of one body count as
  // one target and can be compared with the player's object.
  auto owner = [](Collider* c) -> GameObject* {
    if (!c) return nullptr;
    if (EntityEventHandler* hub = c->Object().GetComponentInParent<EntityEventHandler>()) return &hub->Object();
    return &c->Object();
  };
  // The creature's own collider can lie inside its sphere; if it is the sole hit, nobody else is
  // near.
  if (found == 1 && m_Self && owner(m_Overlapped[0]) == &m_Self->Object()) {
    m_StillInRangeTargets.clear();
    m_Overlapped[0] = nullptr;
    return;
  }
  for (int32_t i = 0; i < found; ++i) {
    GameObject* object = owner(m_Overlapped[static_cast<size_t>(i)]);
    if (object && Contains(m_VisibleTargets, object) && !Contains(m_StillInRangeTargets, object))
      m_StillInRangeTargets.emplace_back(object);
  }
  // Drops targets that were destroyed or no longer overlap. A player who steps behind a wall
  // inside the radius stays listed, and one who leaves the radius goes.
  std::erase_if(m_StillInRangeTargets, [&](const Ref<GameObject>& target) {
    const GameObject* object = target.Get();
    for (int32_t i = 0; i < found; ++i)
      if (object && owner(m_Overlapped[static_cast<size_t>(i)]) == object) return false;
    return true;
  });
  // Clears the raw pointers, since a collider may be destroyed before the next search.
  std::fill(m_Overlapped.begin(), m_Overlapped.end(), nullptr);
}

bool EntityDetection::HasTarget() const { return !m_StillInRangeTargets.empty() || IsAttacked; }

bool EntityDetection::HasVisibleTarget() const {
  // A dead player outranks IsAttacked here, whereas HasTarget does not look at the player's death.
  if (m_IsPlayerDead) return false;
  return !m_VisibleTargets.empty() || IsAttacked;
}

// Answers the followed player whether seen or not, and null when there is none.
Transform* EntityDetection::AttackingTarget() const {
  PlayerEventHandler* player = m_Player.Get();
  return player ? &player->GetTransform() : nullptr;
}

Transform* EntityDetection::GetRandomTarget(uint32_t randomBits) const {
  const auto live = static_cast<size_t>(std::count_if(m_StillInRangeTargets.begin(), m_StillInRangeTargets.end(),
                                                      [](const Ref<GameObject>& r) { return r.Get() != nullptr; }));
  if (live == 0) return nullptr;
  // With 3 live targets and randomBits 7, pick is 1: the first live target lowers it to 0 and the
  // second is returned. Dead references are skipped without lowering it, and the check above
  // avoids a division by zero.
  size_t pick = randomBits % live;
  for (const Ref<GameObject>& target : m_StillInRangeTargets)
    if (GameObject* object = target.Get(); object && pick-- == 0) return &object->GetTransform();
  return nullptr;
}

}  // namespace drovanel
