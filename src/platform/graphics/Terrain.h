#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/RenderMesh.h"
#include "platform/graphics/TerrainData.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// One stop of the terrain's colour by height: ground at `height` metres (above the terrain's
// corner) has `color`; between stops the colours blend.
struct TerrainColorKey {
  float height = 0;
  Color color{1, 1, 1, 1};
};

// Draws a height field with its corner at the object's position (the object's rotation and scale
// are not applied). The ground is coloured by height (`HeightColors`, e.g. sand, grass, rock),
// slopes steeper than `SlopeAngle` degrees take `SlopeColor`, and the material's colour and
// texture lie over that.
class Terrain : public Component {
 public:
  ~Terrain() override;

  const std::shared_ptr<const TerrainData>& Data() const { return _data; }
  void SetData(std::shared_ptr<const TerrainData> data);
  Material* SharedMaterial() const { return _material.get(); }
  void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
  const std::vector<TerrainColorKey>& HeightColors() const { return _heightColors; }
  void SetHeightColors(std::vector<TerrainColorKey> keys);
  const Color& SlopeColor() const { return _slopeColor; }
  void SetSlopeColor(const Color& c);
  // Degrees from level; 90 or more turns slope colouring off.
  float SlopeAngle() const { return _slopeAngle; }
  void SetSlopeAngle(float degrees);
  // Off unless asked for: gentle ground rarely shades itself, and drawing it into the sun's
  // shadow map costs about as much as drawing the whole screen once more.
  bool CastShadows() const { return _castShadows; }
  void SetCastShadows(bool cast) { _castShadows = cast; }
  bool ReceiveShadows() const { return _receiveShadows; }
  void SetReceiveShadows(bool receive) { _receiveShadows = receive; }
  // A picture of grain (content/textures/NAME.png; empty: none) laid over the ground from above,
  // one tile every `DetailTileSize` metres: its red channel over sandy ground, green over grassy
  // ground and blue over bare rock (which of them the ground is, the renderer reads from its
  // colour), each about 0.5 where the grain leaves the colour as it is; alpha breaks up the foam.
  const std::string& DetailTexture() const { return _detailTexture; }
  void SetDetailTexture(std::string name) { _detailTexture = std::move(name); }
  float DetailTileSize() const { return _detailTileSize; }
  void SetDetailTileSize(float metres);
  // Surf along the shore: a band of foam on the ground where it meets the sea at world height
  // `ShoreHeight` (drawn with the detail picture only).
  bool ShoreFoam() const { return _shoreFoam; }
  void SetShoreFoam(bool on) { _shoreFoam = on; }
  float ShoreHeight() const { return _shoreHeight; }
  void SetShoreHeight(float y);

  // Height of the ground (world y) under a world position; the object's height without data.
  float SampleHeight(const Vector3& worldPosition) const;
  // The ground's unit normal under a world position.
  Vector3 SampleNormal(const Vector3& worldPosition) const;
  // The colour the ground is drawn with at a height (metres above the corner) and a slope.
  Color GroundColor(float height, float slopeDegrees) const;

  // The mesh drawn, in the terrain's own space (null without data). Made when first asked for
  // after a change. It is cut into square patches of at most CHUNK_CELLS x CHUNK_CELLS cells, so
  // that only the patches in view need drawing, each as CHUNK_LEVELS sub-meshes: the patch at
  // every sample, then merging 2 x 2 and 4 x 4 cells for far away (the patch's edge keeps every
  // sample at all levels, so neighbours of different levels meet without cracks).
  std::shared_ptr<const RenderMesh> GetRenderMesh() const;
  static constexpr int32_t CHUNK_CELLS = 32;
  static constexpr int32_t CHUNK_LEVELS = 3;
  // The world-space box around the ground.
  Bounds WorldBounds() const;

  // The enabled Terrain components of `world` (active objects only), in the order they were enabled.
  static std::vector<Terrain*> AllEnabled(const World& world);

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetDataField(std::shared_ptr<const TerrainData> data) { SetData(std::move(data)); }

  std::shared_ptr<const TerrainData> _data;
  std::shared_ptr<Material> _material;
  std::vector<TerrainColorKey> _heightColors;
  Color _slopeColor{0.45f, 0.42f, 0.38f, 1};
  float _slopeAngle = 90;
  bool _castShadows = false;
  bool _receiveShadows = true;
  std::string _detailTexture;
  float _detailTileSize = 6;
  bool _shoreFoam = false;
  float _shoreHeight = 0;
  mutable std::shared_ptr<const RenderMesh> _mesh;
};

}  // namespace drovanel
