/*
 * Moves a preview piece about with the player's view and turns it, or saved records, into placed
 * pieces grouped under building objects. UpdatePreview positions the preview first, then tests
 * overlaps at that spot, then tints it, so colour and permission belong to the same frame's
 * position. The position comes from a socket near the view line, else from a ray hit, else from a
 * point ahead of the player; the two fallbacks forget the remembered socket. PlacePiece copies the
 * preview's pose and uses that socket to choose between joining a building and starting one.
 * RestoreFromState needs no preview, and joins a whole list of pieces to its holder before looking
 * for their sockets.
 */
#include "building/BuildingHelpers.h"

#include <algorithm>
#include <cmath>

#include "building/BuildableCatalog.h"
#include "building/BuildingHolder.h"
#include "building/BuildingPiece.h"
#include "building/Socket.h"
#include "core/log/ClassLogger.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(BuildingHelpersLog, "BuildingHelpers");

using Trigger = QueryTriggerInteraction;

BuildingPiece* PieceOf(const Collider* collider) { return BuildingPiece::OfCollider(collider); }

// Whether every socket of `piece` lies outside the cone around `view` from `origin` whose
// half-angle has the cosine `cosine`: then none can be a better snap than the best so far. The
// sockets lie within a sphere about the piece's origin; the sphere is outside the cone when the
// angle to its centre exceeds the cone's plus the angle the sphere spans.
bool OutsideCone(const BuildingPiece& piece, const Matrix4& toWorld, const Vector3& origin, const Vector3& view,
                 float cosine) {
  // SocketRadius gives -1 when some socket does not hang directly under the piece. No sphere can
  // then be trusted to hold them, so the piece is never skipped.
  const float radius = piece.SocketRadius();
  if (radius < 0) return false;
  // The longest axis column gives the largest stretch, so with perpendicular axes no socket lies
  // farther out than the scaled radius. A radius of 3 under scale (1, 2, 1) gives a reach of about
  // 6.007.
  const float scale2 =
      std::max({glm::dot(Vector3(toWorld[0]), Vector3(toWorld[0])), glm::dot(Vector3(toWorld[1]), Vector3(toWorld[1])),
                glm::dot(Vector3(toWorld[2]), Vector3(toWorld[2]))});
  // A little room for rounding: a socket on the edge is never skipped.
  const float reach = radius * std::sqrt(scale2) * 1.001f + 1e-3f;
  const Vector3 toCentre = Vector3(toWorld[3]) - origin;
  const float distance2 = glm::dot(toCentre, toCentre);
  // With the ray's origin inside the sphere a socket may lie in any direction. Leaving here also
  // keeps the distance above zero and sinSpan below 1 for the root that follows.
  if (distance2 <= reach * reach) return false;
  const float distance = std::sqrt(distance2);
  const float sinSpan = reach / distance;
  const float cosSpan = std::sqrt(1 - sinSpan * sinSpan);
  const float sinCone = std::sqrt(std::max(0.f, 1 - cosine * cosine));
  // The right side is cos(cone + span) by the addition formula, which spares the inverse cosines.
  // With a cone of 35 degrees and a span of 10, a piece is skipped once its centre is more than 45
  // degrees off the view, a cosine below about 0.707.
  return glm::dot(view, toCentre) / distance < cosine * cosSpan - sinCone * sinSpan;
}
}  // namespace

BuildingHelpers::BuildingHelpers() {
  m_BuildingPieceMask = LayerMask::GetMask({BuildingPiece::LAYER});
  m_TerrainMask = LayerMask::GetMask({"TerrainLayer"});
  m_SocketMask = LayerMask::GetMask({Socket::LAYER});
  // The terrain layer is left out, so a piece is not refused merely for touching the ground.
  m_OverlapMask = LayerMask::GetMask({"Default", BuildingPiece::LAYER, "Interactable", "Creature"});
  // Creatures and interactables are left out, so the placement rays pass through those layers
  // instead of resting the preview on them.
  m_PlacementMask = LayerMask::GetMask({"Default", "TerrainLayer", BuildingPiece::LAYER});
}

