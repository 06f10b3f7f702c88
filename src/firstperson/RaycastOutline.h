#pragma once
#include <memory>

#include "platform/math/Math.h"

namespace drovanel {

class Material;
class MeshRenderer;

// The outline that tells the player what targeting sees: the outline colour ("_FirstOutlineColor")
// of a renderer's own material, hidden at alpha 0. Interactable objects show the proximity colour
// while they are candidates and the target colour while under the crosshair; building pieces show
// their own colour while aimed at for demolition. Before Init, and after an Init without a
// renderer, every colour call does nothing.
class RaycastOutline {
 public:
  // Green: the object under the crosshair.
  static constexpr Color RaycastColor{25.f / 255.f, 1, 0, 1};
  // Yellow: a candidate of the proximity search.
  static constexpr Color OverlapColor{1, 1, 0, 0.75f};

  // Gives the renderer a material of its own, turns its outline on, keeps the material's outline
  // colour and hides it (alpha 0). False without a renderer.
  bool Init(MeshRenderer* renderer);
  // The same, but the kept colour is `color` (its alpha is then set to 0 as well).
  bool Init(MeshRenderer* renderer, const Color& color);

  bool Enabled() const { return _material != nullptr; }
  // Shows `color` without changing the kept colour.
  void UpdateColor(const Color& color);
  // Sets the kept colour's alpha and shows the kept colour.
  void UpdateColorAlpha(float alpha);
  // The kept colour.
  const Color& OutlineColor() const { return m_OutlineColor; }

 private:
  std::shared_ptr<Material> _material;
  Color m_OutlineColor{0, 0, 0, 0};
};

}  // namespace drovanel
