#pragma once
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildingPiece;
class ComponentRegistry;

// One building: the pieces that were built onto one another, on an empty object that they are
// children of. Each holder announces itself on its first frame to whoever listens
// (the player's builder keeps every building it is told of, to save them).
class BuildingHolder : public Component {
 public:
  using CreatedListener = std::function<void(BuildingHolder&)>;

  static void Register(ComponentRegistry& registry);

  // Announcement of new holders; the token removes the listener.
  static int AddCreatedListener(CreatedListener listener);
  static void RemoveCreatedListener(int token);

  // Live pieces, in the order they joined.
  std::vector<BuildingPiece*> Pieces() const;
  // Adds the piece once.
  void AddPiece(BuildingPiece& piece);
  // The piece is gone: it leaves the list and every remaining piece's sockets free its spaces.
  void OnPieceGone(const BuildingPiece& piece);

 protected:
  void Start() override;

 private:
  std::vector<Ref<BuildingPiece>> m_Pieces;
};

}  // namespace drovanel