Socket* BuildingHelpers::LastSocket() const { return _lastSocket.Get(); }

void BuildingHelpers::Init(GameObject& player, Camera* camera) {
  _player = Ref<GameObject>(&player);
  _camera = Ref<Camera>(camera);
}

// The old preview and everything remembered about it go before the null check, so a null template
// simply clears the builder. If the copy cannot be made, the template stays unset too and
// PlacePiece returns null.
void BuildingHelpers::SetPreview(BuildingPiece* pieceTemplate, BuildableCatalog& catalog) {
  if (BuildingPiece* old = _preview.Get()) old->GetWorld().Destroy(old->Object());
  _preview.Reset();
  _template.Reset();
  _lastSocket.Reset();
  _hasSocket = false;
  if (!pieceTemplate) return;
  const Vector3 at = _player.Get() ? _player->GetTransform().Position() : Vector3(0);
  BuildingPiece* preview = catalog.CreatePiece(*pieceTemplate, at, Quaternion(1, 0, 0, 0));
  if (!preview) return;
  preview->SetState(PieceState::Preview);
  _preview = Ref<BuildingPiece>(preview);
  _template = Ref<BuildingPiece>(pieceTemplate);
  const std::vector<MeshRenderer*> renderers = preview->Object().GetComponentsInChildren<MeshRenderer>(true);
  const Material* first = renderers.empty() ? nullptr : renderers.front()->SharedMaterial();
  // The alpha of the first renderer's material is kept as the preview's opacity, or 1 without one.
  // It stays in use while the pulse effect is off, since TestCollisions replaces only the colour
  // channels.
  _previewColor = Color{0, 1, 0, first ? first->GetColor().a : 1.f};
}

void BuildingHelpers::UpdatePreview(bool canShow, float time) {
  // A snap counts for one frame only: LookForSnaps has to find the socket again, or a piece that
  // requires sockets is refused.
  _hasSocket = false;
  BuildingPiece* preview = _preview.Get();
  if (!preview) return;
  LookForSnaps(canShow);
  TestCollisions();
  if (m_UsePulseEffect) {
    if (_hasSocket && !m_PulseWhenSnapped) {
      _previewColor.a = 1;
    } else {
      // The phase runs from 0 to 1 over one duration. A duration of zero or less would make the
      // division meaningless, so the phase stays 0 and the alpha rests at m_PulseMin.
      const float phase =
          m_PulseEffectDuration > 0 ? std::fmod(time, m_PulseEffectDuration) / m_PulseEffectDuration : 0;
      // Rises smoothly from 0 to 1 and back over one phase. With the default settings the alpha is
      // 0.4 at time 0, 0.65 at half a second and 0.9 at one second.
      const float wave = 0.5f - 0.5f * std::cos(phase * 2 * 3.14159265f);
      _previewColor.a = m_PulseMin + (m_PulseMax - m_PulseMin) * wave;
    }
  }
  preview->SetPreviewColor(_previewColor);
}

