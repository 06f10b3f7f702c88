/*
 * Holds the materials a mesh is drawn with and turns shared ones into private copies on demand. A
 * list of flags runs parallel to the materials and records which slots already hold a copy, so the
 * setters reset it along with the slots. Enabling and disabling keep a list of renderers up to
 * date, from which AllEnabled answers for one world.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/graphics/EnabledList.h"
#include "platform/graphics/GraphicsFields.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/RenderMesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  _materials = std::move(materials);
  _owned.assign(_materials.size(), false);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (_materials.empty()) {
    _materials.push_back(std::move(material));
    _owned.push_back(false);
  } else {
    _materials.front() = std::move(material);
    _owned.front() = false;
  }
}

Material& MeshRenderer::GetMaterial() {
  // An empty slot is enough, since GetMaterials fills null slots with a default material; without
  // it front() would read an empty list.
  if (_materials.empty()) SetSharedMaterial(nullptr);
  return *GetMaterials().front();
}

std::vector<Material*> MeshRenderer::GetMaterials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < _materials.size(); ++i) {
    if (!_owned[i]) {
      // The copy replaces the pointer in this slot, so other renderers keep the original. Setting
      // a shared material later clears the flag, and the next call copies anew.
      _materials[i] = _materials[i] ? std::make_shared<Material>(*_materials[i]) : std::make_shared<Material>();
      _owned[i] = true;
    }
    out.push_back(_materials[i].get());
  }
  return out;
}

const Material* MeshRenderer::MaterialForSubMesh(int32_t index) const {
  if (_materials.empty() || index < 0) return nullptr;
  // With 2 materials, sub-mesh 5 gives min(5, 1) = 1, the last one.
  const size_t i = std::min(static_cast<size_t>(index), _materials.size() - 1);
  return _materials[i].get();
}

MeshFilter* MeshRenderer::Filter() const { return GetComponent<MeshFilter>(); }

Bounds MeshRenderer::WorldBounds() const {
  const MeshFilter* filter = Filter();
  std::shared_ptr<const RenderMesh> mesh = filter ? filter->SharedMesh() : nullptr;
  if (!mesh) {
    Bounds b;
    b.center = GetTransform().Position();
    return b;
  }
  return TransformBounds(mesh->bounds, GetTransform().LocalToWorldMatrix());
}

namespace {
EnabledList<MeshRenderer>& EnabledMeshRenderers() {
  static EnabledList<MeshRenderer> list;
  return list;
}
}  // namespace

std::vector<MeshRenderer*> MeshRenderer::AllEnabled(const World& world) { return EnabledMeshRenderers().For(world); }
void MeshRenderer::OnEnable() { EnabledMeshRenderers().Add(this); }
void MeshRenderer::OnDisable() { EnabledMeshRenderers().Remove(this); }
// Never left in the list, even if the world could not tell it it was going.
MeshRenderer::~MeshRenderer() { EnabledMeshRenderers().Remove(this); }

void MeshRenderer::Register(ComponentRegistry& registry) {
  // The materials go through setters, not plain fields, so that _owned keeps the same length as
  // _materials.
  registry.Register<MeshRenderer>("MeshRenderer")
      .Setter("material", &MeshRenderer::SetSharedMaterial)
      .Setter("materials", &MeshRenderer::SetSharedMaterials)
      .Field("tint", &MeshRenderer::_tint)
      .Field("outline", &MeshRenderer::_outline)
      .Field("castShadows", &MeshRenderer::_castShadows)
      .Field("receiveShadows", &MeshRenderer::_receiveShadows);
}

}  // namespace drovanel
