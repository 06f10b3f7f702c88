#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "building/BuildingSpace.h"
#include "core/hub/ListenerList.h"
#include "items/RequiredItem.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildingHolder;
class Collider;
class ComponentRegistry;
class EntityEventHandler;
class MeshRenderer;
class Socket;

// A box in a piece's own space: its centre and its full size.
struct PieceBox {
  Vector3 m_Center{0};
  Vector3 m_Size{0};
};

// One buildable piece (a wall, a foundation, a campfire...). The same template serves as the
// preview that follows the view while the player chooses where to put it, and as the piece that
// stands once placed. The piece is an entity: its object carries an EntityEventHandler and
// vitals; when its health falls to zero it dies (Death), frees the socket spaces it held and is
// destroyed, and the pieces that rested on it and check their stability collapse after it.
class BuildingPiece : public Component {
 public:
  ~BuildingPiece() override;
  static constexpr const char* LAYER = "Buildable";

  std::string m_PieceName;
  std::vector<RequiredItem> m_RequiredItems;  // empty for an item placed from the inventory
  Vector3 m_RotationAxis{0, 1, 0};
  PieceBox m_Bounds{Vector3(0), Vector3(1)};
  BuildingSpace m_NeededSpace = BuildingSpace::None;
  std::vector<BuildingSpace> m_SpacesToOccupy;
  bool m_RequiresSockets = false;
  // 0: sits on the ground; otherwise free placement keeps it within this height of the player.
  float m_OutOfGroundHeight = 0;
  bool m_AllowUnderTerrainMovement = false;
  bool m_CheckStability = false;
  std::vector<PieceBox> m_StabilityBoxes;
  // Terrain protection: placement is refused while this box touches the terrain.
  bool m_EnableTP = false;
  PieceBox m_TPBox;

  static void Register(ComponentRegistry& registry);

  // The template this piece was built from (set by whoever instantiates it).
  const std::string& TemplateName() const { return _templateName; }
  void SetTemplateName(std::string name) { _templateName = std::move(name); }

  PieceState State() const { return _state; }
  // Preview: tinted, no collisions, sockets hidden. Placed: own look back, collisions and
  // sockets on, and (when it checks stability) it follows the death of the piece it rests on.
  void SetState(PieceState state);

  BuildingHolder* Building() const;
  void SetBuilding(BuildingHolder* building);
  BuildingPiece* AttachedOn() const;
  void SetAttachedOn(BuildingPiece* piece) { _attachedOn = Ref<BuildingPiece>(piece); }

  // World box of `m_Bounds` (centre, half-extents, rotation).
  Vector3 BoundsCenter() const;
  Vector3 BoundsHalfExtents() const;
  Quaternion WorldRotation() const;
  // What lies below it: false when a stability box holds a trigger or one of its own shapes;
  // otherwise true, with the other shapes found.
  bool HasSupport(std::vector<Collider*>& supports) const;

  // The sockets among its children (inactive ones too), found when it wakes.
  const std::vector<Socket*>& Sockets() const { return _sockets; }
  // The distance from its origin (in its own units) that holds every socket, measured on first
  // asking (sockets stay where the template put them); negative when a socket does not hang
  // straight under the piece.
  float SocketRadius() const;
  const std::vector<Collider*>& Colliders() const { return _colliders; }
  bool OwnsCollider(const Collider* collider) const;
  // The piece one of whose own (solid) colliders `collider` is, found without walking the scene;
  // else the piece above the collider's object, or null.
  static BuildingPiece* OfCollider(const Collider* collider);
  // Sets the tint of every renderer while previewing (the placed look is untouched).
  void SetPreviewColor(const Color& color);

  EntityEventHandler* Entity() const;
  bool IsDead() const { return _dead; }
  // Health to −1: the piece dies now.
  void Demolish();
  // A health change that no piece survives (collapse).
  void Collapse();

  // Told once when the piece dies, before it is destroyed.
  CallbackList<void(BuildingPiece&)> Died;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FindParts();
  void Die();
  void FollowSupport();

  std::string _templateName;
  PieceState _state = PieceState::Placed;
  Ref<BuildingHolder> _building;
  Ref<BuildingPiece> _attachedOn;
  Ref<BuildingPiece> _followed;
  ListenerId _followToken = 0;
  ListenerId _healthToken = 0;
  void ForgetColliders();
  std::vector<Socket*> _sockets;
  mutable float _socketRadius = 0;
  mutable bool _socketRadiusKnown = false;
  std::vector<Collider*> _colliders;
  std::vector<MeshRenderer*> _renderers;
  std::vector<Color> _initialTints;
  bool _found = false;
  bool _dead = false;
};

}  // namespace drovanel
