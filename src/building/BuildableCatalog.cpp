/*
 * Turns buildable names into pieces. The database is loaded on first use, and a name's template
 * copy is instantiated under an inactive root when first asked for, then served from a cache that
 * also remembers failures. New pieces are instantiated afresh from the entry's template, not
 * cloned from the sleeping copy, which only supplies the name. Awake loads the database and Start
 * runs the check, which as a side effect asks for the template copy of each entry.
 */
#include "building/BuildableCatalog.h"

#include <algorithm>

#include "building/BuildingPiece.h"
#include "building/Socket.h"
#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(BuildableCatalogLog, "BuildableCatalog");
}

void BuildableCatalog::Awake() { Database(); }

void BuildableCatalog::Start() { CheckPieces(); }

std::vector<std::string> BuildableCatalog::CheckPieces() {
  std::vector<std::string> problems;
  std::vector<BuildingPiece*> pieces;
  // Collected first, so the check below can also see the sockets of pieces listed after the one
  // being checked.
  for (const BuildableDto& dto : Database().BuildableDtos())
    if (BuildingPiece* piece = GetPieceTemplate(dto.m_name)) pieces.push_back(piece);
  for (const BuildableDto& dto : Database().BuildableDtos()) {
    const BuildingPiece* piece = GetPieceTemplate(dto.m_name);
    if (!piece || dto.m_isCraftable) continue;
    // A structural piece is built from materials; one that needs none is built for nothing.
    if (piece->m_RequiredItems.empty())
      problems.push_back("The structural piece \"" + dto.m_name + "\" needs no materials");
    // One that only goes onto sockets needs a socket somewhere that takes it.
    bool offered = !piece->m_RequiresSockets;
    // The piece itself is among them, so one whose own socket takes it counts as offered.
    for (const BuildingPiece* other : pieces)
      for (const Socket* socket : other->Object().GetComponentsInChildren<Socket>(true))
        offered |= socket->GetPieceOffset(piece->m_PieceName) != nullptr;
    if (!offered) problems.push_back("No socket takes the piece \"" + dto.m_name + "\": it can never be placed");
  }
  for (const std::string& problem : problems) BuildableCatalogLog().Err(problem);
  return problems;
}

const BuildableDatabase& BuildableCatalog::Database() {
  if (!_loaded) {
    // Set whatever the load returns: a missing file gives an empty database once, not a new
    // attempt and a new error on each call.
    _loaded = true;
    _database = BuildableDatabase::LoadBuiltIn();
  }
  return _database;
}

// Setting the flag keeps Database() from loading the built-in data over the given one. Pointers
// handed out earlier by GetPieceTemplate or EntryOf must not be used afterwards, and names that
// failed before are tried and reported again.
void BuildableCatalog::SetDatabase(BuildableDatabase database) {
  _database = std::move(database);
  _loaded = true;
  for (auto& [name, piece] : _templates)
    if (BuildingPiece* p = piece.Get()) GetWorld().Destroy(p->Object());
  _templates.clear();
  _reported.clear();
}

GameObject& BuildableCatalog::TemplateRoot() {
  if (GameObject* root = _root.Get()) return *root;
  GameObject& root = GetWorld().CreateObject("BuildableTemplates", &Object());
  // Switched off before a copy is put under it, so that the copies are inactive in the hierarchy
  // from the start.
  root.SetActive(false);
  _root = Ref<GameObject>(&root);
  return root;
}

BuildingPiece* BuildableCatalog::GetPieceTemplate(std::string_view name) {
  for (const auto& [known, piece] : _templates)
    if (known == name) return piece.Get();
  const BuildableDto* entry = Database().Find(name);
  BuildingPiece* piece = nullptr;
  if (entry) {
    if (GameObject* copy = GetWorld().Scenes().Instantiate(entry->m_buildableObject, &TemplateRoot())) {
      piece = copy->GetComponent<BuildingPiece>();
      // A copy without a BuildingPiece would otherwise stay under the root unused.
      if (!piece) GetWorld().Destroy(*copy);
    }
  }
  if (!piece && std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
    _reported.emplace_back(name);
    BuildableCatalogLog().ErrF(
        entry ? "The template \"{1}\" of the buildable \"{0}\" holds no BuildingPiece; it cannot be built"
              : "\"{0}\" is not in the buildable database",
        std::string(name), entry ? entry->m_buildableObject : std::string());
  }
  // CreatePiece finds the entry again through this name, so it must be set before the copy is
  // handed out.
  if (piece) piece->SetTemplateName(entry->m_name);
  // A failure is stored as a null piece, so later calls for the name return null without
  // instantiating again.
  _templates.emplace_back(std::string(name), Ref<BuildingPiece>(piece));
  return piece;
}

// Compares addresses, so only the cached copies match; a placed piece of the same buildable gives
// null.
const BuildableDto* BuildableCatalog::EntryOf(const BuildingPiece& pieceTemplate) {
  for (const auto& [name, piece] : _templates)
    if (piece.Get() == &pieceTemplate) return Database().Find(name);
  return nullptr;
}

BuildingPiece* BuildableCatalog::CreatePiece(std::string_view name, const Vector3& position,
                                             const Vector3& eulerDegrees) {
  BuildingPiece* pieceTemplate = GetPieceTemplate(name);
  if (!pieceTemplate) return nullptr;
  // The angles arrive in degrees and the quaternion takes radians, so 180 becomes about 3.14.
  return CreatePiece(*pieceTemplate, position, Quaternion(glm::radians(eulerDegrees)));
}

BuildingPiece* BuildableCatalog::CreatePiece(const BuildingPiece& pieceTemplate, const Vector3& position,
                                             const Quaternion& rotation) {
  const BuildableDto* entry = Database().Find(pieceTemplate.TemplateName());
  if (!entry) return nullptr;
  GameObject* object = GetWorld().Scenes().Instantiate(entry->m_buildableObject);
  BuildingPiece* piece = object ? object->GetComponent<BuildingPiece>() : nullptr;
  if (!piece) {
    // An object that turned out to hold no piece must not stay behind in the scene.
    if (object) GetWorld().Destroy(*object);
    return nullptr;
  }
  piece->SetTemplateName(entry->m_name);
  object->GetTransform().SetPosition(position);
  object->GetTransform().SetRotation(rotation);
  return piece;
}

DROVANEL_COMPONENT(BuildableCatalog);
void BuildableCatalog::Register(ComponentRegistry& registry) {
  registry.Register<BuildableCatalog>("BuildableCatalog");
}

}  // namespace drovanel
