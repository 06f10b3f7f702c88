/*
 * Answers the demolition ray for a placed piece. The component may sit on a child object: the
 * piece and the entity handler are searched for through its parents, while the hit pivot comes
 * from its own transform. Overlap start and finish both end in UpdateColorAlpha, which drives the
 * outline.
 */
#include "building/BuildableOverlap.h"

#include "building/BuildingPiece.h"
#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

BuildingPiece* BuildableOverlap::Piece() const { return Object().GetComponentInParent<BuildingPiece>(); }

Vector3 BuildableOverlap::HitPivotPoint() const { return GetTransform().Position(); }

Vector3 BuildableOverlap::HitPivotNormal() const { return GetTransform().Forward(); }

EntityEventHandler* BuildableOverlap::EntityVitals() const {
  return Object().GetComponentInParent<EntityEventHandler>();
}

std::string BuildableOverlap::DisplayName() const {
  const BuildingPiece* piece = Piece();
  return piece ? piece->m_PieceName + "NameKey" : std::string();
}

// Alpha 1 gives a solid red outline; 0 switches it off and leaves the colour as it was. With
// m_EnableOutline off the renderers are not touched at all.
void BuildableOverlap::UpdateColorAlpha(float alpha) {
  if (!m_EnableOutline) return;
  for (MeshRenderer* renderer : Object().GetComponentsInChildren<MeshRenderer>()) {
    renderer->SetOutlineEnabled(alpha > 0);
    if (alpha > 0) renderer->GetMaterial().SetOutlineColor(Color{1, 0, 0, alpha});
  }
}

void BuildableOverlap::SetAsDemolishTarget(PlayerEventHandler& player) {
  player.DemolishRaycastObject.Set(Ref<BuildableOverlap>(this));
}

DROVANEL_COMPONENT(BuildableOverlap);
void BuildableOverlap::Register(ComponentRegistry& registry) {
  registry.Register<BuildableOverlap>("BuildableOverlap").Field("m_EnableOutline", &BuildableOverlap::m_EnableOutline);
}

}  // namespace drovanel
