/*
 * Supplies the owning scene object and the aim point at its position, keeping GameObject's
 * definition out of the header.
 */
#include "world/LootInteractable.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace drovanel {

GameObject* LootInteractable::SceneObject() const { return &Object(); }

Vector3 LootInteractable::HitPivotPoint() const { return GetTransform().Position(); }

}  // namespace drovanel
