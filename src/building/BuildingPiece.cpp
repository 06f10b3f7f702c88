/*
 * Runs a building piece from preview to placed to dead. FindParts collects its colliders, sockets
 * and renderers once, and SetState switches them between the two states. Once placed, a piece that
 * checks stability listens for the death of the piece it rests on, so one death spreads upward
 * through Collapse. Health reaching zero, Demolish and Collapse lead to Die, which runs once. A
 * shared map from collider to piece serves the placement queries and has to be cleared of a
 * piece's entries before it goes.
 */
#include "building/BuildingPiece.h"

#include <algorithm>
#include <unordered_map>

#include "building/BuildingHolder.h"
#include "building/Socket.h"
#include "core/log/ClassLogger.h"
#include "entities/EntityEventHandler.h"
#include "entities/HealthEventData.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
// Every piece's own colliders, for the placement queries that meet hundreds of them a frame.
std::unordered_map<const Collider*, BuildingPiece*>& PiecesByCollider() {
  static std::unordered_map<const Collider*, BuildingPiece*> pieces;
  return pieces;
}
}  // namespace

namespace {
DROVANEL_LOGGER_AS(BuildingPieceLog, "BuildingPiece");
// A collapse takes more health than any piece has, yet stays a finite change that vitals accept.
constexpr float COLLAPSE_DAMAGE = -1.0e9f;
}  // namespace

template <>
struct FieldConvert<PieceBox> {
  // Reads into a copy, so a failure leaves the target untouched. Members absent from the data keep
  // their current values, while an unknown name or an unreadable value rejects the whole box.
  static bool From(const FieldValue& v, const FieldContext& ctx, PieceBox& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    PieceBox read = out;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      bool ok = false;
      if (v.memberNames[i] == "m_Center") ok = FieldConvert<Vector3>::From(v.memberValues[i], ctx, read.m_Center);
      if (v.memberNames[i] == "m_Size") ok = FieldConvert<Vector3>::From(v.memberValues[i], ctx, read.m_Size);
      if (!ok) return false;
    }
    out = read;
    return true;
  }
};

template <>
struct FieldConvert<RequiredItem> {
  static bool From(const FieldValue& v, const FieldContext& ctx, RequiredItem& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    std::string name = out.Name();
    int32_t amount = out.Amount();
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      bool ok = false;
      if (v.memberNames[i] == "m_Name") ok = FieldConvert<std::string>::From(v.memberValues[i], ctx, name);
      if (v.memberNames[i] == "m_Amount") ok = FieldConvert<int32_t>::From(v.memberValues[i], ctx, amount);
      if (!ok) return false;
    }
    // An amount of zero or less rejects the item, even when both members were readable.
    if (amount <= 0) return false;
    out = RequiredItem(std::move(name), amount);
    return true;
  }
};

void BuildingPiece::Awake() {
  FindParts();
  if (EntityEventHandler* entity = Entity()) {
    // The listener holds a Ref rather than a bare pointer, so a call after the piece is gone does
    // nothing. It reads the current health itself and ignores the value passed in.
    _healthToken = entity->Health.AddChangeListener([self = Ref<BuildingPiece>(this)](float) {
      BuildingPiece* piece = self.Get();
      if (!piece) return;
      EntityEventHandler* hub = piece->Entity();
      if (hub && hub->Health.Current() <= 0) piece->Die();
    });
  }
}

// Covers a piece that goes without OnDestroy having run. After OnDestroy the second pass finds
// nothing of its own to remove.
BuildingPiece::~BuildingPiece() { ForgetColliders(); }

void BuildingPiece::ForgetColliders() {
  auto& pieces = PiecesByCollider();
  // An entry is erased only while it still names this piece, since another piece may have
  // registered the same collider since.
  for (const Collider* collider : _colliders)
    if (const auto found = pieces.find(collider); found != pieces.end() && found->second == this) pieces.erase(found);
}

void BuildingPiece::OnDestroy() {
  ForgetColliders();
  if (EntityEventHandler* entity = Entity()) entity->Health.RemoveChangeListener(_healthToken);
  if (BuildingPiece* followed = _followed.Get()) followed->Died.Remove(_followToken);
  // Destroyed without dying (a scene change): nothing collapses, but its building forgets it and
  // the sockets it held are freed all the same.
  if (!_dead)
    if (BuildingHolder* building = Building()) building->OnPieceGone(*this);
}

