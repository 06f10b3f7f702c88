#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "building/BuildableDatabase.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildingPiece;
class ComponentRegistry;
class GameObject;

// The game scene's buildables: the database, and one sleeping copy of each piece template (kept
// under an inactive object) that stands for the template wherever a piece must be named before
// it exists: the piece the plan screen selects, the preview's source. One per game scene,
// reached with LocateService<BuildableCatalog>().
class BuildableCatalog : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  const BuildableDatabase& Database();
  // Replaces the database (tests); the templates are built again on demand.
  void SetDatabase(BuildableDatabase database);

  // The sleeping copy of the named buildable's template; null (reported once per name) when the
  // entry is unknown or its template holds no BuildingPiece.
  BuildingPiece* GetPieceTemplate(std::string_view name);
  // The database entry a template copy stands for, or null.
  const BuildableDto* EntryOf(const BuildingPiece& pieceTemplate);

  // A new, awake piece of that buildable at the given place (Euler degrees), state Placed; null
  // when it cannot be made.
  BuildingPiece* CreatePiece(std::string_view name, const Vector3& position, const Vector3& eulerDegrees);
  BuildingPiece* CreatePiece(const BuildingPiece& pieceTemplate, const Vector3& position, const Quaternion& rotation);

  // Checked on the first frame, each problem logged once: structural pieces that need no
  // materials, and pieces that go only onto sockets that no piece offers. The problems.
  std::vector<std::string> CheckPieces();

 protected:
  void Awake() override;
  void Start() override;

 private:
  GameObject& TemplateRoot();

  BuildableDatabase _database;
  bool _loaded = false;
  Ref<GameObject> _root;
  std::vector<std::pair<std::string, Ref<BuildingPiece>>> _templates;
  std::vector<std::string> _reported;
};

}  // namespace drovanel
