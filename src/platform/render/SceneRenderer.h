#pragma once
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShadowMapCache.h"
#include "platform/render/TextureCache.h"

namespace drovanel {

class Camera;
class Light;
class RenderSettings;
class World;

// Draws the world's cameras, lowest depth first: every active mesh renderer and terrain the
// camera's culling mask and view take in, lit by up to two directional lights (the sun first,
// with its shadow) and the nearest point lights, under hemispheric ambient light and fog, behind
// them the sky's gradient and the sun's disc; then outlines, then see-through surfaces from back
// to front. Renderers sharing a mesh, a sub-mesh and a texture are drawn in one instanced call.
// The sun's shadow map covers a square around the camera and is kept from frame to frame while
// nothing in it changes (ShadowMapCache says when); shapes outside the square cast no shadow and
// are drawn without looking at the map.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(std::string* error);
  // Draws into the bound framebuffer of `width` x `height` pixels.
  void Render(World& world, int width, int height, const RenderOptions& options, RenderStats& stats);

  TextureCache& Textures() { return _textures; }

 private:
  // One sub-mesh of one renderer (or a whole terrain), ready to draw.
  struct Item {
    const void* source = nullptr;   // the renderer or terrain
    const GpuMesh* mesh = nullptr;  // as drawn close up
    // The mesh at each level of detail (level 0 is `mesh`) and how many levels there are.
    std::array<const GpuMesh*, 3> lods{};
    int32_t lodCount = 1;
    int32_t subMesh = 0;
    GLuint texture = 0;
    Vector4 uvTransform{1, 1, 0, 0};
    int32_t textureMode = 0;  // as the mesh programs' uTextureMode
    Vector2 shore{0, 0};      // a terrain's sea height and 1 for surf on its shore
    bool flat = false;
    bool vertexColors = false;
    bool castShadows = true;
    bool receiveShadows = true;
    int32_t layer = 0;
    Matrix4 model{1};
    Color color{1, 1, 1, 1};
    Bounds bounds;
    float radius = 0;  // of the sphere around the bounds
    float size = 0;    // how far the mesh reaches from its origin, before scaling
    // Items that draw alike (mesh, sub-mesh, texture and its placement, shading) share a batch,
    // one for each level of detail; in the shadow pass only the mesh and sub-mesh count.
    std::array<int32_t, 3> batches{};
    std::array<int32_t, 3> shadowBatches{};
    // Outlines belong to the whole renderer: only its first item carries one (alpha > 0).
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;
    // A terrain: the world boxes of its patches, drawn only where in view, each patch as one of
    // `chunkLevels` sub-meshes by how far away it is; the size of one cell in metres.
    std::vector<Bounds> chunks;
    int32_t chunkLevels = 1;
    float chunkCell = 1;
  };
  // What the mesh programs read per instance: the rows of the object-to-world matrix (normals
  // are turned by its cofactors in the shader) and the colour.
  struct Instance {
    float model[12];
    float color[4];
  };
  struct Batch {
    const GpuMesh* mesh = nullptr;
    const Item* first = nullptr;  // the item whose material settings the batch draws
    GLint offset = 0;             // first instance in the instance buffer
    GLsizei count = 0;
    // A terrain's patches in view (sub-mesh numbers); empty for ordinary items.
    std::vector<int32_t> chunks;
    bool shadowed = true;  // may lie in the sun's shadow (drawn by a program that looks at the map)
    bool lamps = true;     // may lie within a lamp's reach (drawn by a program that lights per pixel)
  };
  // A terrain's patches in one camera's view, those in the shadow map's square or the others.
  struct TerrainDraw {
    const Item* item = nullptr;
    bool shadowed = false;
    bool lamps = false;
    std::vector<int32_t> chunks;
  };
  // What one camera draws: terrains, then the opaque batches nearest first (each its items
  // nearest first, the mesh to draw and whether it may be shadowed), then outlines and
  // see-through items.
  struct CameraPass {
    std::vector<TerrainDraw> terrains;
    std::vector<std::vector<const Item*>> opaque;
    std::vector<const GpuMesh*> opaqueMeshes;
    std::vector<bool> opaqueShadowed;
    std::vector<bool> opaqueLamps;
    std::vector<const Item*> transparent, outlined;
  };
  struct Lights {
    int directionalCount = 0;
    Vector3 directionalDir[2];
    Vector3 directionalColor[2];
    const Light* sun = nullptr;  // casts the shadow, when any
    std::vector<const Light*> points;
  };
  struct BatchKey {
    const GpuMesh* mesh;
    int32_t subMesh;
    GLuint texture;
    Vector4 uv;
    int32_t textureMode;
    bool flat, vertexColors, receiveShadows;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const;
  };

