/*
 * Runs the attachment points onto which pieces of a building snap: each finds its piece on waking
 * and puts a trigger ball on its object. Placement can ask GetPieceOffset where a piece goes,
 * SupportsPiece whether its space is free and HasSpaceForPiece whether foreign shapes intrude.
 * OccupySpaces and FreeSpacesOf keep two parallel lists, the taken spaces and who took them, which
 * must change together at the same index.
 */
#include "building/Socket.h"

#include <algorithm>
#include <memory>

#include "building/BuildingHolder.h"
#include "building/BuildingPiece.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

template <>
struct FieldConvert<PieceOffset> {
  static bool From(const FieldValue& v, const FieldContext& ctx, PieceOffset& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    // Reading into a copy leaves `out` untouched when a member fails; members absent from the
    // object keep their earlier values.
    PieceOffset read = out;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      const std::string& name = v.memberNames[i];
      const FieldValue& member = v.memberValues[i];
      bool ok = false;
      if (name == "m_Piece") ok = FieldConvert<std::string>::From(member, ctx, read.m_Piece);
      if (name == "m_PositionOffset") ok = FieldConvert<Vector3>::From(member, ctx, read.m_PositionOffset);
      if (name == "m_RotationOffset") ok = FieldConvert<Vector3>::From(member, ctx, read.m_RotationOffset);
      // A member with an unknown name also ends here, since nothing set `ok`.
      if (!ok) return false;
    }
    out = read;
    return true;
  }
};

void Socket::Awake() {
  m_Piece = Ref<BuildingPiece>(Object().GetComponentInParent<BuildingPiece>());
  const int32_t layer = LayerMask::NameToLayer(LAYER);
  if (layer >= 0) Object().SetLayer(layer);
  // Shaped before it joins the physics world: each change after would take it out and put it
  // back, and a building brings hundreds of sockets at once.
  auto sphere = std::make_unique<SphereCollider>();
  sphere->SetRadius(m_Radius);
  sphere->SetIsTrigger(true);
  Object().AddComponent(std::move(sphere));
}

const PieceOffset* Socket::GetPieceOffset(const std::string& pieceName) const {
  for (const PieceOffset& offset : m_PieceOffsets)
    if (offset.m_Piece == pieceName) return &offset;
  return nullptr;
}

bool Socket::SupportsPiece(const BuildingPiece& piece) const {
  if (!GetPieceOffset(piece.m_PieceName)) return false;
  return std::find(m_OccupiedSpaces.begin(), m_OccupiedSpaces.end(), piece.m_NeededSpace) == m_OccupiedSpaces.end();
}

bool Socket::HasSpaceForPiece(const BuildingPiece& piece) const {
  const BuildingPiece* own = m_Piece.Get();
  const BuildingHolder* building = own ? own->Building() : nullptr;
  const int32_t mask = LayerMask::GetMask({BuildingPiece::LAYER});
  // Triggers are ignored, so the balls that sockets carry do not count as obstacles.
  for (Collider* collider :
       Physics::OverlapSphere(GetTransform().Position(), m_Radius, mask, QueryTriggerInteraction::Ignore)) {
    const BuildingPiece* other = collider->Object().GetComponentInParent<BuildingPiece>();
    // A socket of the piece being placed tolerates that piece's shapes alone, not even those of
    // neighbours in the same building.
    if (own == &piece) {
      if (other != &piece) return false;
    } else if (!other || other->Building() != building) {
      return false;
    }
  }
  return true;
}

void Socket::OccupySpaces(BuildingPiece& piece) {
  for (BuildingSpace space : piece.m_SpacesToOccupy) {
    // The first occupier keeps a space: a second piece wanting it is not recorded, so removing
    // that second piece later does not free it.
    if (std::find(m_OccupiedSpaces.begin(), m_OccupiedSpaces.end(), space) != m_OccupiedSpaces.end()) continue;
    m_OccupiedSpaces.push_back(space);
    m_Occupiers.emplace_back(space, Ref<BuildingPiece>(&piece));
  }
}

void Socket::FreeSpacesOf(const BuildingPiece& piece) {
  // Backwards, because erasing entry i shifts only the entries after it, which are already
  // visited.
  for (size_t i = m_Occupiers.size(); i-- > 0;) {
    // Entries whose piece reference has become null are dropped along with this piece's own.
    if (m_Occupiers[i].second.Get() != &piece && m_Occupiers[i].second.Get()) continue;
    m_Occupiers.erase(m_Occupiers.begin() + static_cast<std::ptrdiff_t>(i));
    m_OccupiedSpaces.erase(m_OccupiedSpaces.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

DROVANEL_COMPONENT(Socket);
void Socket::Register(ComponentRegistry& registry) {
  registry.Register<Socket>("Socket")
      .Field("m_PieceOffsets", &Socket::m_PieceOffsets)
      .Field("m_Radius", &Socket::m_Radius);
}

}  // namespace drovanel
