#pragma once
#include <memory>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class MeshFilter;

// Draws the mesh of the MeshFilter on the same object. Sub-mesh i uses material i (the last one
// for any beyond the list; a plain white material when there is none). The drawn colour is the
// material's colour times this renderer's tint, so objects sharing a material can differ in colour
// and still be drawn together. With the outline on, the outline colour of the first material
// (alpha 0: none) is drawn around the object.
class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;

  // The materials as shared with other renderers.
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first shared material, or null.
  Material* SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().get(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of its first material (of each material): made on first use, after
  // which changes to it touch this renderer only. A renderer without material gets a white one.
  Material& GetMaterial();
  std::vector<Material*> GetMaterials();
  // The material of sub-mesh `index` as drawn (the last one beyond the list), or null.
  const Material* MaterialForSubMesh(int32_t index) const;

  const Color& Tint() const { return _tint; }
  void SetTint(const Color& tint) { _tint = tint; }
  bool OutlineEnabled() const { return _outline; }
  void SetOutlineEnabled(bool enabled) { _outline = enabled; }
  bool CastShadows() const { return _castShadows; }
  void SetCastShadows(bool cast) { _castShadows = cast; }
  bool ReceiveShadows() const { return _receiveShadows; }
  void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

  MeshFilter* Filter() const;
  // The world-space box around what this renderer draws (zero size without a mesh).
  Bounds WorldBounds() const;

  // The enabled MeshRenderer components of `world` (active objects only), in the order they were enabled.
  static std::vector<MeshRenderer*> AllEnabled(const World& world);

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> _materials;
  std::vector<bool> _owned;  // which materials are this renderer's own copies
  Color _tint{1, 1, 1, 1};
  bool _outline = false;
  bool _castShadows = true;
  bool _receiveShadows = true;
};

}  // namespace drovanel
