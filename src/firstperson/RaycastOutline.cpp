/*
 * Drives the outline colour of one renderer's material: both Init forms finish with the outline
 * enabled at alpha 0, and later colour calls write straight to the material kept from Init.
 */
#include "firstperson/RaycastOutline.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"

namespace drovanel {

bool RaycastOutline::Init(MeshRenderer* renderer) {
  if (!renderer) return false;
  renderer->GetMaterial();  // the renderer's own copy from now on
  return Init(renderer, renderer->SharedMaterials().front()->OutlineColor());
}

bool RaycastOutline::Init(MeshRenderer* renderer, const Color& color) {
  _material = nullptr;
  if (!renderer) return false;
  renderer->GetMaterial();
  _material = renderer->SharedMaterials().front();
  renderer->SetOutlineEnabled(true);
  m_OutlineColor = color;
  UpdateColorAlpha(0);
  return true;
}

void RaycastOutline::UpdateColor(const Color& color) {
  // m_OutlineColor stays untouched, so the next UpdateColorAlpha brings the kept colour back.
  if (_material) _material->SetOutlineColor(color);
}

void RaycastOutline::UpdateColorAlpha(float alpha) {
  if (!_material) return;
  m_OutlineColor.a = alpha;
  _material->SetOutlineColor(m_OutlineColor);
}

}  // namespace drovanel