// Takes the supporting socket closest in angle to the view ray, not the nearest in distance. The
// flag canShow only switches the preview's object on or off; the search and the positioning run
// either way.
void BuildingHelpers::LookForSnaps(bool canShow) {
  BuildingPiece* preview = _preview.Get();
  GameObject* player = _player.Get();
  Camera* camera = _camera.Get();
  if (!preview || !player) return;
  preview->Object().SetActive(canShow);
  const Vector3 playerPosition = player->GetTransform().Position();
  const Ray ray = camera ? camera->ViewportPointToRay(Vector3(SCREEN_CENTER, 0))
                         : Ray{playerPosition, player->GetTransform().Forward()};
  const std::vector<Collider*> nearby =
      Physics::OverlapSphere(playerPosition, m_BuildRange, m_BuildingPieceMask, Trigger::Ignore);
  // Compared as cosines: the widest angle that still snaps has the smallest cosine.
  Socket* best = nullptr;
  float bestCos = std::cos(glm::radians(MAX_SNAP_ANGLE));
  // A direction of almost no length cannot be normalized, so a fixed forward stands in.
  const Vector3 view = glm::length(ray.direction) > 1e-6f ? glm::normalize(ray.direction) : Vector3(0, 0, 1);
  const float reach2 = m_BuildRange * m_BuildRange;
  // Each piece once, however many of its colliders are near: sorted, not searched, since
  // hundreds of pieces can be in reach.
  std::vector<const BuildingPiece*> pieces;
  pieces.reserve(nearby.size());
  for (Collider* collider : nearby)
    if (const BuildingPiece* piece = PieceOf(collider); piece && piece != preview) pieces.push_back(piece);
  std::sort(pieces.begin(), pieces.end());
  pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
  for (const BuildingPiece* piece : pieces) {
    // Sockets hang straight under their piece: one matrix for all of them.
    const Transform& pieceTransform = piece->GetTransform();
    const Matrix4 toWorld = pieceTransform.LocalToWorldMatrix();
    // bestCos grows with each better socket, so the cone narrows and later pieces are discarded
    // more readily.
    if (OutsideCone(*piece, toWorld, ray.origin, view, bestCos)) continue;
    for (Socket* socket : piece->Sockets()) {
      const Transform& t = socket->GetTransform();
      // A direct child needs only its local position and the shared matrix; a deeper socket asks
      // its own transform for the world position.
      const Vector3 at =
          t.Parent() == &pieceTransform ? Vector3(toWorld * Vector4(t.LocalPosition(), 1.f)) : t.Position();
      const Vector3 fromPlayer = at - playerPosition;
      // Reach is measured from the player, while the angle is measured from the ray's origin,
      // which may be a camera standing elsewhere.
      if (glm::dot(fromPlayer, fromPlayer) > reach2) continue;
      const Vector3 toSocket = at - ray.origin;
      const float length = glm::length(toSocket);
      if (length < 1e-6f) continue;
      const float cosine = glm::dot(view, toSocket) / length;
      // The cheap angle test comes first, so the activity and support checks run only for sockets
      // that would win. The comparison is strict: a socket at exactly the widest angle does not
      // snap, and of two equal ones the first found stays.
      if (cosine <= bestCos || !socket->Object().ActiveInHierarchy() || !socket->SupportsPiece(*preview)) continue;
      bestCos = cosine;
      best = socket;
    }
  }
  // The winning socket may have no offset under this piece's name; the preview is then placed as
  // if nothing had been found.
  const PieceOffset* offset = best ? best->GetPieceOffset(preview->m_PieceName) : nullptr;
  if (offset) {
    Transform& socket = best->GetTransform();
    Transform& moved = preview->GetTransform();
    // The offset is given in the socket's frame and is rotated but not scaled. For a socket at (2,
    // 0, 0) turned 90 degrees about Y, an offset of (0, 0, 1) puts the piece at (3, 0, 0). The
    // player's own rotation offset plays no part while snapped.
    moved.SetPosition(socket.Position() + socket.Rotation() * offset->m_PositionOffset);
    moved.SetRotation(socket.Rotation() * Quaternion(glm::radians(offset->m_RotationOffset)));
    _lastSocket = Ref<Socket>(best);
    _hasSocket = true;
    return;
  }
  if (!RayPlacement()) FreePlacement();
}

Quaternion BuildingHelpers::FreeRotation() const {
  const BuildingPiece* preview = _preview.Get();
  const GameObject* player = _player.Get();
  const Quaternion body = player ? player->GetTransform().Rotation() : Quaternion(1, 0, 0, 0);
  Vector3 axis = preview ? preview->m_RotationAxis : Vector3(0, 1, 0);
  if (glm::length(axis) < 1e-6f) axis = Vector3(0, 1, 0);
  // The turn is multiplied on the right, so it happens about the piece's axis as seen in the
  // player's frame, and the preview keeps turning with the player. The fallback to the Y axis
  // above keeps normalize from dividing by zero.
  return body * glm::angleAxis(glm::radians(_rotationOffset), glm::normalize(axis));
}

