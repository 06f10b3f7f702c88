/*
 * Draws the world's meshes and terrains with the sun's shadow, sky, outlines and particles, camera
 * by camera. Render gathers items and lights once a frame; each camera then sorts the items into
 * draw order. Upload packs the sorted groups into one shared instance buffer and DrawBatch draws a
 * slice of it, so the batches of one Upload must be drawn before the next replaces the buffer.
 * Groups and batches point into the item list, which must not change until the cameras are done.
 * Per-camera values wait in _pass and reach a mesh program when it is first used.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/graphics/Camera.h"
#include "platform/graphics/ColorMath.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/QualitySettings.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/Terrain.h"
#include "platform/log/Console.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Shaders.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

// The six planes of a view volume (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
  // In pairs: left and right, bottom and top, near and far.
  std::array<Vector4, 6> planes;

  explicit Frustum(const Matrix4& viewProj) {
    const Matrix4 m = glm::transpose(viewProj);  // rows of the matrix as columns
    // A point is in view when its clip-space x, y and z lie between -w and w. Each of these six
    // conditions is one plane: x >= -w, for one, is row 3 plus row 0.
    planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // Makes dot(n, p) + w a distance. Intersects would answer the same without it, since both
    // sides of its comparison scale with the normal's length.
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
  }
  // Errs towards true: a box near an edge of the volume can pass though it lies outside, which
  // costs a draw but never loses a visible shape.
  bool Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
      const Vector3 n(p);
      // How far the box stretches from its centre along the plane's normal. Normal (0.6, 0.8, 0)
      // and extents (1, 2, 1) give 2.2, so the box is rejected once its centre is more than 2.2
      // behind the plane.
      const float reach = glm::dot(glm::abs(n), b.extents);
      if (glm::dot(n, b.center) + p.w < -reach) return false;
    }
    return true;
  }
};

// The small margin keeps a colour whose alpha lost a little to rounding out of the sorted
// see-through pass.
bool Opaque(const Color& c) { return c.a >= 0.999f; }

Vector3 Rgb(const Color& c, float scale = 1) { return Vector3(c.r, c.g, c.b) * scale; }

// Whether any of the square the sun's disc is drawn in (as the sun's vertex shader lays it out)
// can be in view: false when all its corners lie beyond one side of the view volume.
bool SunSquareInView(const Matrix4& viewProj, const Vector3& sunDir, float spread) {
  // A sun almost straight above or below is nearly parallel to the y axis. The cross product would
  // then come close to zero and could not be normalised, so the x axis takes its place.
  const Vector3 side =
      glm::normalize(glm::cross(sunDir, std::abs(sunDir.y) > 0.99f ? Vector3(1, 0, 0) : Vector3(0, 1, 0)));
  const Vector3 up = glm::cross(side, sunDir);
  std::array<Vector4, 4> clip;
  for (int i = 0; i < 4; ++i) {
    // The two lowest bits of i pick the corner: i = 2 gives -spread sideways and +spread upwards.
    const float kx = (i & 1) ? spread : -spread, ky = (i & 2) ? spread : -spread;
    // A fourth component of 0 makes this a direction, which the camera's position can't shift.
    clip[static_cast<size_t>(i)] = viewProj * Vector4(sunDir + side * kx + up * ky, 0);
  }
  auto allBeyond = [&clip](auto outside) { return std::all_of(clip.begin(), clip.end(), outside); };
  // Corners beyond different sides don't count as out of view, because the square between them may
  // still cross the picture.
  return !allBeyond([](const Vector4& c) { return c.w <= 0; }) &&
         !allBeyond([](const Vector4& c) { return c.x > c.w; }) &&
         !allBeyond([](const Vector4& c) { return c.x < -c.w; }) &&
         !allBeyond([](const Vector4& c) { return c.y > c.w; }) &&
         !allBeyond([](const Vector4& c) { return c.y < -c.w; });
}

// How bright the haze around the sun is, next to it (times the sun's colour).
constexpr float SUN_GLOW = 0.12f;

// Material numbers the renderer reads: how far each object's shade strays from the material's
// colour (0..1, about 0.1 is plenty), and a picture laid on from the world (any value above 0).
constexpr std::string_view VARIATION = "_Variation";
constexpr std::string_view WORLD_UV = "_WorldUv";


}  // namespace

// The OpenGL context has to be current here. Names that are still 0 were never created.
SceneRenderer::~SceneRenderer() {
  if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
  if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
  if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
  if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
}

bool SceneRenderer::Init(std::string* error) {
  // Variant 0 is what UseMeshProgram falls back on, so it has to build before anything is drawn.
  // The other variants are built when a shape first needs them.
  if (!MeshProgram(0)) {
    if (error) *error = "the mesh shaders can't be built";
    return false;
  }
  if (!_shadowProgram.Build("shadow", shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, error)) return false;
  if (!_skyProgram.Build("sky", shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, error)) return false;
  if (!_sunProgram.Build("sun", shaders::SUN_VERTEX, shaders::SUN_FRAGMENT, error)) return false;
  if (!_particles.Init(error)) return false;
  glGenBuffers(1, &_instanceBuffer);
  glGenVertexArrays(1, &_emptyVao);
  return true;
}

// Builds a variant at its first use and keeps it. Null means that it can't be built; the failure
// is remembered, so the shaders are not compiled and the error not logged again every frame.
GlProgram* SceneRenderer::MeshProgram(int variant) {
  auto& slot = _meshPrograms[static_cast<size_t>(variant)];
  if (slot || _meshProgramFailed[static_cast<size_t>(variant)]) return slot.get();
  // The variant's bits are 1 for shadows, 2 for a texture, 4 for lamps and 8 for detail: variant
  // 11 has all but lamps. The version line heads the text because GLSL wants it before everything
  // else.
  const std::string defines = std::string("#version 330 core\n") + "#define SHADOWS " + ((variant & 1) ? "1" : "0") +
                              "\n#define TEXTURE " + ((variant & 2) ? "1" : "0") + "\n#define LAMPS " +
                              ((variant & 4) ? "1" : "0") + "\n#define DETAIL " + ((variant & 8) ? "1" : "0") + "\n";
  const std::string vs = defines + shaders::MESH_VERTEX, fs = defines + shaders::MESH_FRAGMENT;
  auto program = std::make_unique<GlProgram>();
  std::string error;
  if (!program->Build("mesh variant " + std::to_string(variant), vs.c_str(), fs.c_str(), &error)) {
    Console::Write(Console::Level::Error, "The renderer's shaders can't be built: " + error);
    _meshProgramFailed[static_cast<size_t>(variant)] = true;
    return nullptr;
  }
  // glUniform1i sets values of the program in use. Sampler units stay with the program, so setting
  // them once is enough: unit 0 is bound by DrawBatch, unit 1 by RenderCamera.
  program->Use();
  glUniform1i(program->Uniform("uTexture"), 0);
  glUniform1i(program->Uniform("uShadowMap"), 1);
  slot = std::move(program);
  return slot.get();
}

// Picks the cheapest program that covers what this shape needs, puts it in use and hands it the
// camera's values if it has not had them in this pass.
GlProgram& SceneRenderer::UseMeshProgram(const Item& item, bool shadowed, bool lamps) {
  int variant = 0;
  if (_pass.shadows && shadowed && item.receiveShadows && !_pass.unlit) variant |= 1;
  if (item.texture) variant |= 2;
  if (item.texture && item.textureMode == 2) variant |= 8;
  if (_pass.pointCount > 0 && !_pass.unlit && lamps) variant |= 4;
  GlProgram* program = MeshProgram(variant);
  if (!program) {
    // The number is reset along with the program, so that the bit noted below belongs to the
    // program really used.
    variant = 0;
    program = MeshProgram(0);
  }
  // Whoever puts another program in use must set _current to null, or this check would skip a Use
  // that is needed.
  if (program != _current) {
    program->Use();
    _current = program;
  }
  // One bit per variant: variant 6 is bit 64. The bits are cleared whenever _pass changes, which
  // makes every program take the new values at its next use.
  const uint32_t bit = 1u << variant;
  if (!(_passApplied & bit)) {
    _passApplied |= bit;
    const GLuint p = program->Id();
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(_pass.viewProj));
    glUniformMatrix4fv(glGetUniformLocation(p, "uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(_shadowViewProj));
    glUniform3fv(glGetUniformLocation(p, "uCameraPos"), 1, glm::value_ptr(_pass.eye));
    glUniform1i(glGetUniformLocation(p, "uDirectionalCount"), _pass.directionalCount);
    // Both lights are sent whatever the count says, so the 2 must match the length of the array in
    // _pass.
    glUniform3fv(glGetUniformLocation(p, "uLightDir"), 2, glm::value_ptr(_pass.lightDir[0]));
    glUniform3fv(glGetUniformLocation(p, "uLightColor"), 2, glm::value_ptr(_pass.lightColor[0]));
    glUniform3fv(glGetUniformLocation(p, "uAmbientSky"), 1, glm::value_ptr(_pass.ambientSky));
    glUniform3fv(glGetUniformLocation(p, "uAmbientEquator"), 1, glm::value_ptr(_pass.ambientEquator));
    glUniform3fv(glGetUniformLocation(p, "uAmbientGround"), 1, glm::value_ptr(_pass.ambientGround));
    glUniform4fv(glGetUniformLocation(p, "uFogCurve"), 1, glm::value_ptr(_pass.fogCurve));
    glUniform3fv(glGetUniformLocation(p, "uFogColor"), 1, glm::value_ptr(_pass.fogColor));
    glUniform1f(glGetUniformLocation(p, "uFogFloor"), _pass.fogFloor);
    glUniform1f(glGetUniformLocation(p, "uShadowStrength"), _pass.shadowStrength);
    // Stays 0 until a shadow map has been made, which avoids dividing by zero.
    const float texel = _shadowSize > 0 ? 1.f / static_cast<float>(_shadowSize) : 0.f;
    glUniform2f(glGetUniformLocation(p, "uShadowTexel"), texel, texel);
    glUniform1i(glGetUniformLocation(p, "uPointCount"), _pass.pointCount);
    glUniform4fv(glGetUniformLocation(p, "uPointPos"), 4, glm::value_ptr(_pass.pointPos[0]));
    glUniform3fv(glGetUniformLocation(p, "uPointColor"), 4, glm::value_ptr(_pass.pointColor[0]));
    glUniform1i(glGetUniformLocation(p, "uUnlit"), _pass.unlit ? 1 : 0);
  }
  return *program;
}

void SceneRenderer::EnsureShadowMap(int size) {
  if (_shadowTexture && _shadowSize == size) return;
  // New storage has no valid depths, so what the cache remembers of the old map must not be taken
  // as still drawn.
  _shadowCache.Invalidate();
  if (!_shadowTexture) glGenTextures(1, &_shadowTexture);
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup compare a depth with the stored one and return the result. Together with linear
  // filtering, neighbouring results are blended, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!_shadowFbo) glGenFramebuffers(1, &_shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
  // The framebuffer has depth and no colour. Drawing and reading colour are turned off so that it
  // counts as complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _shadowSize = size;
}

// Takes in every field of the key. Two keys with the same hash are still told apart by comparison,
// so a clash costs time and not a wrong batch.
size_t SceneRenderer::BatchKeyHash::operator()(const BatchKey& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.subMesh));
  mix(k.texture);
  mix(static_cast<size_t>(k.textureMode));
  for (int i = 0; i < 4; ++i) mix(std::hash<float>()(k.uv[i]));
  // Three flags in one number: a flat shape that receives shadows and has no vertex colours gives
  // 1 + 4 = 5.
  mix((k.flat ? 1u : 0u) | (k.vertexColors ? 2u : 0u) | (k.receiveShadows ? 4u : 0u));
  return h;
}

// Gives each level of detail two batch numbers. One is by mesh and material, for the picture; the
// other is by shape alone, for the shadow map, so that objects with different materials can share
// a shadow draw. Without materialBatch the first stays -1, as for terrains, which are drawn on
// their own.
void SceneRenderer::AddItem(Item item, bool materialBatch) {
  item.lods[0] = item.mesh;
  for (int32_t level = 0; level < item.lodCount; ++level) {
    const GpuMesh* mesh = item.lods[static_cast<size_t>(level)];
    const BatchKey key{mesh,      item.subMesh,      item.texture,       item.uvTransform, item.textureMode,
                       item.flat, item.vertexColors, item.receiveShadows};
    int32_t& batch = item.batches[static_cast<size_t>(level)];
    batch = -1;
    if (materialBatch) {
      // The map's size before the insertion is the new number: 0, then 1, and so on. _batchMeshes
      // grows in step, so a batch number is also the index of its mesh.
      auto [it, added] = _batchIds.emplace(key, static_cast<int32_t>(_batchIds.size()));
      if (added) _batchMeshes.push_back(mesh);
      batch = it->second;
    }
    // Sub-meshes of one mesh are told apart by the address of their range.
    const void* shape = &mesh->subMeshes[static_cast<size_t>(std::max(item.subMesh, 0))];
    auto [it, added] = _shadowBatchIds.emplace(shape, static_cast<int32_t>(_shadowBatchIds.size()));
    if (added) _shadowBatchMeshes.push_back(mesh);
    item.shadowBatches[static_cast<size_t>(level)] = it->second;
  }
  // The sphere around the whole box: extents (1, 2, 2) give 3.
  item.radius = glm::length(item.bounds.extents);
  _items.push_back(std::move(item));
}

// Picks how coarsely a terrain patch is drawn and returns the index of that sub-mesh. The levels
// of a patch lie side by side: patch 5 with 4 levels starts at 20, so its level 2 is 22.
int32_t SceneRenderer::ChunkSubMesh(const Item& item, size_t chunk, const Vector3& eye, float pixelsPerMetre,
                                    bool orthographic) {
  const auto base = static_cast<int32_t>(chunk) * item.chunkLevels;
  const Bounds& b = item.chunks[chunk];
  // Distance to the nearest point of the patch's box. It is zero when the eye is inside, hence the
  // lower limit before the division.
  const float distance = std::max(glm::length(glm::max(glm::abs(eye - b.center) - b.extents, Vector3(0))), 0.01f);
  // The coarsest level whose merged cells still look smaller than this many pixels.
  constexpr float MERGED_CELL_PIXELS = 12;
  int32_t level = 0;
  while (level + 1 < item.chunkLevels) {
    // With cells of 1 m and 1000 pixels per metre at distance 1, a patch 400 m away has cells of 5
    // pixels at level 1, 10 at level 2 and 20 at level 3, so level 2 is taken. At 100 m level 1
    // already gives 20, and level 0 stays.
    const float merged =
        item.chunkCell * static_cast<float>(1 << (level + 1)) * pixelsPerMetre / (orthographic ? 1.f : distance);
    if (merged > MERGED_CELL_PIXELS) break;
    ++level;
  }
  return base + level;
}

int32_t SceneRenderer::LodLevel(const Item& item, const Vector3& eye, float pixelsPerMetre, bool orthographic,
                                const RenderOptions& options) {
  const float distance = std::max(glm::distance(item.bounds.center, eye) - item.radius, 0.01f);
  // Radius 1 seen from 20 m in front of its sphere, at 1000 pixels per metre, is 100 pixels
  // across: below 160 and not below 60, so level 1 with the default options.
  const float pixels = 2 * item.radius * pixelsPerMetre / (orthographic ? 1.f : distance);
  if (pixels < options.minimumPixels) return -1;
  int32_t level = 0;
  if (pixels < options.lodPixels[0]) level = 1;
  if (pixels < options.lodPixels[1]) level = 2;
  return std::min(level, item.lodCount - 1);
}

// Rebuilds the item list and all batch numbers from the world. The numbers hold for this frame
// only, since the same mesh and material may get another one next time.
void SceneRenderer::Gather(World& world) {
  _items.clear();
  _batchIds.clear();
  _shadowBatchIds.clear();
  _batchMeshes.clear();
  _shadowBatchMeshes.clear();
  for (MeshRenderer* r : MeshRenderer::AllEnabled(world)) {
    const MeshFilter* filter = r->Filter();
    if (!filter) continue;
    std::shared_ptr<const RenderMesh> mesh = filter->SharedMesh();
    const GpuMesh* gpu = _meshes.Get(mesh);
    if (!gpu) continue;
    const Matrix4 model = r->GetTransform().LocalToWorldMatrix();
    const Bounds bounds = TransformBounds(gpu->bounds, model);
    // The distance from the mesh's own origin to the farthest corner of its bounds, before
    // scaling: centre (1, 0, 0) with extents (1, 2, 2) gives the length of (2, 2, 2), about 3.46.
    const float size = glm::length(glm::abs(gpu->bounds.center) + gpu->bounds.extents);
    // The mesh and its stand-ins with the same parts (for far away), smooth or faceted.
    auto levels = [&](bool faceted, std::array<const GpuMesh*, 3>& lods) {
      // Sets the first entry and makes the other two null.
      lods = {_meshes.Get(mesh, faceted)};
      int32_t count = 1;
      for (const auto& lod : mesh->lods) {
        if (count == 3) break;
        const GpuMesh* g = _meshes.Get(lod, faceted);
        if (!g || g->subMeshes.size() != gpu->subMeshes.size()) break;
        lods[static_cast<size_t>(count++)] = g;
      }
      return count;
    };
    std::array<std::array<const GpuMesh*, 3>, 2> lods{};
    std::array<int32_t, 2> lodCounts{0, 0};
    for (int32_t s = 0; s < static_cast<int32_t>(gpu->subMeshes.size()); ++s) {
      const Material* m = r->MaterialForSubMesh(s);
      if (!m) m = _defaultMaterial.get();
      const size_t faceted = m->FlatShading() ? 1 : 0;
      // A count of 0 means not looked up yet: each look is asked for at most once per renderer,
      // however many sub-meshes share it.
      if (!lodCounts[faceted]) lodCounts[faceted] = levels(faceted == 1, lods[faceted]);
      Item item;
      item.mesh = lods[faceted][0];
      item.lods = lods[faceted];
      item.lodCount = lodCounts[faceted];
      item.subMesh = s;
      const GpuTexture* texture = _textures.Find(m->MainTexture(), {"textures"});
      item.texture = texture ? texture->id : 0;
      item.uvTransform = {m->MainTextureScale(), m->MainTextureOffset()};
      // "_WorldUv": the picture laid on from the world, for shapes made without coordinates.
      if (item.texture && m->GetFloat(WORLD_UV) > 0) item.textureMode = 1;
      item.flat = m->FlatShading();
      item.vertexColors = gpu->hasColors;
      item.source = r;
      item.size = size;
      item.castShadows = r->CastShadows();
      item.receiveShadows = r->ReceiveShadows();
      item.layer = r->Object().Layer();
      item.model = model;
      // The colour travels with the instance and is not part of the batch key, so objects that
      // differ only in colour are still drawn in one call.
      item.color = MultiplyColor(m->GetColor(), r->Tint());
      if (const float variation = m->GetFloat(VARIATION); variation > 0)
        item.color = MultiplyColor(item.color, Variation(variation, r->Object().Id().index));
      item.bounds = bounds;
      // Carried by the first sub-mesh alone, so an object enters a camera's outline list once.
      if (s == 0 && r->OutlineEnabled()) {
        item.outline = m->OutlineColor();
        item.outlineWidth = m->OutlineWidth();
      }
      AddItem(std::move(item), true);
    }
  }
  for (Terrain* t : Terrain::AllEnabled(world)) {
    std::shared_ptr<const RenderMesh> mesh = t->GetRenderMesh();
    const Material* m = t->SharedMaterial() ? t->SharedMaterial() : _defaultMaterial.get();
    const GpuMesh* gpu = _meshes.Get(mesh, m->FlatShading());
    if (!gpu) continue;
    Item item;
    item.mesh = gpu;
    // No single part: DrawBatch draws the patches listed in the batch instead.
    item.subMesh = -1;
    const GpuTexture* texture = _textures.Find(m->MainTexture(), {"textures"});
    item.texture = texture ? texture->id : 0;
    item.uvTransform = {m->MainTextureScale(), m->MainTextureOffset()};
    // Without a picture of its own the ground takes its grain, laid from above.
    if (!item.texture && !t->DetailTexture().empty())
      if (const GpuTexture* detail = _textures.Find(t->DetailTexture(), {"textures"})) {
        item.texture = detail->id;
        item.textureMode = 2;
        // Repeats per metre: a tile of 4 m gives 0.25.
        const float perMetre = 1 / t->DetailTileSize();
        item.uvTransform = {perMetre, perMetre, 0, 0};
        item.shore = {t->ShoreHeight(), t->ShoreFoam() ? 1.f : 0.f};
      }
    item.flat = m->FlatShading();
    item.vertexColors = gpu->hasColors;
    item.source = t;
    item.size = glm::length(glm::abs(gpu->bounds.center) + gpu->bounds.extents);
    item.castShadows = t->CastShadows();
    item.receiveShadows = t->ReceiveShadows();
    item.layer = t->Object().Layer();
    const Vector3 origin = t->GetTransform().Position();
    // A terrain is only moved, never turned or scaled, and its patches' bounds below are shifted
    // by the same origin.
    item.model = glm::translate(Matrix4(1), origin);
    item.color = m->GetColor();
    item.bounds = t->WorldBounds();
    item.chunkLevels = std::max(mesh->subMeshLevels, 1);
    // Steps from patch to patch over the levels between and takes the bounds of each patch's first
    // level.
    for (size_t c = 0; c < mesh->subMeshBounds.size(); c += static_cast<size_t>(item.chunkLevels)) {
      Bounds b = mesh->subMeshBounds[c];
      b.center += origin;
      item.chunks.push_back(b);
    }
    const TerrainData& data = *t->Data();
    // There is one cell fewer than there are samples: 100 m with 101 samples gives cells of 1 m.
    // The larger side is kept, so the level of detail is judged by the coarser direction.
    item.chunkCell = std::max(data.Width() / static_cast<float>(data.SamplesX() - 1),
                              data.Length() / static_cast<float>(data.SamplesZ() - 1));
    AddItem(std::move(item), false);
  }
}

SceneRenderer::Lights SceneRenderer::GatherLights(World& world) const {
  Lights out;
  std::vector<const Light*> directional;
  const RenderSettings* settings = RenderSettings::Active(world);
  const Light* sun = settings ? settings->Sun() : nullptr;
  for (const Light* l : Light::AllEnabled(world)) {
    // Written this way round, the test drops an intensity that is not a number as well as zero and
    // negative ones.
    if (!(l->Intensity() > 0)) continue;
    if (l->Type() == Light::LightType::Point) {
      out.points.push_back(l);
    } else {
      directional.push_back(l);
    }
  }
  // The sun first (when it shines), then the brightest others.
  std::stable_sort(directional.begin(), directional.end(), [sun](const Light* a, const Light* b) {
    // Equal lights keep their order, since the sort is stable. When no sun is set, neither side
    // matches and brightness alone decides.
    if ((a == sun) != (b == sun)) return a == sun;
    return a->Intensity() > b->Intensity();
  });
  for (const Light* l : directional) {
    // Lights past the shader's limit are left out, which the sort has made the weakest ones.
    if (out.directionalCount == shaders::MAX_DIRECTIONAL_LIGHTS) break;
    // Turned round, to point from the surface towards the light.
    out.directionalDir[out.directionalCount] = -glm::normalize(l->Direction());
    out.directionalColor[out.directionalCount] = Rgb(l->GetColor(), l->Intensity());
    ++out.directionalCount;
  }
  // Shadows come from the first light or from none. If the settings' sun is missing or dark, that
  // is the brightest one. When the first light asks for no shadow, out.sun stays null even if a
  // later light wants one.
  if (!directional.empty() && directional.front()->Shadows() != Light::LightShadows::None)
    out.sun = directional.front();
  return out;
}

// Stores the matrix by rows, while glm indexes it by column first. The fourth row of a model
// matrix is 0, 0, 0, 1 and is left out; the fourth number of each stored row is the translation.
void SceneRenderer::PackInstance(const Matrix4& model, const Color& color, Instance& out) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) out.model[row * 4 + col] = model[col][row];
  out.color[0] = color.r;
  out.color[1] = color.g;
  out.color[2] = color.b;
  out.color[3] = color.a;
}

// Replaces the instance buffer with all items of the groups, one after another, and returns a
// batch for each group that is not empty. Batches match groups by index only when no group is
// empty. Where `meshes` gives none, the first item's full mesh is used.
std::vector<SceneRenderer::Batch> SceneRenderer::Upload(const std::vector<std::vector<const Item*>>& groups,
                                                        const std::vector<const GpuMesh*>& meshes) {
  std::vector<Batch> batches;
  _instances.clear();
  for (size_t g = 0; g < groups.size(); ++g) {
    const std::vector<const Item*>& group = groups[g];
    if (group.empty()) continue;
    const GpuMesh* mesh = g < meshes.size() && meshes[g] ? meshes[g] : group.front()->mesh;
    batches.push_back(
        {mesh, group.front(), static_cast<GLint>(_instances.size()), static_cast<GLsizei>(group.size()), {}});
    for (const Item* item : group) {
      _instances.emplace_back();
      PackInstance(item->model, item->color, _instances.back());
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance));
  // Fresh storage lets the driver keep the old contents for draws that have not finished, instead
  // of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _instances.data());
  return batches;
}

// Draws one slice of the buffer filled by the last Upload. Without materials the caller must have
// put its own program in use, as the shadow pass does.
void SceneRenderer::DrawBatch(const Batch& batch, bool materials, RenderStats& stats) {
  const Item& item = *batch.first;
  const GpuMesh& mesh = *batch.mesh;
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // The attribute pointers are stored in the mesh's vertex array along with the buffer bound at
  // that moment. They are set again for every batch because the slice starts elsewhere each time.
  const size_t base = static_cast<size_t>(batch.offset) * sizeof(Instance);
  for (GLuint row = 0; row < 3; ++row)
    glVertexAttribPointer(shaders::INSTANCE_MODEL + row, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, model) + row * 4 * sizeof(float)));
  glVertexAttribPointer(shaders::INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  if (materials) {
    // One item speaks for the whole batch: all but the shore values are part of the batch key, and
    // a terrain, which has those, is drawn alone.
    GlProgram& program = UseMeshProgram(item, batch.shadowed, batch.lamps);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, item.texture);
    glUniform4fv(program.Uniform("uUvTransform"), 1, glm::value_ptr(item.uvTransform));
    glUniform1i(program.Uniform("uTextureMode"), item.textureMode);
    glUniform2fv(program.Uniform("uShore"), 1, glm::value_ptr(item.shore));
    glUniform1i(program.Uniform("uVertexColors"), item.vertexColors ? 1 : 0);
  }
  if (!batch.chunks.empty()) {
    // A terrain: its patches in view, in one call.
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    for (int32_t c : batch.chunks) {
      const SubMesh& part = mesh.subMeshes[static_cast<size_t>(c)];
      counts.push_back(static_cast<GLsizei>(part.indexCount));
      // OpenGL takes the start in bytes: index 300 lies at byte 1200.
      offsets.push_back(reinterpret_cast<const void*>(static_cast<size_t>(part.indexStart) * sizeof(uint32_t)));
      stats.triangles += part.indexCount / 3;
    }
    // This call is not instanced, so it reads the first instance of the slice, the terrain's own,
    // and counts as one instance below.
    glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                        static_cast<GLsizei>(counts.size()));
    ++stats.drawCalls;
    ++stats.instances;
    return;
  }
  const SubMesh& part = mesh.subMeshes[static_cast<size_t>(item.subMesh)];
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(part.indexStart) * sizeof(uint32_t)),
                          batch.count);
  ++stats.drawCalls;
  stats.instances += batch.count;
  stats.triangles += static_cast<int64_t>(part.indexCount / 3) * batch.count;
}

// Looks along the sun's rays from two half sides before the centre and sees four deep, which puts
// the centre in the middle of the box. A half side of 50 m gives a depth of 200 m, so casters up
// to 100 m towards the sun are taken in.
Matrix4 SceneRenderer::ShadowViewProj(const ShadowMapCache::View& area) {
  const float half = ShadowMapCache::HalfSide(area.reach);
  const Vector3& dir = area.sunDirection;
  const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  const Matrix4 view = glm::lookAt(area.eye - dir * (half * 2), area.eye, up);
  return glm::ortho(-half, half, -half, half, 0.f, half * 4) * view;
}

Vector3 SceneRenderer::SnapToTexels(const Vector3& centre, const Vector3& sunDirection, float reach, int32_t mapSize) {
  // Each time the square follows the camera it moves by whole texels, so shadow edges do not
  // crawl when it does.
  const Vector3 up = std::abs(sunDirection.y) > 0.99f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  // Looks from the world's origin and not from the centre, so the grid of texels stays put while
  // the camera moves.
  const Matrix4 view = glm::lookAt(Vector3(0), sunDirection, up);
  const float texel = 2 * ShadowMapCache::HalfSide(reach) / static_cast<float>(mapSize);
  Vector3 local = Vector3(view * Vector4(centre, 1));
  // With texels of 0.125 m, 3.3 becomes 26 texels, or 3.25. The depth along the sun's rays is left
  // as it is.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  return Vector3(glm::inverse(view) * Vector4(local, 1));
}

// Collects what casts a shadow into the given square, together with the list of casters the cache
// compares from frame to frame. Terrains are kept apart with their chosen patches, in two lists
// that run in step.
SceneRenderer::ShadowPass SceneRenderer::GatherCasters(const ShadowMapCache::View& area, const Camera& camera,
                                                       const RenderOptions& options) const {
  // Levels of detail are picked from the square's centre, so the map depends on nothing but what
  // the cache compares.
  const Frustum frustum(ShadowViewProj(area));
  const float pixelsPerMetre = PixelsPerMetre(camera);
  ShadowPass pass;
  // Room for every shadow batch of the frame; those without a caster stay empty and Upload skips
  // them.
  pass.groups.resize(_shadowBatchIds.size());
  for (const Item& item : _items) {
    // What this camera does not draw casts no shadow into its picture either (the view models of
    // a camera drawn over it, say).
    if (!item.castShadows || !LayerMask::Contains(camera.CullingMask(), item.layer) || !frustum.Intersects(item.bounds)) continue;
    ShadowCaster caster{item.source, item.subMesh, 0, item.model, item.size};
    if (!item.chunks.empty()) {
      std::vector<int32_t> inView;
      uint64_t shape = item.mesh->serial;
      for (size_t c = 0; c < item.chunks.size(); ++c)
        if (frustum.Intersects(item.chunks[c])) {
          inView.push_back(ChunkSubMesh(item, c, area.eye, pixelsPerMetre, camera.Orthographic()));
          // Folds the chosen sub-meshes into one number, so that a patch coming into the square or
          // changing its level makes the terrain count as changed.
          shape = shape * 1000003u + static_cast<uint64_t>(inView.back()) + 1;
        }
      if (inView.empty()) continue;
      caster.shape = shape;
      pass.terrains.push_back(&item);
      pass.terrainChunks.push_back(std::move(inView));
    } else {
      const int32_t level = LodLevel(item, area.eye, pixelsPerMetre, camera.Orthographic(), options);
      if (level < 0) continue;
      // The serial of the level in use: a change of level counts as a change of shape.
      caster.shape = item.lods[static_cast<size_t>(level)]->serial;
      pass.groups[static_cast<size_t>(item.shadowBatches[static_cast<size_t>(level)])].push_back(&item);
    }
    pass.casters.push_back(caster);
  }
  return pass;
}

// Makes sure that the shadow map fits this frame and returns whether there is one to use. The
// square comes first, then the casters inside it; the map is drawn again when either no longer
// matches the cache.
bool SceneRenderer::RenderShadowMap(const Camera& camera, const Lights& lights, const RenderOptions& options,
                                    RenderStats& stats) {
  if (!options.shadows || !QualitySettings::Shadows() || !lights.sun || options.shadowMapSize < 64) {
    // The casters are not watched while shadows are off, so the old map can't be taken up again
    // afterwards.
    _shadowCache.Invalidate();
    return false;
  }
  ShadowMapCache::View view;
  view.sunDirection = glm::normalize(lights.sun->Direction());
  view.eye = camera.GetTransform().Position();
  view.reach = std::max(options.shadowDistance > 0 ? options.shadowDistance : QualitySettings::ShadowDistance(), 1.f);
  view.mapSize = options.shadowMapSize;
  // While the cache accepts the earlier square, the casters are gathered for that square and not
  // for one around the camera's present position.
  const bool areaHolds = options.reuseShadowMap && _shadowCache.AreaHolds(view);
  if (!areaHolds) view.eye = SnapToTexels(view.eye, view.sunDirection, view.reach, view.mapSize);
  const ShadowMapCache::View& area = areaHolds ? _shadowCache.Drawn() : view;
  ShadowPass pass = GatherCasters(area, camera, options);
  stats.shadowCasters = static_cast<int32_t>(pass.casters.size());
  // The texture and _shadowViewProj from the earlier drawing still belong together, so neither is
  // touched.
  if (areaHolds && _shadowCache.CastersMatch(pass.casters)) return true;

  EnsureShadowMap(area.mapSize);
  _shadowViewProj = ShadowViewProj(area);
  // Appended after the mesh groups and never empty, so the terrains are the last batches even when
  // empty groups before them were skipped. With 5 batches and 2 terrains they are numbers 3 and 4.
  for (const Item* t : pass.terrains) pass.groups.push_back({t});
  std::vector<Batch> batches = Upload(pass.groups, _shadowBatchMeshes);
  for (size_t i = 0; i < pass.terrains.size(); ++i)
    batches[batches.size() - pass.terrains.size() + i].chunks = pass.terrainChunks[i];

  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glViewport(0, 0, _shadowSize, _shadowSize);
  // Clearing obeys the scissor and the depth mask, so both are set before glClear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both sides of a surface cast a shadow, thin and open shapes included.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, so that rounding does not make lit surfaces shadow
  // themselves.
  glPolygonOffset(1.5f, 3.f);
  _shadowProgram.Use();
  glUniformMatrix4fv(_shadowProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_shadowViewProj));
  for (const Batch& b : batches) DrawBatch(b, false, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _shadowCache.Store(area, std::move(pass.casters));
  ++stats.shadowMapsDrawn;
  return true;
}

// Draws the whole 3D part of a frame. Items, lights and at most one shadow map are shared by the
// cameras, which draw in the order AllCameras gives them. Cameras ahead of the one that settles
// the shadow map are drawn without shadows.
void SceneRenderer::Render(World& world, int width, int height, const RenderOptions& options, RenderStats& stats) {
  static const RenderSettings fallback;
  const RenderSettings* found = RenderSettings::Active(world);
  const RenderSettings& settings = found ? *found : fallback;
  Gather(world);
  const Lights lights = GatherLights(world);
  std::vector<Camera*> cameras = Camera::AllCameras(world);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // An earlier draw may have left a scissor or masks behind that would limit the clears below.
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (cameras.empty()) {
    // Nothing looks at the world: show the horizon's colour rather than what was there before.
    const Color c = settings.EffectiveSky().horizon;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool shadowsDrawn = false;
  bool shadows = false;
  for (const Camera* camera : cameras) {
    // The first camera that draws a full picture decides where the shadow map lies.
    if (!shadowsDrawn && camera->GetClearFlags() != Camera::ClearFlags::Depth &&
        camera->GetClearFlags() != Camera::ClearFlags::Nothing) {
      shadows = RenderShadowMap(*camera, lights, options, stats);
      shadowsDrawn = true;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    RenderCamera(*camera, settings, lights, shadows, options, stats);
    ++stats.cameras;
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // Left until every camera is drawn, because the items hold plain pointers to meshes that _meshes
  // handed out.
  _meshes.Collect();
}

// For a perspective camera this is the size of a metre at distance 1, and callers divide by the
// distance. A picture 1000 pixels high with a field of view of 90 degrees gives 500, so 50 at 10
// m. For an orthographic camera it holds at any distance.
float SceneRenderer::PixelsPerMetre(const Camera& camera) {
  const float halfHeight = camera.PixelRect().height * 0.5f;
  if (camera.Orthographic()) return halfHeight / camera.OrthographicSize();
  return halfHeight / std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
}

// The distance past which nothing can be told from fog; shapes and lamps beyond it are left out.
float SceneRenderer::VisibleReach(const Camera& camera, const RenderSettings& settings) {
  float reach = camera.FarClipPlane();
  constexpr float INVISIBLE = 1.f / 512;  // less than one step of an 8-bit colour
  // Fog that never covers all hides nothing.
  if (!settings.Fog() || settings.FogMaximum() < 1 - INVISIBLE) return reach;
  // Keeps a density of zero from being divided by; the far plane then sets the limit.
  const float density = std::max(settings.FogDensity(), 1e-6f);
  switch (settings.GetFogMode()) {
    case RenderSettings::FogMode::Linear:
      if (settings.FogEndDistance() > settings.FogStartDistance()) reach = std::min(reach, settings.FogEndDistance());
      break;
    case RenderSettings::FogMode::Exponential:
      // Solves e^-(density * d) = 1/512. The logarithm is about 6.24, so a density of 0.01 gives
      // 624 m, and the squared mode below about 250 m.
      reach = std::min(reach, -std::log(INVISIBLE) / density);
      break;
    case RenderSettings::FogMode::ExponentialSquared:
      reach = std::min(reach, std::sqrt(-std::log(INVISIBLE)) / density);
      break;
  }
  return reach;
}

// The scissor set by RenderCamera keeps these clears inside the camera's own rectangle.
void SceneRenderer::ClearView(const Camera& camera) {
  switch (camera.GetClearFlags()) {
    case Camera::ClearFlags::SolidColor: {
      const Color& c = camera.BackgroundColor();
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::Depth:
      // The colours stay: with a skybox DrawSky paints over them later, and with Depth this
      // camera's shapes are meant to lie over the earlier picture.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }
}

// Leaves out what the camera can't see and orders the rest. It reads the lamps from _pass, so
// SetPassUniforms, and SetFixedLighting where used, must have run for this camera.
SceneRenderer::CameraPass SceneRenderer::SortItems(const Camera& camera, const RenderSettings& settings, bool shadows,
                                                   const RenderOptions& options) const {
  const Frustum frustum(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
  // Only what lies in the shadow map's square can be in the sun's shadow: the rest is drawn by
  // the programs that do not look at the map.
  const Frustum shadowArea(_shadowViewProj);
  const Vector3 eye = camera.GetTransform().Position();
  // Beyond where the fog covers everything nothing can be seen.
  const float reach = VisibleReach(camera, settings);
  const float pixelsPerMetre = PixelsPerMetre(camera);
  auto visible = [&](const Bounds& b, float radius) {
    // The distance is taken to the near side of the shape's sphere, so a large shape that reaches
    // out of the fog is kept.
    return glm::distance(b.center, eye) - radius <= reach && frustum.Intersects(b);
  };
  // Lamps light only what lies within their reach: the rest is drawn by the programs that do not
  // light per pixel (at night, most of the island).
  auto nearLamp = [this](const Bounds& b, float radius) {
    for (int i = 0; i < _pass.pointCount; ++i) {
      const Vector4& lamp = _pass.pointPos[static_cast<size_t>(i)];
      if (glm::distance(b.center, Vector3(lamp)) - radius < lamp.w) return true;
    }
    return false;
  };
  // Opaque items by batch, by whether they may be shadowed (1) and by whether a lamp reaches them
  // (2); see-through ones and outlines apart.
  std::vector<std::vector<const Item*>> groups(_batchIds.size() * 4);
  CameraPass pass;
  for (const Item& item : _items) {
    if (!LayerMask::Contains(camera.CullingMask(), item.layer) || !visible(item.bounds, item.radius)) continue;
    if (!item.chunks.empty()) {
      // A terrain: its patches in view, nearest first (near hills hide far ones before those are
      // shaded), those in the shadow's square and the others apart.
      std::vector<std::pair<float, size_t>> byDistance;
      for (size_t c = 0; c < item.chunks.size(); ++c) {
        const Bounds& b = item.chunks[c];
        if (!visible(b, glm::length(b.extents))) continue;
        byDistance.emplace_back(glm::length(glm::max(glm::abs(eye - b.center) - b.extents, Vector3(0))), c);
      }
      std::sort(byDistance.begin(), byDistance.end());
      std::array<std::vector<int32_t>, 4> inView;
      for (const auto& [distance, c] : byDistance) {
        const Bounds& b = item.chunks[c];
        const bool shadowed = shadows && item.receiveShadows && shadowArea.Intersects(b);
        const size_t kind = (shadowed ? 1 : 0) + (nearLamp(b, glm::length(b.extents)) ? 2 : 0);
        inView[kind].push_back(ChunkSubMesh(item, c, eye, pixelsPerMetre, camera.Orthographic()));
      }
      // Each kind needs another program, so a terrain takes up to four draws, with the shadowed
      // patches ahead of the rest.
      for (size_t kind : {3, 1, 2, 0})
        if (!inView[kind].empty())
          pass.terrains.push_back({&item, (kind & 1) != 0, (kind & 2) != 0, std::move(inView[kind])});
      continue;
    }
    const int32_t level = LodLevel(item, eye, pixelsPerMetre, camera.Orthographic(), options);
    // Too small to see: neither the shape nor its outline is drawn.
    if (level < 0) continue;
    if (Opaque(item.color)) {
      const bool shadowed = shadows && item.receiveShadows && shadowArea.Intersects(item.bounds);
      const auto batch = static_cast<size_t>(item.batches[static_cast<size_t>(level)]);
      groups[batch * 4 + (shadowed ? 1 : 0) + (nearLamp(item.bounds, item.radius) ? 2 : 0)].push_back(&item);
    } else {
      // The level only served to leave out small shapes; see-through ones are drawn with their
      // full mesh.
      pass.transparent.push_back(&item);
    }
    if (options.outlines && item.outline.a > 0.f) pass.outlined.push_back(&item);
  }
  // The batches by how near their nearest shape is, each batch nearest first (so near surfaces
  // hide what is behind them before it is shaded).
  std::vector<std::pair<float, size_t>> order;
  for (size_t g = 0; g < groups.size(); ++g) {
    std::vector<const Item*>& group = groups[g];
    if (group.empty()) continue;
    std::vector<std::pair<float, const Item*>> byDistance;
    byDistance.reserve(group.size());
    for (const Item* i : group) byDistance.emplace_back(glm::distance(i->bounds.center, eye) - i->radius, i);
    // Compares the distances alone, so addresses in memory don't settle ties.
    std::sort(byDistance.begin(), byDistance.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < group.size(); ++i) group[i] = byDistance[i].second;
    // The group has just been sorted, so its first entry is the nearest. The distance is negative
    // when the eye is inside a shape's sphere.
    order.emplace_back(byDistance.front().first, g);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, g] : order) {
    // The four lists of the pass grow together, and RenderCamera reads them by one index. A group
    // is moved out once, since it stands in `order` once.
    pass.opaque.push_back(std::move(groups[g]));
    pass.opaqueMeshes.push_back(_batchMeshes[g / 4]);
    pass.opaqueShadowed.push_back((g & 1) != 0);
    pass.opaqueLamps.push_back((g & 2) != 0);
  }
  return pass;
}

// Fills _pass for one camera. Nothing is sent to OpenGL here; UseMeshProgram does that for the
// programs that turn out to be needed.
void SceneRenderer::SetPassUniforms(const Camera& camera, const RenderSettings& settings, const Lights& lights,
                                    bool shadows) {
  const Vector3 eye = camera.GetTransform().Position();
  _pass = {};
  _passApplied = 0;
  _pass.viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  _pass.eye = eye;
  _pass.directionalCount = lights.directionalCount;
  for (int i = 0; i < 2; ++i) {
    _pass.lightDir[i] = lights.directionalDir[i];
    _pass.lightColor[i] = lights.directionalColor[i];
  }
  // The point lights nearest to this camera.
  std::vector<const Light*> points = lights.points;
  std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    // Measured to the edge of a lamp's range, not to the lamp: a range of 30 at 35 m (5 left)
    // comes before a range of 2 at 10 m (8 left).
    return glm::distance(a->GetTransform().Position(), eye) - a->Range() <
           glm::distance(b->GetTransform().Position(), eye) - b->Range();
  });
  // A lamp beyond where anything can be seen lights nothing in view.
  const float reach = VisibleReach(camera, settings);
  // The list is sorted by this same measure, so everything out of reach is at its end.
  while (!points.empty() &&
         glm::distance(points.back()->GetTransform().Position(), eye) - points.back()->Range() > reach)
    points.pop_back();
  const size_t pointCount = std::min<size_t>(points.size(), shaders::MAX_POINT_LIGHTS);
  for (size_t i = 0; i < pointCount; ++i) {
    _pass.pointPos[i] = Vector4(points[i]->GetTransform().Position(), points[i]->Range());
    _pass.pointColor[i] = Rgb(points[i]->GetColor(), points[i]->Intensity());
  }
  _pass.pointCount = static_cast<int>(pointCount);
  const float ambient = settings.AmbientIntensity();
  _pass.ambientSky = Rgb(settings.AmbientSkyColor(), ambient);
  _pass.ambientEquator = Rgb(settings.AmbientEquatorColor(), ambient);
  _pass.ambientGround = Rgb(settings.AmbientGroundColor(), ambient);
  _pass.fogCurve = FogCurve(settings);
  _pass.fogColor = Rgb(settings.FogColor());
  // The share of a shape's own colour that the thickest fog leaves: a maximum of 0.9 gives 0.1.
  _pass.fogFloor = settings.Fog() ? 1 - settings.FogMaximum() : 0.f;
  _pass.shadowStrength = lights.sun ? lights.sun->ShadowStrength() : 0.f;
  _pass.shadows = shadows;
  // Other programs may have been in use since the last pass, so the next batch has to call Use.
  _current = nullptr;
}

// Overwrites the light, fog and shadow values that SetPassUniforms has just set, and so must
// follow it. Matrix and eye stay the camera's own.
void SceneRenderer::SetFixedLighting(const Camera& camera) {
  const Quaternion turn = camera.GetTransform().Rotation();
  _pass.directionalCount = 1;
  // Towards the key light, as the camera sees it: above, a little to the left, from behind.
  _pass.lightDir[0] = glm::normalize(turn * Vector3(-0.35f, 0.8f, -0.5f));
  _pass.lightColor[0] = Vector3(0.8f, 0.77f, 0.72f);
  _pass.lightDir[1] = Vector3(0, 1, 0);
  _pass.lightColor[1] = Vector3(0);
  _pass.ambientSky = Vector3(0.5f, 0.52f, 0.56f);
  _pass.ambientEquator = Vector3(0.42f, 0.42f, 0.43f);
  _pass.ambientGround = Vector3(0.3f, 0.28f, 0.26f);
  _pass.fogCurve = {1, 0, 0, 0};
  _pass.fogFloor = 0;
  // Also keeps SortItems from putting shapes into the lamp groups.
  _pass.pointCount = 0;
  _pass.shadows = false;
  _pass.shadowStrength = 0;
}

// Gives an object a slight shade of its own. It depends on the index alone, so it stays the same
// from frame to frame and is shared by all the object's sub-meshes.
Color SceneRenderer::Variation(float strength, uint32_t objectIndex) {
  // The multiplications and shifts spread the bits, so that neighbouring indices get unlike
  // shades.
  uint32_t h = objectIndex * 0x9e3779b1u;
  h ^= h >> 15;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  // The low 16 bits set the brightness and the high 16 the warmth: 0 becomes -1 and 65535 becomes
  // 1.
  const float brightness = static_cast<float>(h & 0xffffu) / 65535.f * 2 - 1;  // -1..1
  const float warmth = static_cast<float>(h >> 16) / 65535.f * 2 - 1;
  strength = std::min(strength, 1.f);
  // Strength 0.1, brightness 1 and warmth -1 give b = 1.1 and w = -0.05, so the factors are 1.045,
  // 1.1 and 1.155: brighter and a little bluer. Alpha is 1, so variation never makes a shape
  // see-through.
  const float b = 1 + strength * brightness, w = 0.5f * strength * warmth;
  return {b * (1 + w), b, b * (1 - w), 1};
}

// Packs any fog mode into four numbers: a constant, a factor for the distance, and exponents of 2
// for the distance and its square. Without fog only the constant 1 remains.
Vector4 SceneRenderer::FogCurve(const RenderSettings& settings) {
  if (!settings.Fog()) return {1, 0, 0, 0};
  constexpr float LOG2_E = 1.44269504f;  // e^-x = 2^-(x log2 e)
  const float density = settings.FogDensity();
  switch (settings.GetFogMode()) {
    case RenderSettings::FogMode::Linear: {
      const float start = settings.FogStartDistance(), end = settings.FogEndDistance();
      const float span = std::max(end - start, 1e-4f);
      // Start 10 and end 110 give 1.1 and -0.01: 1 at 10 m, 0.5 at 60 m and 0 at 110 m.
      return {end / span, -1 / span, 0, 0};
    }
    case RenderSettings::FogMode::Exponential:
      // A density of 0.01 gives about 0.0144, which halves what is left every 69 m or so.
      return {1, 0, density * LOG2_E, 0};
    case RenderSettings::FogMode::ExponentialSquared:
      return {1, 0, 0, density * density * LOG2_E};
  }
  return {1, 0, 0, 0};
}

// Draws one camera's picture: solid shapes, sky, outlines, see-through shapes, particles. The
// later steps test against the depth the solid shapes wrote, so the order matters.
void SceneRenderer::RenderCamera(const Camera& camera, const RenderSettings& settings, const Lights& lights,
                                 bool shadows, const RenderOptions& options, RenderStats& stats) {
  const Rect pixels = camera.PixelRect();
  const auto x = static_cast<GLint>(std::lround(pixels.x)), y = static_cast<GLint>(std::lround(pixels.y));
  const auto w = static_cast<GLsizei>(std::lround(pixels.width)), h = static_cast<GLsizei>(std::lround(pixels.height));
  // A rectangle that rounds to nothing has no pixels to draw.
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // The viewport does not limit glClear, the scissor does; without it a camera with a small
  // rectangle would wipe the others' pictures.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  ClearView(camera);

  // What the camera holds before the eyes is lit by its own lights, never shadowed.
  if (camera.FixedLighting()) shadows = false;
  SetPassUniforms(camera, settings, lights, shadows);
  if (camera.FixedLighting()) SetFixedLighting(camera);
  CameraPass pass = SortItems(camera, settings, shadows, options);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? _shadowTexture : 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles of our meshes wind clockwise on the screen when they face the camera.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Terrains first (they hide most of what lies behind hills), then the batches.
  std::vector<std::vector<const Item*>> ordered;
  std::vector<const GpuMesh*> meshes;
  for (const TerrainDraw& t : pass.terrains) {
    // A terrain comes up once for each kind of patch in view, and takes an instance each time.
    ordered.push_back({t.item});
    meshes.push_back(t.item->mesh);
  }
  ordered.insert(ordered.end(), std::make_move_iterator(pass.opaque.begin()),
                 std::make_move_iterator(pass.opaque.end()));
  meshes.insert(meshes.end(), pass.opaqueMeshes.begin(), pass.opaqueMeshes.end());
  std::vector<Batch> batches = Upload(ordered, meshes);
  // No group here is empty, so batch i is terrain i, and the opaque groups follow from
  // pass.terrains.size() on.
  for (size_t i = 0; i < batches.size(); ++i) {
    const bool terrain = i < pass.terrains.size();
    if (terrain) batches[i].chunks = pass.terrains[i].chunks;
    batches[i].shadowed = terrain ? pass.terrains[i].shadowed : pass.opaqueShadowed[i - pass.terrains.size()];
    batches[i].lamps = terrain ? pass.terrains[i].lamps : pass.opaqueLamps[i - pass.terrains.size()];
    DrawBatch(batches[i], true, stats);
  }

  // Drawn after the solid shapes, so that the sky is not shaded where they cover it.
  if (camera.GetClearFlags() == Camera::ClearFlags::Skybox) DrawSky(camera, settings, lights, stats);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // What follows is still hidden by solid shapes but hides nothing itself, so see-through shapes
  // don't cut each other out.
  glDepthMask(GL_FALSE);
  if (!pass.outlined.empty()) DrawOutlines(pass.outlined, stats);
  if (!pass.transparent.empty()) {
    const Vector3 eye = camera.GetTransform().Position();
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(), [&](const Item* a, const Item* b) {
      // Farthest first, because blending lays each shape over what is already there. Order goes by
      // the middle of the bounds.
      return glm::distance(a->bounds.center, eye) > glm::distance(b->bounds.center, eye);
    });
    std::vector<std::vector<const Item*>> one;
    // One group per shape: gathering equal ones into a batch would break the order from far to
    // near.
    for (const Item* t : pass.transparent) one.push_back({t});
    for (const Batch& b : Upload(one)) DrawBatch(b, true, stats);
  }
  // Particles last: they lie over solid and see-through shapes alike.
  _particles.Draw(camera, stats);
  _current = nullptr;
  // The next camera and the widgets start with depth writes on and blending off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Expects blending on, depth writes off and the solid shapes drawn, as their depth hides all of
// the shell but its rim. Draws one call per outline.
void SceneRenderer::DrawOutlines(const std::vector<const Item*>& outlined, RenderStats& stats) {
  // The object's back faces, blown up a little around the middle of the mesh: they show only as
  // a rim around the object's silhouette.
  _pass.unlit = true;
  // uUnlit is among the values sent once per pass, so the programs must take them again, both here
  // and after the flag is put back.
  _passApplied = 0;
  glCullFace(GL_FRONT);
  std::vector<Item> shells;
  shells.reserve(outlined.size());
  for (const Item* item : outlined) {
    Item shell = *item;
    const Vector3 centre = item->mesh->bounds.center;
    Vector3 factor(1);
    for (int a = 0; a < 3; ++a) {
      // Half the object's size along this axis in the world: the length of a matrix column is the
      // scale of that axis.
      const float worldSize = item->mesh->bounds.extents[a] * glm::length(Vector3(item->model[a]));
      // Half a size of 0.5 and a width of 0.05 give 1.1, so the rim is equally wide on long and
      // short sides. An axis without thickness keeps 1, as dividing by it would give no usable
      // number.
      factor[a] = worldSize > 1e-4f ? 1 + item->outlineWidth / worldSize : 1.f;
    }
    // Read from the right: the middle of the mesh moves to the origin, is scaled there, moves
    // back, and then takes the object's place in the world.
    shell.model = item->model * glm::translate(Matrix4(1), centre) * glm::scale(Matrix4(1), factor) *
                  glm::translate(Matrix4(1), -centre);
    shell.color = item->outline;
    shell.texture = 0;
    shell.vertexColors = false;
    shells.push_back(shell);
  }
  std::vector<std::vector<const Item*>> one;
  one.reserve(shells.size());
  // Pointers are taken only now that the list is complete, so they can't be left behind by its
  // growth.
  for (const Item& s : shells) one.push_back({&s});
  for (const Batch& b : Upload(one)) DrawBatch(b, true, stats);
  glCullFace(GL_BACK);
  _pass.unlit = false;
  _passApplied = 0;
}

// Fills what the solid shapes left open with the gradient, then adds the sun's disc. Lighting
// follows the first directional light, which is the sun when it shines.
void SceneRenderer::DrawSky(const Camera& camera, const RenderSettings& settings, const Lights& lights,
                            RenderStats& stats) {
  const RenderSettings::SkyGradient sky = settings.EffectiveSky();
  // Without the camera's position: only the direction matters.
  Matrix4 view = camera.WorldToCameraMatrix();
  view[3] = Vector4(0, 0, 0, 1);
  const Matrix4 viewProj = camera.ProjectionMatrix() * view;
  // Without a directional light the colour stays black: no glow, and no disc below.
  Vector3 sunDir(0, 1, 0), sunColor(0);
  if (lights.directionalCount > 0) {
    sunDir = lights.directionalDir[0];
    sunColor = lights.directionalColor[0];
  }
  const float fogHorizon = settings.Fog() ? settings.FogMaximum() : 0.f;
  // Lets a sky at exactly the cleared depth pass, which GL_LESS would refuse.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // The core profile needs a vertex array bound even when no vertex attributes are read.
  glBindVertexArray(_emptyVao);

  _skyProgram.Use();
  GLuint p = _skyProgram.Id();
  glUniformMatrix4fv(glGetUniformLocation(p, "uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
  glUniform3fv(glGetUniformLocation(p, "uTop"), 1, glm::value_ptr(Rgb(sky.top)));
  glUniform3fv(glGetUniformLocation(p, "uHorizon"), 1, glm::value_ptr(Rgb(sky.horizon)));
  glUniform3fv(glGetUniformLocation(p, "uBottom"), 1, glm::value_ptr(Rgb(sky.bottom)));
  glUniform3fv(glGetUniformLocation(p, "uSunDir"), 1, glm::value_ptr(sunDir));
  glUniform3fv(glGetUniformLocation(p, "uSunGlow"), 1, glm::value_ptr(sunColor * SUN_GLOW));
  glUniform3fv(glGetUniformLocation(p, "uFogColor"), 1, glm::value_ptr(Rgb(settings.FogColor())));
  glUniform1f(glGetUniformLocation(p, "uFogHorizon"), fogHorizon);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;

  // The sun's disc on top, when its square is in view.
  const float spread = std::tan(glm::radians(shaders::SUN_DISC_HALF_ANGLE));
  if (sunColor != Vector3(0) && SunSquareInView(viewProj, sunDir, spread)) {
    _sunProgram.Use();
    p = _sunProgram.Id();
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(glGetUniformLocation(p, "uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform3fv(glGetUniformLocation(p, "uSunColor"), 1, glm::value_ptr(sunColor));
    glUniform1f(glGetUniformLocation(p, "uSpread"), spread);
    glUniform1f(glGetUniformLocation(p, "uFogHorizon"), fogHorizon);
    glEnable(GL_BLEND);
    // The disc's light is added to the sky behind it and darkens nothing.
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
  }
  // Puts back what the solid pass uses; RenderCamera turns blending on again for the steps that
  // follow.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  _current = nullptr;
}

}  // namespace drovanel
