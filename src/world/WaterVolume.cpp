/*
 * Answers whether a point lies in a box of water and, if so, how high the surface is and which way
 * the current pushes. It joins the world's WaterBodies when enabled and leaves when disabled;
 * queries then arrive through Sample.
 */
#include "world/WaterVolume.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "world/WaterBodies.h"

namespace drovanel {

float WaterVolume::SurfaceHeight() const { return GetTransform().Position().y; }

bool WaterVolume::Holds(const Vector3& point) const {
  const Vector3 middle = GetTransform().Position();
  // There is no upper limit: a point high above the surface is held too, and the caller compares
  // heights.
  return std::abs(point.x - middle.x) <= m_Size.x / 2 && std::abs(point.z - middle.z) <= m_Size.y / 2 &&
         point.y >= middle.y - m_Depth;
}

Vector3 WaterVolume::CurrentAt(const Vector3& point) const {
  if (!(m_PushBackSpeed > 0)) return Vector3(0);
  const Vector3 middle = GetTransform().Position();
  const Vector2 out(point.x - middle.x, point.z - middle.z);
  // The larger of the two axis offsets is used, so the still zone is a square, not a circle.
  const float distance = std::max(std::abs(out.x), std::abs(out.y));
  if (distance <= m_CurrentStart) return Vector3(0);
  const float ramp = m_CurrentFull - m_CurrentStart;
  // With a start of 40 and a full distance of 60, a point 50 m out gets half the speed. If the
  // full distance does not exceed the start, the current is at full strength at once.
  const float strength = ramp > 0 ? std::min((distance - m_CurrentStart) / ramp, 1.f) : 1.f;
  const Vector2 home = -out / glm::length(out);
  return Vector3(home.x, 0, home.y) * (m_PushBackSpeed * strength);
}

std::optional<WaterSample> WaterVolume::Sample(const Vector3& point) const {
  if (!Holds(point)) return std::nullopt;
  return WaterSample{SurfaceHeight(), CurrentAt(point)};
}

void WaterVolume::OnEnable() { WaterBodies::Of(GetWorld()).Add(*this); }

void WaterVolume::OnDisable() {
  // Find is used so that disabling a volume does not create the service.
  if (WaterBodies* bodies = WaterBodies::Find(GetWorld())) bodies->Remove(*this);
}

DROVANEL_COMPONENT(WaterVolume);
void WaterVolume::Register(ComponentRegistry& registry) {
  registry.Register<WaterVolume>("WaterVolume")
      .Field("m_Size", &WaterVolume::m_Size)
      .Field("m_Depth", &WaterVolume::m_Depth)
      .Field("m_CurrentStart", &WaterVolume::m_CurrentStart)
      .Field("m_CurrentFull", &WaterVolume::m_CurrentFull)
      .Field("m_PushBackSpeed", &WaterVolume::m_PushBackSpeed);
}

}  // namespace drovanel