bool BuildingHelpers::RayPlacement() {
  BuildingPiece* preview = _preview.Get();
  Camera* camera = _camera.Get();
  if (!preview || !camera) return false;
  const Ray ray = camera->ViewportPointToRay(Vector3(SCREEN_CENTER, 0));
  // The preview's own colliders are disabled in its Preview state, so the ray does not stop at the
  // piece being placed.
  const std::optional<RaycastHit> hit = Physics::Raycast(ray, m_BuildRange, m_PlacementMask, Trigger::Ignore);
  if (!hit) return false;
  preview->GetTransform().SetPosition(hit->point);
  preview->GetTransform().SetRotation(FreeRotation());
  // Forgetting the socket matters as much as the position: PlacePiece would otherwise attach the
  // piece to a socket it no longer sits on.
  _lastSocket.Reset();
  _hasSocket = false;
  return true;
}

void BuildingHelpers::FreePlacement() {
  BuildingPiece* preview = _preview.Get();
  GameObject* player = _player.Get();
  if (!preview || !player) return;
  const Transform& body = player->GetTransform();
  const Transform* origin = &body;
  // A piece that may leave the ground follows the camera, so looking up or down moves it in
  // height. Others follow the body.
  if (preview->m_OutOfGroundHeight != 0 && _camera.Get()) origin = &_camera->GetTransform();
  Vector3 at = origin->Position() + origin->Forward() * m_BuildRange;
  if (preview->m_OutOfGroundHeight == 0) {
    // The ray starts 0.25 above the point and is 1 long, so it finds ground down to 0.75 below.
    // Without a hit the height stays as it was.
    if (const std::optional<RaycastHit> ground =
            Physics::Raycast(at + Vector3(0, 0.25f, 0), Vector3(0, -1, 0), 1.f, m_PlacementMask, Trigger::Ignore))
      at.y = ground->point.y;
  } else {
    const float height = body.Position().y;
    const float low = preview->m_AllowUnderTerrainMovement ? height - preview->m_OutOfGroundHeight : 0.f;
    // With the player at height 10 and m_OutOfGroundHeight 3, the range is 7 to 13 when movement
    // under terrain is allowed, else 0 to 13. The inner min keeps the lower bound from passing the
    // upper one, which std::clamp requires: at height -5 without that permission, both bounds
    // become -2.
    at.y =
        std::clamp(at.y, std::min(low, height + preview->m_OutOfGroundHeight), height + preview->m_OutOfGroundHeight);
  }
  preview->GetTransform().SetPosition(at);
  preview->GetTransform().SetRotation(FreeRotation());
  _lastSocket.Reset();
  _hasSocket = false;
}

void BuildingHelpers::TestCollisions() {
  BuildingPiece* preview = _preview.Get();
  if (!preview) return;
  // The preview was moved just before, so physics must take up the transforms before the queries
  // below.
  Physics::SyncTransforms();
  const Vector3 center = preview->BoundsCenter();
  const Vector3 half = preview->BoundsHalfExtents();
  const Quaternion rotation = preview->WorldRotation();
  bool allowed = true;
  // A piece with neither flag stands alone: touching anything in the overlap mask refuses it,
  // other building pieces included.
  if (!preview->m_EnableTP && !preview->m_RequiresSockets) {
    for (Collider* collider : Physics::OverlapBox(center, half, rotation, m_OverlapMask, Trigger::Ignore))
      if (!preview->OwnsCollider(collider)) {
        allowed = false;
        break;
      }
  } else {
    // The m_TPBox of such a piece must stay clear of the terrain layer, whatever the other tests
    // say.
    if (preview->m_EnableTP &&
        !Physics::OverlapBox(preview->GetTransform().TransformPoint(preview->m_TPBox.m_Center),
                             glm::abs(preview->m_TPBox.m_Size) * 0.5f, rotation, m_TerrainMask, Trigger::Ignore)
             .empty())
      allowed = false;
    const Socket* socket = _hasSocket ? _lastSocket.Get() : nullptr;
    const BuildingHolder* building = socket && socket->Piece() ? socket->Piece()->Building() : nullptr;
    if (allowed)
      for (Collider* collider : Physics::OverlapBox(center, half, rotation, m_OverlapMask, Trigger::Ignore)) {
        if (preview->OwnsCollider(collider)) continue;
        const BuildingPiece* other = PieceOf(collider);
        // Something that is not a building piece blocks the spot. Other pieces may be touched, but
        // once snapped only those of the socket's own building.
        if (!other || (socket && other->Building() != building)) {
          allowed = false;
          break;
        }
      }
    if (preview->m_RequiresSockets && !_hasSocket) allowed = false;
  }
  // Only recorded here. PlacePiece does not consult it, so asking PlacementAllowed first is up to
  // the caller.
  _placementAllowed = allowed;
  _previewColor = allowed ? Color{0, 1, 0, _previewColor.a} : Color{1, 0, 0, _previewColor.a};
}

