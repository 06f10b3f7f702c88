#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "firstperson/SurfaceData.h"
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace drovanel {

class Collider;

// Which kind of surface a collision shape is, from the texture it is drawn with: weapons, tools,
// creatures and footsteps ask it where something lands and play that surface's sounds and effects.
// The surfaces are searched in order; the default surface (one of them, or none) answers when no
// surface lists the texture.
class SurfaceDatabase {
 public:
  SurfaceDatabase() = default;
  // `defaultSurface` is an index into `surfaces`; -1 (or any index outside) for none.
  SurfaceDatabase(std::vector<SurfaceData> surfaces, int32_t defaultSurface);
  SurfaceDatabase(const SurfaceDatabase&) = delete;
  SurfaceDatabase& operator=(const SurfaceDatabase&) = delete;

  const std::vector<SurfaceData>& Surfaces() const { return m_Surfaces; }
  std::vector<SurfaceData>& Surfaces() { return m_Surfaces; }
  SurfaceData* DefaultSurface() { return m_DefaultSurface; }
  // The surface named exactly `name`, or null.
  SurfaceData* FindSurface(std::string_view name);

  // The first surface listing the texture, else the default.
  SurfaceData* GetSurfaceData(std::string_view texture);
  // The surface of a shape: from the texture GetMeshTexture finds, the default without one. The
  // position takes no part.
  SurfaceData* GetSurfaceData(const Collider& collider, const Vector3& position, int32_t triangleIndex);
  // The surface of the shape and triangle a cast hit; null for a hit that records no shape.
  SurfaceData* GetSurfaceData(const RaycastHit& hit);
  // Casts the ray (trigger volumes ignored) and answers for what it hits; null when it hits nothing.
  SurfaceData* GetSurfaceData(const Ray& ray, float maxDistance, int32_t mask);

  // The texture of a shape: its object's SurfaceIdentity, else what its renderer draws there (a
  // mesh renderer's material, the terrain's material). On a triangle mesh that is not convex, the
  // material of the sub-mesh holding triangle `triangleIndex`. Empty when there is none.
  static std::string GetMeshTexture(const Collider& collider, int32_t triangleIndex);

  // The surface database of the running game: the one set with SetCurrent, else the built-in
  // one (content "surfaces/SurfaceDatabase", read on first use). Null when the game has none;
  // callers then skip their surface sounds and effects.
  static SurfaceDatabase* Current();
  static const std::shared_ptr<SurfaceDatabase>& CurrentPtr();
  // Replaces the database in force; null leaves the game without one.
  static void SetCurrent(std::shared_ptr<SurfaceDatabase> database);
  // Back to the built-in database (read again on next use).
  static void ResetCurrent();

 private:
  std::vector<SurfaceData> m_Surfaces;
  SurfaceData* m_DefaultSurface = nullptr;
};

}  // namespace drovanel
