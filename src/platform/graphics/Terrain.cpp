/*
 * Turns a grid of heights into a coloured mesh to draw and answers height and normal queries in
 * world space. Queries take off the object's position and go straight to the terrain data. The
 * mesh is built on the first request and kept; setters that change its shape or vertex colours
 * drop it, so a new setter that feeds the mesh has to do the same. Scene data may name a terrain
 * or hold the whole document. Enabled terrains sit in one shared list that enabling, disabling and
 * destruction keep up to date.
 */
#include "platform/graphics/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ColorMath.h"
#include "platform/graphics/EnabledList.h"
#include "platform/graphics/GraphicsFields.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace drovanel {

// Terrain documents in scene data: a terrain's name (content/terrains/NAME.json) or the document.
template <>
struct FieldConvert<std::shared_ptr<const TerrainData>> {
  // A name goes through the shared cache, so terrains with the same name use one data object,
  // while a document in place builds its own. An unknown name sets `out` to null; a document that
  // is refused leaves `out` as it was.
  static bool From(const FieldValue& v, const FieldContext&, std::shared_ptr<const TerrainData>& out) {
    if (v.kind == FieldValue::Kind::String) {
      out = TerrainData::Find(v.text);
      return out != nullptr;
    }
    std::string error;
    std::shared_ptr<const TerrainData> data = TerrainData::FromField(v, &error);
    if (!data) {
      Console::Write(Console::Level::Warning, "Terrain in scene data: " + error);
      return false;
    }
    out = std::move(data);
    return true;
  }
};

// {"height": metres, "color": [r, g, b, a]}
template <>
struct FieldConvert<TerrainColorKey> {
  // Both members are required. The height may already be written when the colour fails to convert,
  // so `out` is only complete when this returns true.
  static bool From(const FieldValue& v, const FieldContext& ctx, TerrainColorKey& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    const FieldValue* h = v.Member("height");
    const FieldValue* c = v.Member("color");
    if (!h || !c || !FieldConvert<float>::From(*h, ctx, out.height)) return false;
    return FieldConvert<Color>::From(*c, ctx, out.color);
  }
};

namespace {
// The full width of the blend, centred on the slope angle: with an angle of 30 the slope colour
// begins at 26 degrees and is complete at 34.
constexpr float SLOPE_BLEND_DEGREES = 8;
}  // namespace

void Terrain::SetData(std::shared_ptr<const TerrainData> data) {
  _data = std::move(data);
  _mesh.reset();
}

void Terrain::SetHeightColors(std::vector<TerrainColorKey> keys) {
  // GroundColor searches the keys in rising order. The sort is stable so that two keys at one
  // height keep their given order and make a hard step: ground up to that height blends towards
  // the first, ground above it starts from the second.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.height < b.height; });
  _heightColors = std::move(keys);
  _mesh.reset();
}

void Terrain::SetSlopeColor(const Color& c) {
  _slopeColor = c;
  _mesh.reset();
}

