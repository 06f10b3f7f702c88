#pragma once
#include <string>
#include <utility>
#include <vector>

#include "building/BuildingSpace.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildingPiece;
class ComponentRegistry;

// Where a piece of a given name goes when it snaps onto a socket: its offset from the socket,
// in the socket's space, and its turn (Euler degrees) relative to the socket.
struct PieceOffset {
  std::string m_Piece;  // the piece's name (BuildingPiece::m_PieceName)
  Vector3 m_PositionOffset{0};
  Vector3 m_RotationOffset{0};
};

// An attachment point on a child of a piece. It lists the pieces that may be built onto it and
// keeps which spaces are already taken there, and by which piece. When it wakes it puts a
// trigger ball of `m_Radius` on its object (on the "Socket" layer) so placement can find it.
class Socket : public Component {
 public:
  static constexpr const char* LAYER = "Socket";

  std::vector<PieceOffset> m_PieceOffsets;
  float m_Radius = 0.5f;

  static void Register(ComponentRegistry& registry);

  BuildingPiece* Piece() const { return m_Piece.Get(); }
  const std::vector<BuildingSpace>& OccupiedSpaces() const { return m_OccupiedSpaces; }

  // The offset for a piece of that name, or null.
  const PieceOffset* GetPieceOffset(const std::string& pieceName) const;
  // An offset names the piece and the space it needs is still free here.
  bool SupportsPiece(const BuildingPiece& piece) const;
  // Every building shape within the radius belongs to this socket's building (or, for a socket of
  // the placed piece itself, to that piece).
  bool HasSpaceForPiece(const BuildingPiece& piece) const;
  // Takes each of the piece's spaces to occupy that this socket does not hold yet.
  void OccupySpaces(BuildingPiece& piece);
  // Frees every space the piece holds here.
  void FreeSpacesOf(const BuildingPiece& piece);

 protected:
  void Awake() override;

 private:
  Ref<BuildingPiece> m_Piece;
  std::vector<BuildingSpace> m_OccupiedSpaces;
  std::vector<std::pair<BuildingSpace, Ref<BuildingPiece>>> m_Occupiers;  // parallel to the spaces
};

}  // namespace drovanel
