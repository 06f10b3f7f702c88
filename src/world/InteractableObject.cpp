/*
 * Lets the player target a world object and shows that with an outline. Awake binds the outline to
 * a renderer; the start and end callbacks for overlap and ray cast then colour it or turn its
 * alpha to 0 through UpdateColor and UpdateColorAlpha. Interaction does nothing here: subclasses
 * give it a meaning by overriding OnInteract.
 */
#include "world/InteractableObject.h"

#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(InteractableObjectLog, "InteractableObject");
}  // namespace

DROVANEL_COMPONENT(InteractableObject);
void InteractableObject::Register(ComponentRegistry& registry) {
  auto type = registry.Register<InteractableObject>("InteractableObject");
  // AddFields is a template on the registered type, so ItemPickup and Lamp call it too and carry
  // the same outline and icon fields as this base.
  AddFields(type);
}

void InteractableObject::SetOutlineMeshRenderer(MeshRenderer* renderer) { m_OutlineMeshRenderer = renderer; }

void InteractableObject::Awake() {
  // Set before the outline check, because CanBeOverlapped needs it for objects without an outline
  // as well.
  m_SceneObject = &Object();
  if (!m_EnableOutline) return;
  MeshRenderer* renderer = m_OutlineMeshRenderer.Get();
  if (!renderer) renderer = GetComponent<MeshRenderer>();
  // The renderer's own material from now on: the outline of one tree does not light up the forest.
  if (!_outline.Init(renderer))
    InteractableObjectLog().WarnF("\"{0}\" has its outline on but no mesh renderer to draw it; it shows none",
                                  Object().Name());
}

void InteractableObject::UpdateColor(const Color& color) {
  if (m_EnableOutline) _outline.UpdateColor(color);
}

void InteractableObject::UpdateColorAlpha(float alpha) {
  if (m_EnableOutline) _outline.UpdateColorAlpha(alpha);
}

// False until Awake has set m_SceneObject, and again once the component is disabled or its object,
// or a parent of it, is inactive.
bool InteractableObject::CanBeOverlapped() const {
  const GameObject* object = m_SceneObject.Get();
  return Enabled() && object && object->ActiveInHierarchy();
}

Vector3 InteractableObject::HitPivotPoint() const { return GetTransform().Position(); }

Vector3 InteractableObject::HitPivotNormal() const { return GetTransform().Forward(); }

void InteractableObject::OnPlayerOverlapStart() { UpdateColor(OverlapColor); }

void InteractableObject::OnPlayerOverlapFinish() { UpdateColorAlpha(0); }

void InteractableObject::OnRaycastStart(PlayerEventHandler&) { UpdateColor(RaycastColor); }

void InteractableObject::OnRaycastUpdate(PlayerEventHandler&) {}

void InteractableObject::OnRaycastEnd(PlayerEventHandler&) { UpdateColorAlpha(0); }

void InteractableObject::OnInteract(PlayerEventHandler&, FPManager&) {}

void InteractableObject::OnInteractHold(PlayerEventHandler&) {}

void InteractableObject::SetAsAutocraftObject(PlayerEventHandler& player) { player.AutocraftObject.Set(this); }

}  // namespace drovanel
