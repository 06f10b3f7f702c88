/*
 * Finds the surface of a struck shape and keeps the database in force. A ray becomes a hit, the
 * hit a shape and triangle, the shape a texture name through GetMeshTexture, and the name a
 * surface by a search through the lists. Finding no shape gives null, while a shape without a
 * known texture gives the default surface. The database in force lives in a per-world state that
 * CurrentPtr fills on demand and SetCurrent or ResetCurrent changes. Surfaces are handed out as
 * pointers into the database, so they last no longer than it does.
 */
#include "firstperson/SurfaceDatabase.h"

#include "platform/scene/World.h"

#include <utility>

#include "firstperson/SurfaceDatabaseLoader.h"
#include "firstperson/SurfaceIdentity.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Terrain.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/system/AppInfo.h"

namespace drovanel {
namespace {

// A null database has two meanings here: with assigned set, the game was told to have none; with
// builtInRead set, reading the built-in one gave nothing. Neither is tried again on the next
// request.
struct CurrentState {
  bool assigned = false;  // set by SetCurrent (possibly to none)
  std::shared_ptr<SurfaceDatabase> database;
  bool builtInRead = false;
  std::string builtInContent;  // the content folder the built-in one was read from
};

// Each world keeps its own current database; outside any world there is one for the process.
CurrentState& State() {
  World* world = World::Current();
  if (!world) {
    static CurrentState outsideWorlds;
    return outsideWorlds;
  }
  // The state is created on the first request in a world, so a new world starts unassigned and
  // reads the built-in database for itself.
  if (CurrentState* state = world->Services().Find<CurrentState>()) return *state;
  return world->Services().Emplace<CurrentState>();
}

// The sub-mesh whose triangle list holds the corners of triangle `t` in the same order at a
// multiple of 3; -1 when none does or `t` is not a triangle of the mesh.
int32_t SubMeshOfTriangle(const Mesh& mesh, int32_t t) {
  if (t < 0 || static_cast<size_t>(t) >= mesh.triangles.size() / 3) return -1;
  const size_t first = static_cast<size_t>(t) * 3;
  const int32_t a = mesh.triangles[first], b = mesh.triangles[first + 1], c = mesh.triangles[first + 2];
  // Triangle 2 has its corners at indices 6, 7 and 8, and those three values are looked for in
  // each list. The same corners in a rotated order do not match, and if two sub-meshes hold the
  // triangle the lower index wins.
  for (int32_t s = 0; s < mesh.SubMeshCount(); ++s) {
    const std::vector<int32_t>& list = mesh.subMeshes[static_cast<size_t>(s)];
    // Written as i + 2 < size because size - 2 would wrap around on a list shorter than two.
    for (size_t i = 0; i + 2 < list.size(); i += 3)
      if (list[i] == a && list[i + 1] == b && list[i + 2] == c) return s;
  }
  return -1;
}

}  // namespace

SurfaceDatabase::SurfaceDatabase(std::vector<SurfaceData> surfaces, int32_t defaultSurface)
    : m_Surfaces(std::move(surfaces)) {
  // Checked against the member, since the parameter has been moved from. The default is a pointer
  // into m_Surfaces, so adding or removing surfaces later through Surfaces() can invalidate it.
  if (defaultSurface >= 0 && static_cast<size_t>(defaultSurface) < m_Surfaces.size())
    m_DefaultSurface = &m_Surfaces[static_cast<size_t>(defaultSurface)];
}

SurfaceData* SurfaceDatabase::FindSurface(std::string_view name) {
  for (SurfaceData& surface : m_Surfaces)
    if (surface.m_Name == name) return &surface;
  return nullptr;
}

SurfaceData* SurfaceDatabase::GetSurfaceData(std::string_view texture) {
  for (SurfaceData& surface : m_Surfaces)
    for (const std::string& listed : surface.m_Textures)
      if (listed == texture) return &surface;
  return m_DefaultSurface;
}

SurfaceData* SurfaceDatabase::GetSurfaceData(const Collider& collider, const Vector3& /*position*/,
                                             int32_t triangleIndex) {
  const std::string texture = GetMeshTexture(collider, triangleIndex);
  return texture.empty() ? m_DefaultSurface : GetSurfaceData(texture);
}

SurfaceData* SurfaceDatabase::GetSurfaceData(const RaycastHit& hit) {
  const Collider* collider = hit.collider.Get();
  return collider ? GetSurfaceData(*collider, hit.point, hit.triangleIndex) : nullptr;
}

SurfaceData* SurfaceDatabase::GetSurfaceData(const Ray& ray, float maxDistance, int32_t mask) {
  const std::optional<RaycastHit> hit = Physics::Raycast(ray, maxDistance, mask, QueryTriggerInteraction::Ignore);
  return hit ? GetSurfaceData(*hit) : nullptr;
}

std::string SurfaceDatabase::GetMeshTexture(const Collider& collider, int32_t triangleIndex) {
  const GameObject& object = collider.Object();
  // An identity settles the matter even when its texture is empty: the renderer is then not asked,
  // and the caller falls back to the default surface.
  if (const auto* identity = object.GetComponent<SurfaceIdentity>()) return identity->Texture();
  if (const auto* renderer = object.GetComponent<MeshRenderer>()) {
    const Material* material = renderer->SharedMaterial();
    if (!material || material->MainTexture().empty()) return {};
    const auto* mesh = dynamic_cast<const MeshCollider*>(&collider);
    // Other shapes and convex meshes are not matched by triangle, so the shared material speaks
    // for the whole object.
    if (!mesh || mesh->Convex()) return material->MainTexture();
    const std::shared_ptr<const Mesh>& shape = mesh->SharedMesh();
    const int32_t subMesh = shape ? SubMeshOfTriangle(*shape, triangleIndex) : -1;
    // An unmatched triangle gives no texture, not the shared material's, so the default surface
    // answers.
    if (subMesh < 0) return {};
    const Material* drawn = renderer->MaterialForSubMesh(subMesh);
    return drawn ? drawn->MainTexture() : std::string();
  }
  // Ground: the terrain's one material.
  if (const auto* terrain = object.GetComponent<Terrain>()) {
    const Material* material = terrain->SharedMaterial();
    return material ? material->MainTexture() : std::string();
  }
  return {};
}

const std::shared_ptr<SurfaceDatabase>& SurfaceDatabase::CurrentPtr() {
  CurrentState& state = State();
  // The built-in database is read once per content folder: a changed ContentPath causes a new
  // read, but not while a database set by SetCurrent is in force. The flags are set before the
  // read, so a read that yields null is not repeated on each call.
  if (!state.assigned && (!state.builtInRead || state.builtInContent != AppInfo::ContentPath())) {
    state.builtInRead = true;
    state.builtInContent = AppInfo::ContentPath();
    state.database = SurfaceDatabaseLoader::BuiltIn();
  }
  // This refers to the state's own slot, which later calls may refill; copy the shared_ptr to keep
  // a database alive.
  return state.database;
}

SurfaceDatabase* SurfaceDatabase::Current() { return CurrentPtr().get(); }

void SurfaceDatabase::SetCurrent(std::shared_ptr<SurfaceDatabase> database) {
  CurrentState& state = State();
  state.assigned = true;
  state.database = std::move(database);
}

void SurfaceDatabase::ResetCurrent() {
  CurrentState& state = State();
  // Clearing both flags makes the next request read the file again, even from the same folder.
  state = CurrentState();
}

}  // namespace drovanel
