#pragma once
#include <cstdint>
#include <vector>

#include "building/BuildableSaveSystem.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildableCatalog;
class BuildingHolder;
class BuildingPiece;
class Camera;
class GameObject;
class Socket;
class Transform;

// The player builder's hands: the preview that follows the view, snapping onto sockets, the
// collision tests that decide whether the preview may be placed, placing, and rebuilding saved
// buildings. Owned by PlayerBuilder; plain object.
class BuildingHelpers {
 public:
  static constexpr Vector2 SCREEN_CENTER{0.5f, 0.5f};
  // The widest angle (degrees) between the view ray and a socket that still snaps.
  static constexpr float MAX_SNAP_ANGLE = 35;

  int32_t m_BuildingPieceMask = 0;
  int32_t m_TerrainMask = 0;
  int32_t m_SocketMask = 0;
  int32_t m_OverlapMask = 0;
  int32_t m_PlacementMask = 0;
  float m_BuildRange = 5;
  bool m_UsePulseEffect = true;
  bool m_PulseWhenSnapped = true;
  float m_PulseEffectDuration = 2;
  float m_PulseMin = 0.4f;
  float m_PulseMax = 0.9f;

  BuildingHelpers();
  void Init(GameObject& player, Camera* camera);

  // Removes any preview; with a template, spawns a preview copy of it.
  void SetPreview(BuildingPiece* pieceTemplate, BuildableCatalog& catalog);
  BuildingPiece* Preview() const { return _preview.Get(); }
  BuildingPiece* PreviewTemplate() const { return _template.Get(); }

  // One frame: snaps or places the preview, tests collisions, pulses and tints it.
  void UpdatePreview(bool canShow, float time);
  void LookForSnaps(bool canShow);
  void TestCollisions();
  bool PlacementAllowed() const { return _placementAllowed; }
  bool HasSocket() const { return _hasSocket; }
  Socket* LastSocket() const;
  const Color& PreviewColor() const { return _previewColor; }

  float RotationOffset() const { return _rotationOffset; }
  void Rotate(float degrees) { _rotationOffset += degrees; }

  // Puts a placed copy of the previewed template where the preview stands: onto the last socket's
  // building, or as a new building. The new piece, or null.
  BuildingPiece* PlacePiece(BuildableCatalog& catalog);

  // Rebuilds saved buildings: each non-empty list of a record comes back as its own
  // "RestoredBuilding". Pieces of unknown names are skipped and reported once. The new pieces.
  std::vector<BuildingPiece*> RestoreFromState(const std::vector<SavedBuilding>& buildings, BuildableCatalog& catalog);

  // A new "Building" holding the piece (it rests on whatever it stands on when it checks
  // stability).
  static BuildingHolder& StartBuilding(BuildingPiece& piece);
  // Joins the piece to the socket's building, resting on the socket's piece.
  static void AttachToSocket(BuildingPiece& piece, Socket& socket);
  // Every socket whose trigger lies in the piece's bounds that supports it and has room takes
  // the spaces it occupies.
  static void OccupyNeighbours(BuildingPiece& piece);

 private:
  bool RayPlacement();
  void FreePlacement();
  Quaternion FreeRotation() const;

  Ref<GameObject> _player;
  Ref<Camera> _camera;
  Ref<BuildingPiece> _preview;
  Ref<BuildingPiece> _template;
  Ref<Socket> _lastSocket;
  bool _hasSocket = false;
  bool _placementAllowed = false;
  Color _previewColor{0, 1, 0, 1};
  float _rotationOffset = 0;
};

}  // namespace drovanel