  void Gather(World& world);
  void AddItem(Item item, bool materialBatch);
  Lights GatherLights(World& world) const;
  // The casters of the sun's shadow map over `area`, by shape, and the terrains' patches.
  struct ShadowPass {
    std::vector<std::vector<const Item*>> groups;
    std::vector<const Item*> terrains;
    std::vector<std::vector<int32_t>> terrainChunks;
    std::vector<ShadowCaster> casters;  // in the order drawn
  };
  // Draws the sun's shadow map, or keeps last frame's when nothing it shows has changed; false
  // when there is no shadow this frame.
  bool RenderShadowMap(const Camera& camera, const Lights& lights, const RenderOptions& options, RenderStats& stats);
  ShadowPass GatherCasters(const ShadowMapCache::View& area, const Camera& camera, const RenderOptions& options) const;
  // The sun's view of the square a map covers (around `area.eye`).
  static Matrix4 ShadowViewProj(const ShadowMapCache::View& area);
  // `centre` moved onto the map's texel grid as the sun sees it.
  static Vector3 SnapToTexels(const Vector3& centre, const Vector3& sunDirection, float reach, int32_t mapSize);
  void RenderCamera(const Camera& camera, const RenderSettings& settings, const Lights& lights, bool shadows,
                    const RenderOptions& options, RenderStats& stats);
  static void ClearView(const Camera& camera);
  CameraPass SortItems(const Camera& camera, const RenderSettings& settings, bool shadows,
                       const RenderOptions& options) const;
  void SetPassUniforms(const Camera& camera, const RenderSettings& settings, const Lights& lights, bool shadows);
  // The light set of a camera with fixed lighting: turning with it, the same in every frame.
  void SetFixedLighting(const Camera& camera);
  // The shade a material's "_Variation" gives one object (a hash of its id picks a brightness
  // and a shift between warmer and cooler), so repeated models don't look the same.
  static Color Variation(float strength, uint32_t objectIndex);
  void DrawOutlines(const std::vector<const Item*>& outlined, RenderStats& stats);
  // Pixels a metre covers one metre in front of the camera (orthographic: anywhere).
  static float PixelsPerMetre(const Camera& camera);
  // How far this camera can see anything: its far plane, or nearer where the fog covers all.
  static float VisibleReach(const Camera& camera, const RenderSettings& settings);
  // The fog's curve by distance, as the mesh programs take it.
  static Vector4 FogCurve(const RenderSettings& settings);
  void DrawSky(const Camera& camera, const RenderSettings& settings, const Lights& lights, RenderStats& stats);
  // Uploads the instances of the groups, in order; each group becomes one batch drawing
  // `meshes[i]` (or, where that is null or missing, its first item's own mesh).
  std::vector<Batch> Upload(const std::vector<std::vector<const Item*>>& groups,
                            const std::vector<const GpuMesh*>& meshes = {});
  // The level of detail to draw an item at, seen from `eye` with `pixelsPerMetre` at one metre
  // away (an orthographic camera: at any distance); -1 when it is too small to draw at all.
  // The sub-mesh to draw a terrain's patch with, by its distance.
  static int32_t ChunkSubMesh(const Item& item, size_t chunk, const Vector3& eye, float pixelsPerMetre,
                              bool orthographic);
  static int32_t LodLevel(const Item& item, const Vector3& eye, float pixelsPerMetre, bool orthographic,
                          const RenderOptions& options);
  void DrawBatch(const Batch& batch, bool materials, RenderStats& stats);
  static void PackInstance(const Matrix4& model, const Color& color, Instance& out);
  void EnsureShadowMap(int size);

  // What every mesh program of one camera's pass is told (set on each variant when first used).
  struct PassUniforms {
    Matrix4 viewProj{1};
    Vector3 eye{0};
    int directionalCount = 0;
    Vector3 lightDir[2];
    Vector3 lightColor[2];
    Vector3 ambientSky{0}, ambientEquator{0}, ambientGround{0};
    Vector4 fogCurve{1, 0, 0, 0};  // as the mesh programs' uFogCurve
    Vector3 fogColor{0};
    float fogFloor = 0;
    float shadowStrength = 0;
    bool shadows = false;
    int pointCount = 0;
    std::array<Vector4, 4> pointPos{};
    std::array<Vector3, 4> pointColor{};
    bool unlit = false;
  };
  // The mesh program with the SHADOWS (1), TEXTURE (2), LAMPS (4) and DETAIL (8) variant bits, compiled on
  // first use; null when it can't be built.
  GlProgram* MeshProgram(int variant);
  // Makes the program for an item current, with the pass's settings on it; `shadowed`: it may
  // lie in the sun's shadow.
  GlProgram& UseMeshProgram(const Item& item, bool shadowed, bool lamps);

  std::array<std::unique_ptr<GlProgram>, 16> _meshPrograms;
  std::array<bool, 16> _meshProgramFailed{};
  PassUniforms _pass;
  uint32_t _passApplied = 0;  // variants the pass's settings are on
  GlProgram* _current = nullptr;
  GlProgram _shadowProgram;
  GlProgram _skyProgram;
  GlProgram _sunProgram;
  GLuint _instanceBuffer = 0;
  GLuint _emptyVao = 0;
  GLuint _shadowFbo = 0;
  GLuint _shadowTexture = 0;
  int _shadowSize = 0;
  Matrix4 _shadowViewProj{1};
  ShadowMapCache _shadowCache;
  GpuMeshCache _meshes;
  ParticleRenderer _particles;
  TextureCache _textures{TextureCache::Wrap::Repeat};
  std::vector<Item> _items;
  std::unordered_map<BatchKey, int32_t, BatchKeyHash> _batchIds;
  std::unordered_map<const void*, int32_t> _shadowBatchIds;
  std::vector<const GpuMesh*> _batchMeshes;        // by batch id
  std::vector<const GpuMesh*> _shadowBatchMeshes;  // by shadow batch id
  std::vector<Instance> _instances;
  std::shared_ptr<Material> _defaultMaterial = std::make_shared<Material>("Default");
};

}  // namespace drovanel