BuildingHolder& BuildingHelpers::StartBuilding(BuildingPiece& piece) {
  GameObject& object = piece.GetWorld().CreateObject("Building");
  BuildingHolder& holder = object.AddComponent<BuildingHolder>();
  piece.GetTransform().SetParent(&object.GetTransform(), true);
  piece.SetBuilding(&holder);
  holder.AddPiece(piece);
  if (piece.m_CheckStability) {
    std::vector<Collider*> supports;
    // The search runs before SetState enables the piece's colliders, because HasSupport fails on
    // meeting one of them. If the first support belongs to no piece, such as terrain, PieceOf
    // gives null and there is nothing to follow.
    if (piece.HasSupport(supports) && !supports.empty()) piece.SetAttachedOn(PieceOf(supports.front()));
  }
  piece.SetState(PieceState::Placed);
  return holder;
}

void BuildingHelpers::AttachToSocket(BuildingPiece& piece, Socket& socket) {
  BuildingPiece* base = socket.Piece();
  BuildingHolder* building = base ? base->Building() : nullptr;
  // A socket without a piece, or whose piece belongs to no building, offers nothing to join, so
  // the piece starts its own building.
  if (!base || !building) {
    StartBuilding(piece);
    return;
  }
  piece.GetTransform().SetParent(&building->GetTransform(), true);
  // Must precede the Placed state, since SetState is what subscribes the piece to its support's
  // death.
  piece.SetAttachedOn(base);
  piece.SetState(PieceState::Placed);
  // Part of the building before the neighbours look: their room test counts the shapes of their
  // own building, the new piece's among them.
  piece.SetBuilding(building);
  building->AddPiece(piece);
  OccupyNeighbours(piece);
}

void BuildingHelpers::OccupyNeighbours(BuildingPiece& piece) {
  Physics::SyncTransforms();
  // Triggers are included, because the sockets are found through their trigger colliders.
  for (Collider* collider : Physics::OverlapBox(piece.BoundsCenter(), piece.BoundsHalfExtents(), piece.WorldRotation(),
                                                LayerMask::GetMask({Socket::LAYER}), Trigger::Collide)) {
    Socket* socket = collider->Object().GetComponent<Socket>();
    if (socket && socket->SupportsPiece(piece) && socket->HasSpaceForPiece(piece)) socket->OccupySpaces(piece);
  }
}

BuildingPiece* BuildingHelpers::PlacePiece(BuildableCatalog& catalog) {
  BuildingPiece* preview = _preview.Get();
  BuildingPiece* pieceTemplate = _template.Get();
  if (!preview || !pieceTemplate) return nullptr;
  BuildingPiece* piece =
      catalog.CreatePiece(*pieceTemplate, preview->GetTransform().Position(), preview->GetTransform().Rotation());
  if (!piece) return nullptr;
  // Keeps the new copy's colliders and sockets off until it has been parented and its support
  // found; both paths below then set it to Placed.
  piece->SetState(PieceState::Preview);
  Socket* socket = _lastSocket.Get();
  // A piece that neither requires sockets nor has m_EnableTP starts its own building even when it
  // was snapped.
  if ((piece->m_RequiresSockets || piece->m_EnableTP) && socket && socket->Piece() && socket->Piece()->Building())
    AttachToSocket(*piece, *socket);
  else
    StartBuilding(*piece);
  // The preview and its template stay, so another piece can be placed. It starts unrotated and
  // must find a socket anew.
  _rotationOffset = 0;
  _lastSocket.Reset();
  _hasSocket = false;
  return piece;
}

