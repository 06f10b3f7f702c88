/*
 * Records one targeting result: the constructor looks up the interactable and the hit box once and
 * keeps the outcome as flags beside the references. The flags hold that first answer for good,
 * while a reference can turn null later when its component is destroyed.
 */
#include "firstperson/RaycastData.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace drovanel {
namespace {

// The first component of kind T on the object, or null when there is none or it is disabled.
template <class T>
T* EnabledOn(GameObject* object) {
  if (!object) return nullptr;
  T* found = object->GetComponent<T>();
  if (!found) return nullptr;
  // Enabled belongs to Component, so the found interface is cast across to it; an object that
  // fails the cast counts as disabled.
  const auto* component = dynamic_cast<const Component*>(found);
  return component && component->Enabled() ? found : nullptr;
}

}  // namespace

RaycastData::RaycastData(IOverlappedObject& overlapped, const RaycastHit& hit) : m_OverlappedComponent(&overlapped) {
  GameObject* object = overlapped.SceneObject();
  IRaycastInteractable* interactable = EnabledOn<IRaycastInteractable>(object);
  IRaycastHitBox* hitBox = EnabledOn<IRaycastHitBox>(object);
  m_InteractableObject = interactable;
  m_HitBoxObject = hitBox;
  m_ObjectIsInteractable = interactable != nullptr;
  m_ObjectIsHitBox = hitBox != nullptr;
  if (hit.collider.Id()) {
    m_HitPoint = hit.point;
    m_HitNormal = hit.normal;
  } else {
    m_HitPoint = overlapped.HitPivotPoint();
    m_HitNormal = overlapped.HitPivotNormal();
  }
}

GameObject* RaycastData::SceneObject() const {
  IOverlappedObject* overlapped = m_OverlappedComponent.Get();
  return overlapped ? overlapped->SceneObject() : nullptr;
}

}  // namespace drovanel
