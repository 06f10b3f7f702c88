/*
 * Swings a door between two rotations and plays a sound for each accepted use. An interaction goes
 * through Toggle, which replaces a running swing with one toward the opposite state. The state
 * flips when a swing begins, so a use halfway turns the leaf back from where it is.
 */
#include "world/Door.h"

#include <cmath>

#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

constexpr float DONE_DEGREES = 0.5f;

Quaternion FromEuler(const Vector3& degrees) { return Quaternion(glm::radians(degrees)); }

float DegreesBetween(const Quaternion& a, const Quaternion& b) {
  // A quaternion and its negative are the same rotation, so the sign is dropped. The dot product
  // is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees. The cap at 1 keeps
  // rounding from making acos return NaN.
  const float cosine = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.f * std::acos(std::fmin(cosine, 1.f)));
}

}  // namespace

DROVANEL_COMPONENT(Door);
void Door::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Door>("Door");
  AddFields(type);
  type.Field("m_Model", &Door::m_Model)
      .Field("m_Collider", &Door::m_Collider)
      .Field("m_ClosedRotation", &Door::m_ClosedRotation)
      .Field("m_OpenRotation", &Door::m_OpenRotation)
      .Field("m_AnimationSpeed", &Door::m_AnimationSpeed)
      .Field("m_InteractionThreeshold", &Door::m_InteractionThreeshold)
      .Field("m_DoorOpen", &Door::m_DoorOpen)
      .Field("m_DoorClose", &Door::m_DoorClose)
      .Field("m_Open", &Door::m_Open);
}

void Door::Start() {
  // A speed of zero (or nonsense) would leave the door swinging, its collider off, for ever.
  if (!std::isfinite(m_AnimationSpeed) || m_AnimationSpeed <= 0) m_AnimationSpeed = 1;
  if (!std::isfinite(m_InteractionThreeshold) || m_InteractionThreeshold < 0) m_InteractionThreeshold = 1;
  if (Transform* model = ModelTransform()) model->SetLocalEulerAngles(m_Open ? m_OpenRotation : m_ClosedRotation);
}

Transform* Door::ModelTransform() const {
  GameObject* model = m_Model.Get();
  return model ? &model->GetTransform() : nullptr;
}

bool Door::Moving() const { return _animation.id != 0 && IsRoutineRunning(_animation); }

void Door::OnInteract(PlayerEventHandler&, FPManager&) {
  const float now = GetWorld().GetClock().Time();
  // After a use at 10 s with a threshold of 1, the next must come later than 11 s.
  if (!(now > m_NextTimeCanInteract)) return;
  Toggle();
  m_NextTimeCanInteract = now + m_InteractionThreeshold;
  AudioSource::PlayClipAtPoint(m_Open ? m_DoorOpen : m_DoorClose, GetTransform().Position());
}

void Door::Toggle() {
  // Two routines would pull the leaf opposite ways. The stopped one never reaches its last line,
  // so the new one turns the collider on again.
  if (Moving()) StopRoutine(_animation);
  _animation = StartRoutine(C_Animate(!m_Open));
}

Routine Door::C_Animate(bool open) {
  Collider* collider = m_Collider.Get();
  if (collider) collider->SetEnabled(false);
  m_Open = open;
  const Quaternion target = FromEuler(open ? m_OpenRotation : m_ClosedRotation);
  // Looked up anew after each wait, as the model may be gone by then; the loop then ends and the
  // collider still comes back on.
  while (Transform* model = ModelTransform()) {
    if (DegreesBetween(model->LocalRotation(), target) <= DONE_DEGREES) break;
    // A share of the angle left, so the swing slows toward its end: at speed 1 a 0.02 s frame
    // takes 90 degrees to 88.2. The cap stops a long frame from overshooting.
    const float t = std::fmin(GetWorld().GetClock().DeltaTime() * m_AnimationSpeed, 1.f);
    model->SetLocalRotation(glm::slerp(model->LocalRotation(), target, t));
    co_await NextFrame();
  }
  if ((collider = m_Collider.Get())) collider->SetEnabled(true);
}

Vector3 Door::HitPivotPoint() const {
  const Collider* collider = m_Collider.Get();
  return collider ? collider->GetBounds().center : GetTransform().Position();
}

}  // namespace drovanel