std::vector<BuildingPiece*> BuildingHelpers::RestoreFromState(const std::vector<SavedBuilding>& buildings,
                                                              BuildableCatalog& catalog) {
  std::vector<BuildingPiece*> all;
  std::vector<std::string> unknown;
  size_t unmatched = 0;
  for (const SavedBuilding& building : buildings) {
    for (size_t l = 0; l < BUILDING_LIST_COUNT; ++l) {
      const BuildingList list = static_cast<BuildingList>(l);
      std::vector<BuildingPiece*> made;
      for (const SavedPiece& saved : building.lists[l]) {
        BuildingPiece* piece = catalog.CreatePiece(saved.piece.objName, saved.piece.position, saved.piece.rotation);
        if (!piece) {
          // Each unknown name is kept once, however many records carry it, so the report below
          // stays short.
          if (std::find(unknown.begin(), unknown.end(), saved.piece.objName) == unknown.end())
            unknown.push_back(saved.piece.objName);
          continue;
        }
        if (list != BuildingList::Buildings) {
          bool handed = false;
          // The first component whose holder key matches the list takes the record. A piece
          // without one is still rebuilt and only counted for the report.
          for (IRestorableItem* restorable : piece->Object().GetComponents<IRestorableItem>())
            if (restorable->HolderKey() == BuildingListKey(list)) {
              restorable->RestoreData(saved.record);
              handed = true;
              break;
            }
          if (!handed) ++unmatched;
        }
        made.push_back(piece);
      }
      // No holder is created when none of the list's pieces could be made, which avoids an empty
      // building.
      if (made.empty()) continue;
      GameObject& object = catalog.GetWorld().CreateObject("RestoredBuilding");
      BuildingHolder& holder = object.AddComponent<BuildingHolder>();
      // The whole list is parented and registered before the socket search, so a piece can find
      // sockets of pieces that come later in the list.
      for (BuildingPiece* piece : made) {
        piece->GetTransform().SetParent(&object.GetTransform(), true);
        holder.AddPiece(*piece);
        piece->SetBuilding(&holder);
      }
      Physics::SyncTransforms();
      for (BuildingPiece* piece : made) {
        if (piece->m_RequiresSockets || piece->m_EnableTP) {
          for (Collider* collider : Physics::OverlapBox(piece->BoundsCenter(), piece->BoundsHalfExtents(),
                                                        piece->WorldRotation(), m_SocketMask, Trigger::Collide)) {
            Socket* socket = collider->Object().GetComponent<Socket>();
            // A piece's bounds can hold its own sockets, and it must not rest on itself.
            if (!socket || socket->Piece() == piece || !socket->Piece() || !socket->SupportsPiece(*piece)) continue;
            // The first accepted socket decides what the piece rests on; further ones only have
            // their spaces taken.
            if (!piece->AttachedOn()) piece->SetAttachedOn(socket->Piece());
            socket->OccupySpaces(*piece);
          }
        }
        // Comes after the support is set, so that SetState can subscribe to that support's death.
        piece->SetState(PieceState::Placed);
      }
      all.insert(all.end(), made.begin(), made.end());
    }
  }
  if (!unknown.empty()) {
    std::string names;
    for (const std::string& name : unknown) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    BuildingHelpersLog().ErrF("Saved pieces that cannot be built here were skipped: {0}", names);
  }
  if (unmatched)
    BuildingHelpersLog().ErrF(
        "{0} saved records named a piece that keeps no such record; rebuilt without their contents",
        static_cast<int>(unmatched));
  return all;
}

}  // namespace drovanel