BuildingPiece* BuildingPiece::OfCollider(const Collider* collider) {
  if (!collider) return nullptr;
  const auto& pieces = PiecesByCollider();
  // The map hit is confirmed against the piece's own list. Colliders not in the map, such as
  // triggers and those on sockets, fall back to a search up the hierarchy.
  if (const auto found = pieces.find(collider); found != pieces.end() && found->second->OwnsCollider(collider))
    return found->second;
  return collider->Object().GetComponentInParent<BuildingPiece>();
}

void BuildingPiece::FindParts() {
  if (_found) return;
  _found = true;
  _sockets = Object().GetComponentsInChildren<Socket>(true);
  // Triggers and socket colliders are left out, so SetState does not switch them and OwnsCollider
  // does not claim them.
  for (Collider* collider : Object().GetComponentsInChildren<Collider>(true))
    if (!collider->IsTrigger() && !collider->Object().GetComponent<Socket>()) _colliders.push_back(collider);
  for (const Collider* collider : _colliders) PiecesByCollider()[collider] = this;
  _renderers = Object().GetComponentsInChildren<MeshRenderer>(true);
  // Stored by the same index as _renderers, and before a preview colour can overwrite them, so
  // SetState can put the tints back.
  for (MeshRenderer* renderer : _renderers) _initialTints.push_back(renderer->Tint());
}

// The distance from the piece's origin to its farthest socket, in local units and before scale:
// sockets at (3, 0, 0) and (0, 4, 0) give 4. It is computed once, so FindParts must have run
// before the first call, and sockets moved later are not noticed.
float BuildingPiece::SocketRadius() const {
  if (_socketRadiusKnown) return _socketRadius;
  _socketRadiusKnown = true;
  _socketRadius = 0;
  for (const Socket* socket : _sockets) {
    const Transform& t = socket->GetTransform();
    // A deeper socket's local position is not relative to the piece, so -1 tells callers that no
    // radius is known.
    if (t.Parent() != &GetTransform()) return _socketRadius = -1;
    _socketRadius = std::max(_socketRadius, glm::length(t.LocalPosition()));
  }
  return _socketRadius;
}

EntityEventHandler* BuildingPiece::Entity() const { return Object().GetComponent<EntityEventHandler>(); }

void BuildingPiece::SetState(PieceState state) {
  // The state may be set before Awake has run, and the lists must be filled by then.
  FindParts();
  _state = state;
  const bool placed = state == PieceState::Placed;
  for (Collider* collider : _colliders) {
    if (!collider) {
      BuildingPieceLog().Err("A collider was found null in the collider list!");
      continue;
    }
    // A preview's colliders are off, so physics queries and placement rays do not meet it.
    collider->SetEnabled(placed);
  }
  // A preview's sockets are inactive too, so nothing can snap to a piece that is not yet built.
  for (Socket* socket : _sockets) socket->Object().SetActive(placed);
  if (placed) {
    for (size_t i = 0; i < _renderers.size(); ++i) _renderers[i]->SetTint(_initialTints[i]);
    FollowSupport();
  }
}

void BuildingPiece::FollowSupport() {
  BuildingPiece* support = _attachedOn.Get();
  if (!support) return;
  // Without a stability check the piece does not depend on what it was attached to, so the link is
  // dropped.
  if (!m_CheckStability) {
    _attachedOn.Reset();
    return;
  }
  // Setting Placed again for the same support must not add a second listener.
  if (_followed.Get() == support) return;
  _followed = Ref<BuildingPiece>(support);
  _followToken = support->Died.Add([self = Ref<BuildingPiece>(this)](BuildingPiece&) {
    if (BuildingPiece* piece = self.Get()) piece->Collapse();
  });
}

BuildingHolder* BuildingPiece::Building() const { return _building.Get(); }

BuildingPiece* BuildingPiece::AttachedOn() const { return _attachedOn.Get(); }

void BuildingPiece::SetBuilding(BuildingHolder* building) { _building = Ref<BuildingHolder>(building); }