void Terrain::SetSlopeAngle(float degrees) {
  // A NaN would pass through the clamp unchanged, so it is turned away before the old angle and
  // mesh are touched.
  if (!std::isfinite(degrees)) return;
  _slopeAngle = std::clamp(degrees, 0.f, 90.f);
  _mesh.reset();
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
  const Vector3 origin = GetTransform().Position();
  if (!_data) return origin.y;
  return origin.y + _data->SampleHeight(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

Vector3 Terrain::SampleNormal(const Vector3& worldPosition) const {
  if (!_data) return {0, 1, 0};
  const Vector3 origin = GetTransform().Position();
  return _data->SampleNormal(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

Color Terrain::GroundColor(float height, float slopeDegrees) const {
  Color c{1, 1, 1, 1};
  if (!_heightColors.empty()) {
    if (height <= _heightColors.front().height) {
      c = _heightColors.front().color;
    } else if (height >= _heightColors.back().height) {
      c = _heightColors.back().color;
    } else {
      // Takes the first pair whose upper key reaches the height. With keys at 0 and 10 metres, a
      // height of 2.5 mixes in a quarter of the upper colour. Heights outside the keys were given
      // the end colours above.
      for (size_t i = 1; i < _heightColors.size(); ++i) {
        const TerrainColorKey& lo = _heightColors[i - 1];
        const TerrainColorKey& hi = _heightColors[i];
        if (height <= hi.height) {
          const float span = hi.height - lo.height;
          c = LerpColor(lo.color, hi.color, span > 0 ? (height - lo.height) / span : 1.f);
          break;
        }
      }
    }
  }
  // At exactly the slope angle the two colours mix half and half: with an angle of 30, a slope of
  // 32 gives 2 / 8 + 0.5 = 0.75 of the slope colour.
  if (_slopeAngle < 90) {
    const float t = std::clamp((slopeDegrees - _slopeAngle) / SLOPE_BLEND_DEGREES + 0.5f, 0.f, 1.f);
    c = LerpColor(c, _slopeColor, t);
  }
  return c;
}

// Fills the mutable `_mesh` from a const method without a lock, so calls on one terrain must not
// overlap. A caller that still holds an earlier mesh keeps it alive after a setter has dropped it
// here.
std::shared_ptr<const RenderMesh> Terrain::GetRenderMesh() const {
  if (_mesh || !_data) return _mesh;
  const TerrainData& d = *_data;
  const int32_t nx = d.SamplesX(), nz = d.SamplesZ();
  RenderMesh mesh;
  mesh.name = "Terrain " + Name();
  const size_t count = static_cast<size_t>(nx) * static_cast<size_t>(nz);
  mesh.positions.reserve(count);
  mesh.normals.reserve(count);
  mesh.uvs.reserve(count);
  mesh.colors.reserve(count);
  // There is one cell fewer than samples on each side: 5 samples over 8 metres make 4 cells of 2
  // metres.
  const float cellX = d.Width() / static_cast<float>(nx - 1), cellZ = d.Length() / static_cast<float>(nz - 1);
  for (int32_t z = 0; z < nz; ++z) {
    for (int32_t x = 0; x < nx; ++x) {
      const float px = static_cast<float>(x) * cellX, pz = static_cast<float>(z) * cellZ;
      const float h = d.HeightAt(x, z);
      // The normal from the neighbouring samples (central differences; one-sided at the edge).
      const float dx = (d.HeightAt(x + 1, z) - d.HeightAt(x - 1, z)) /
                       (static_cast<float>(std::min(x + 1, nx - 1) - std::max(x - 1, 0)) * cellX);
      // HeightAt repeats the edge sample outside the grid, and the min and max shrink the divisor
      // to match: one cell at the edge, two inside.
      const float dz = (d.HeightAt(x, z + 1) - d.HeightAt(x, z - 1)) /
                       (static_cast<float>(std::min(z + 1, nz - 1) - std::max(z - 1, 0)) * cellZ);
      const Vector3 n = glm::normalize(Vector3(-dx, 1, -dz));
      mesh.positions.emplace_back(px, h, pz);
      mesh.normals.push_back(n);
      mesh.uvs.emplace_back(px, pz);  // one texture repeat per metre (scaled by the material)
      // The slope is the angle between the normal and straight up: a rise of one metre per metre
      // gives n.y of about 0.707 and 45 degrees. Rounding can push n.y just past 1, where acos
      // would give NaN, hence the clamp.
      mesh.colors.push_back(GroundColor(h, glm::degrees(std::acos(std::clamp(n.y, -1.f, 1.f)))));
    }
  }
  // A full 32 x 32 patch takes 2048 + 696 + 280 triangles over its three levels, about 8.9 indices
  // per cell. Patches that fall back to fine cells need up to 18, and the vector then grows.
  mesh.indices.reserve(static_cast<size_t>(nx - 1) * static_cast<size_t>(nz - 1) * 9);
  auto at = [nx](int32_t x, int32_t z) { return static_cast<uint32_t>(z * nx + x); };
  // (b - a) x (c - a) must point up: in the x-z plane that is a clockwise turn seen from above.
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 &pa = mesh.positions[a], &pb = mesh.positions[b], &pc = mesh.positions[c];
    const float up = (pb.z - pa.z) * (pc.x - pa.x) - (pb.x - pa.x) * (pc.z - pa.z);
    // The two triangles of a plain block arrive in the right order already; the fan's ring runs
    // the other way round, so its triangles are turned here.
    if (up < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };
  for (int32_t cz = 0; cz < nz - 1; cz += CHUNK_CELLS) {
    for (int32_t cx = 0; cx < nx - 1; cx += CHUNK_CELLS) {
      // The last patch in a row or column takes what is left: 40 cells make one patch of 32 and
      // one of 8.
      const int32_t w = std::min(CHUNK_CELLS, nx - 1 - cx), h = std::min(CHUNK_CELLS, nz - 1 - cz);
      for (int32_t level = 0; level < CHUNK_LEVELS; ++level) {
        const auto start = static_cast<uint32_t>(mesh.indices.size());
        // Coarser levels merge step x step cells; a patch that does not divide evenly stays fine.
        int32_t step = 1 << level;
        // A patch 30 cells wide keeps level 1 (30 / 2 = 15) but not level 2, as 30 does not divide
        // by 4; level 2 then repeats the fine triangles.
        if (w % step != 0 || h % step != 0) step = 1;
        for (int32_t z0 = cz; z0 < cz + h; z0 += step) {
          for (int32_t x0 = cx; x0 < cx + w; x0 += step) {
            const bool near = z0 == cz, far = z0 + step == cz + h, left = x0 == cx, right = x0 + step == cx + w;
            if (step == 1 || !(near || far || left || right)) {
              const uint32_t i00 = at(x0, z0), i10 = at(x0 + step, z0);
              const uint32_t i01 = at(x0, z0 + step), i11 = at(x0 + step, z0 + step);
              triangle(i00, i01, i11);
              triangle(i00, i11, i10);
              continue;
            }
            // A block on the patch's edge: a fan from its middle that keeps every sample along
            // the patch's edge, so it meets its neighbour at any level without a crack.
            std::vector<uint32_t> ring;
            // Walks one side of the block and leaves out its end point, which the next side starts
            // with. A side on the patch's edge adds `step` points, an inner side just its first
            // corner. A corner block of step 4 thus gets 4 + 4 + 1 + 1 = 10 points and 10
            // triangles.
            auto edge = [&](int32_t xa, int32_t za, int32_t dx, int32_t dz, bool fine) {
              for (int32_t i = 0; i < step; i += fine ? 1 : step) ring.push_back(at(xa + dx * i, za + dz * i));
            };
            edge(x0, z0, 1, 0, near);
            edge(x0 + step, z0, 0, 1, right);
            edge(x0 + step, z0 + step, -1, 0, far);
            edge(x0, z0 + step, 0, -1, left);
            // The middle is a real sample, because blocks of step 1 have been handled above and
            // the step here is 2 or 4.
            const uint32_t centre = at(x0 + step / 2, z0 + step / 2);
            for (size_t i = 0; i < ring.size(); ++i) triangle(centre, ring[i], ring[(i + 1) % ring.size()]);
          }
        }
        // Added even when the level fell back to fine cells, so that level L of patch p is
        // sub-mesh p * CHUNK_LEVELS + L.
        mesh.subMeshes.push_back({start, static_cast<uint32_t>(mesh.indices.size()) - start});
      }
    }
  }
  mesh.subMeshLevels = CHUNK_LEVELS;
  mesh.RecalculateSubMeshBounds();
  mesh.RecalculateBounds();
  _mesh = std::make_shared<const RenderMesh>(std::move(mesh));
  return _mesh;
}

Bounds Terrain::WorldBounds() const {
  Bounds b;
  const Vector3 origin = GetTransform().Position();
  // Without data the box is only moved to the object's position and keeps its default size.
  if (!_data) {
    b.center = origin;
    return b;
  }
  b.SetMinMax(origin + Vector3(0, _data->MinHeight(), 0),
              origin + Vector3(_data->Width(), _data->MaxHeight(), _data->Length()));
  return b;
}

namespace {
EnabledList<Terrain>& EnabledTerrains() {
  static EnabledList<Terrain> list;
  return list;
}
}  // namespace

std::vector<Terrain*> Terrain::AllEnabled(const World& world) { return EnabledTerrains().For(world); }
void Terrain::OnEnable() { EnabledTerrains().Add(this); }
void Terrain::OnDisable() { EnabledTerrains().Remove(this); }
// Never left in the list, even if the world could not tell it it was going.
Terrain::~Terrain() { EnabledTerrains().Remove(this); }

// Data, height colours and slope settings go through their setters so that loading them drops a
// built mesh. The members written directly play no part in the mesh.
void Terrain::Register(ComponentRegistry& registry) {
  registry.Register<Terrain>("Terrain")
      .Setter("terrainData", &Terrain::SetDataField)
      .Setter("material", &Terrain::SetSharedMaterial)
      .Setter("heightColors", &Terrain::SetHeightColors)
      .Setter("slopeColor", &Terrain::SetSlopeColor)
      .Setter("slopeAngle", &Terrain::SetSlopeAngle)
      .Field("castShadows", &Terrain::_castShadows)
      .Field("receiveShadows", &Terrain::_receiveShadows)
      .Field("detailTexture", &Terrain::_detailTexture)
      .Setter("detailTileSize", &Terrain::SetDetailTileSize)
      .Field("shoreFoam", &Terrain::_shoreFoam)
      .Setter("shoreHeight", &Terrain::SetShoreHeight);
}

void Terrain::SetDetailTileSize(float metres) {
  // A size of one centimetre or less, or one that is not finite, keeps the old tile. The mesh does
  // not depend on it and stays.
  if (std::isfinite(metres) && metres > 0.01f) _detailTileSize = metres;
}

void Terrain::SetShoreHeight(float y) {
  if (std::isfinite(y)) _shoreHeight = y;
}

}  // namespace drovanel
