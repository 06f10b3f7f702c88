#pragma once
#include "core/IInteractionHints.h"
#include "platform/audio/AudioClip.h"
#include "platform/routine/Routine.h"
#include "world/InteractableObject.h"

namespace drovanel {

class Collider;
class Transform;

// A door the player opens and closes. Using it swings m_Model (the hinge, with the leaf and its
// collider under it) toward the other rotation: each frame the local rotation moves toward the
// target by frame time x m_AnimationSpeed of the way, until it is within 0.5 degrees. The collider
// is off while the door swings (it cannot shove the player) and on again once it stands still,
// wherever the leaf carried it. Uses within m_InteractionThreeshold seconds of the last are
// ignored, so a double tap toggles once. The component sits on the leaf's collider object, where
// targeting finds it.
class Door : public InteractableObject, public IDoorHint {
 public:
  static void Register(ComponentRegistry& registry);

  Ref<GameObject> m_Model;
  Ref<Collider> m_Collider;
  Vector3 m_ClosedRotation{0};  // Euler angles of m_Model, degrees
  Vector3 m_OpenRotation{0, 90, 0};
  float m_AnimationSpeed = 1;
  float m_InteractionThreeshold = 1;  // seconds
  AudioClipPtr m_DoorOpen;
  AudioClipPtr m_DoorClose;

  bool Open() const { return m_Open; }
  bool IsOpen() const override { return m_Open; }
  // Whether the door is swinging now.
  bool Moving() const;

  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;
  // The centre of the collider's bounds (the leaf, wherever it stands); the object's position
  // without a collider.
  Vector3 HitPivotPoint() const override;

 protected:
  void Start() override;

 private:
  // Opens or closes the door; the interaction delay and the sounds are the caller's.
  void Toggle();
  Routine C_Animate(bool open);
  Transform* ModelTransform() const;

  bool m_Open = false;
  float m_NextTimeCanInteract = 0;
  RoutineHandle _animation{};
};

}  // namespace drovanel