Quaternion BuildingPiece::WorldRotation() const { return GetTransform().Rotation(); }

Vector3 BuildingPiece::BoundsCenter() const { return GetTransform().TransformPoint(m_Bounds.m_Center); }

Vector3 BuildingPiece::BoundsHalfExtents() const { return glm::abs(m_Bounds.m_Size) * 0.5f; }

bool BuildingPiece::OwnsCollider(const Collider* collider) const {
  return collider && std::find(_colliders.begin(), _colliders.end(), collider) != _colliders.end();
}

// Gathers whatever the stability boxes touch. A trigger or one of the piece's own colliders ends
// the search with false, leaving supports partly filled. True only means that no such collider was
// met, so the caller must also check that supports is not empty.
bool BuildingPiece::HasSupport(std::vector<Collider*>& supports) const {
  const int32_t mask = LayerMask::GetMask({LAYER, "TerrainLayer", "Default"});
  for (const PieceBox& box : m_StabilityBoxes) {
    for (Collider* collider :
         Physics::OverlapBox(GetTransform().TransformPoint(box.m_Center), glm::abs(box.m_Size) * 0.5f, WorldRotation(),
                             mask, QueryTriggerInteraction::Collide)) {
      if (collider->IsTrigger() || OwnsCollider(collider)) return false;
      supports.push_back(collider);
    }
  }
  return true;
}

void BuildingPiece::SetPreviewColor(const Color& color) {
  FindParts();
  for (MeshRenderer* renderer : _renderers) renderer->SetTint(color);
}

// With an entity, the death goes through health: -1 is below zero, so the change listener added in
// Awake calls Die. Without one, Die is called directly.
void BuildingPiece::Demolish() {
  if (EntityEventHandler* entity = Entity()) {
    entity->Health.SetCurrent(-1);
    return;
  }
  Die();
}

void BuildingPiece::Collapse() {
  if (_dead) return;
  EntityEventHandler* entity = Entity();
  // The damage is offered to the entity first; if there is none or it refuses the change, the
  // piece dies anyway.
  if (!entity || !entity->ChangeHealth.Try(HealthEventData(COLLAPSE_DAMAGE))) Die();
}

void BuildingPiece::Die() {
  if (_dead) return;
  // Set before anything is sent, because the handlers below may lead back to Die or Collapse. It
  // also tells OnDestroy that the building has already been informed.
  _dead = true;
  if (EntityEventHandler* entity = Entity()) entity->Death.Send();
  // The building frees this piece's spaces before the pieces resting on it hear of the death and
  // collapse in turn. Destroying the object comes last, since the listeners are handed this piece.
  if (BuildingHolder* building = Building()) building->OnPieceGone(*this);
  Died.Notify(*this);
  GetWorld().Destroy(Object());
}

DROVANEL_COMPONENT(BuildingPiece);
void BuildingPiece::Register(ComponentRegistry& registry) {
  // The strings are the names under which field data is matched, so renaming a member must leave
  // its string alone or existing data no longer reaches it.
  registry.Register<BuildingPiece>("BuildingPiece")
      .Field("m_PieceName", &BuildingPiece::m_PieceName)
      .Field("m_RequiredItems", &BuildingPiece::m_RequiredItems)
      .Field("m_RotationAxis", &BuildingPiece::m_RotationAxis)
      .Field("m_Bounds", &BuildingPiece::m_Bounds)
      .Field("m_NeededSpace", &BuildingPiece::m_NeededSpace)
      .Field("m_SpacesToOccupy", &BuildingPiece::m_SpacesToOccupy)
      .Field("m_RequiresSockets", &BuildingPiece::m_RequiresSockets)
      .Field("m_OutOfGroundHeight", &BuildingPiece::m_OutOfGroundHeight)
      .Field("m_AllowUnderTerrainMovement", &BuildingPiece::m_AllowUnderTerrainMovement)
      .Field("m_CheckStability", &BuildingPiece::m_CheckStability)
      .Field("m_StabilityBoxes", &BuildingPiece::m_StabilityBoxes)
      .Field("m_EnableTP", &BuildingPiece::m_EnableTP)
      .Field("m_TPBox", &BuildingPiece::m_TPBox);
}

}  // namespace drovanel
