/*
 * Builds a flat grid mesh once when the object wakes, then moves the object and its texture every
 * frame. The bob is computed from the game clock and added to the height stored in Awake, so it
 * never accumulates, while the texture offset is summed frame by frame and wrapped.
 */
#include "world/WaterSurface.h"

#include <algorithm>
#include <cmath>

#include "core/log/LogManager.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderMesh.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

ILog& WaterSurfaceLog() {
  static ILog& log = LogManager::GetLogger("WaterSurface");
  return log;
}

int32_t CellsAlong(float length, float cellSize) {
  // Written as negated comparisons so that NaN also ends up as a single cell.
  if (!(length > 0) || !(cellSize > 0)) return 1;
  // Rounding up keeps cells no larger than asked: 95 m in cells of 10 m gives 10 cells of 9.5 m.
  // The upper limit takes precedence, so 5000 m gives 256 cells of about 19.5 m.
  return std::clamp(static_cast<int32_t>(std::ceil(length / cellSize)), 1, WaterSurface::MAX_CELLS_PER_SIDE);
}

}  // namespace

std::shared_ptr<const RenderMesh> WaterSurface::MakeGrid(const Vector2& size, float cellSize) {
  const int32_t nx = CellsAlong(size.x, cellSize), nz = CellsAlong(size.y, cellSize);
  auto mesh = std::make_shared<RenderMesh>();
  mesh->name = "WaterGrid";
  // Each side has one more corner than cells, and neighbouring cells share corners: 10 by 10 cells
  // need 11 x 11 = 121.
  const size_t corners = static_cast<size_t>(nx + 1) * static_cast<size_t>(nz + 1);
  mesh->positions.reserve(corners);
  mesh->normals.assign(corners, Vector3(0, 1, 0));
  mesh->uvs.reserve(corners);
  for (int32_t z = 0; z <= nz; ++z) {
    for (int32_t x = 0; x <= nx; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(nx),
                  v = static_cast<float>(z) / static_cast<float>(nz);
      mesh->positions.emplace_back((u - 0.5f) * size.x, 0.f, (v - 0.5f) * size.y);
      mesh->uvs.emplace_back(u, v);
    }
  }
  // Corners a (x, z), b (x + 1, z), c (x + 1, z + 1), d (x, z + 1): (d - a) x (b - a) points up.
  mesh->indices.reserve(static_cast<size_t>(nx) * static_cast<size_t>(nz) * 6);
  // Must match the order in which the loop above adds positions: row by row along z, with x
  // running fastest.
  const auto at = [nx](int32_t x, int32_t z) { return static_cast<uint32_t>(z * (nx + 1) + x); };
  for (int32_t z = 0; z < nz; ++z) {
    for (int32_t x = 0; x < nx; ++x) {
      const uint32_t a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
      mesh->indices.insert(mesh->indices.end(), {a, d, c, a, c, b});
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

float WaterSurface::BobAt(float seconds) const {
  if (!(m_BobPeriod > 0)) return 0;
  // With a period of 6 s the surface is at its full height at 1.5 s, back at rest at 3 s and
  // lowest at 4.5 s.
  return m_BobHeight * std::sin(2.f * glm::pi<float>() * seconds / m_BobPeriod);
}

void WaterSurface::Awake() {
  // Update overwrites the local height every frame, so the rest height has to be taken before the
  // first one.
  _restHeight = GetTransform().LocalPosition().y;
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) {
    WaterSurfaceLog().ErrF("{0}: WaterSurface needs a MeshFilter on its object; the water is not drawn", Name());
    return;
  }
  filter->SetSharedMesh(MakeGrid(m_Size, m_CellSize));
}

void WaterSurface::Update() {
  const float dt = GetWorld().GetClock().DeltaTime();
  Vector3 local = GetTransform().LocalPosition();
  local.y = _restHeight + BobAt(GetWorld().GetClock().Time());
  GetTransform().SetLocalPosition(local);
  // Without flow the material's offset is left untouched.
  if (m_Flow == Vector2(0)) return;
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  // Kept within one tile so the offset never grows large enough to lose precision.
  _flowOffset = glm::fract(_flowOffset + m_Flow * dt);
  // glm::fract subtracts the floor, so a negative flow wraps as well: -0.1 becomes 0.9.
  renderer->GetMaterial().SetMainTextureOffset(_flowOffset);
}

DROVANEL_COMPONENT(WaterSurface);
void WaterSurface::Register(ComponentRegistry& registry) {
  registry.Register<WaterSurface>("WaterSurface")
      .Field("m_Size", &WaterSurface::m_Size)
      .Field("m_CellSize", &WaterSurface::m_CellSize)
      .Field("m_BobHeight", &WaterSurface::m_BobHeight)
      .Field("m_BobPeriod", &WaterSurface::m_BobPeriod)
      .Field("m_Flow", &WaterSurface::m_Flow);
}

}  // namespace drovanel
