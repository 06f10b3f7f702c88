#pragma once
#include "firstperson/IOverlappedObject.h"
#include "firstperson/RaycastTargets.h"
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class GameObject;
class HitBox;
class InteractableObject;

// One picked target of the player's targeting: the component picked, the interactable object and
// the hit box found on its scene object, and where the ray that picked it hit. Made anew whenever
// the target changes and never changed afterwards; the hub publishes it as a shared pointer, and
// "no target" is a null pointer.
class RaycastData {
 public:
  // Takes the component and looks up the interactable object and the hit box on its scene object
  // (each dropped when disabled). Point and normal come from `hit`, or from the component's pivot
  // when the hit records no collision shape.
  RaycastData(IOverlappedObject& overlapped, const RaycastHit& hit);

  // An enabled interactable object sits on the target's scene object.
  bool ObjectIsInteractable() const { return m_ObjectIsInteractable; }
  // An enabled hit box sits on the target's scene object.
  bool ObjectIsHitBox() const { return m_ObjectIsHitBox; }
  // The picked component; null once it has been destroyed.
  IOverlappedObject* OverlappedComponent() const { return m_OverlappedComponent.Get(); }
  // The interactable object of the target's scene object, as targeting talks to it; null when
  // absent or disabled. InteractableObject() gives the component itself.
  IRaycastInteractable* Interactable() const { return m_InteractableObject.Get(); }
  template <class T = drovanel::InteractableObject>
  T* InteractableObject() const {
    return dynamic_cast<T*>(m_InteractableObject.Get());
  }
  // The hit box of the target's scene object; null when absent or disabled. HitBoxObject() gives
  // the component itself.
  IRaycastHitBox* HitBox() const { return m_HitBoxObject.Get(); }
  template <class T = drovanel::HitBox>
  T* HitBoxObject() const {
    return dynamic_cast<T*>(m_HitBoxObject.Get());
  }
  const Vector3& HitPoint() const { return m_HitPoint; }
  const Vector3& HitNormal() const { return m_HitNormal; }
  // The picked component's scene object; null once it has been destroyed.
  GameObject* SceneObject() const;

 private:
  bool m_ObjectIsInteractable = false;
  bool m_ObjectIsHitBox = false;
  Ref<IOverlappedObject> m_OverlappedComponent;
  Ref<IRaycastInteractable> m_InteractableObject;
  Ref<IRaycastHitBox> m_HitBoxObject;
  Vector3 m_HitPoint{0};
  Vector3 m_HitNormal{0};
};

}  // namespace drovanel
