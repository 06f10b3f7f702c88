#pragma once
#include <string>

#include "platform/math/Math.h"

namespace drovanel {

class EntityEventHandler;
class GameObject;

// Anything the player's targeting can pick: world objects to use, the hit boxes of creatures and
// buildings, placed building pieces. Implemented by components; targeting finds it on the scene
// object of a collision shape and keeps it through a weak handle (Ref<IOverlappedObject>).
class IOverlappedObject {
 public:
  virtual ~IOverlappedObject() = default;

  // Whether the object may be picked now.
  virtual bool CanBeOverlapped() const = 0;
  // The scene object the component belongs to: two picks are the same object when these match.
  virtual GameObject* SceneObject() const = 0;
  // World position used as the aim point.
  virtual Vector3 HitPivotPoint() const = 0;
  // Whether the pivot's height counts in the aim shift.
  virtual bool UsePivotHeight() const = 0;
  // World direction reported as the hit normal when no physics hit is at hand.
  virtual Vector3 HitPivotNormal() const = 0;
  // The hub whose health the object stands for, or null.
  virtual EntityEventHandler* EntityVitals() const = 0;
  // Key of the name shown for the object; empty for none.
  virtual std::string DisplayName() const = 0;
  // The object became a candidate of the proximity search in this physics step.
  virtual void OnPlayerOverlapStart() = 0;
  // The object stopped being a candidate.
  virtual void OnPlayerOverlapFinish() = 0;
};

}  // namespace drovanel
