/*
 * Answers ray, sweep and overlap queries against the current world's Bullet scene and passes
 * physics settings on to its PhysicsWorld. A query checks its input first, then stops early
 * without a scene or with an empty mask, and otherwise hands Bullet a callback that filters
 * objects by layer and trigger and gathers results. Casts are also normalised and, when long, cut
 * to the occupied part of the world, so a hit fraction has to be scaled by the cut distance.
 * Overlap queries share one probe routine that fills either a growing list or the caller's fixed
 * buffer.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

using detail::FromBt;
using detail::PhysicsScene;
using detail::ToBt;

// Beyond this the far end of a ray is first cut to the box around everything in the world,
// which keeps Bullet's arithmetic on short segments.
constexpr float CLIP_BEYOND = 1000.f;

// Null when no world runs or the world has no physics; the queries take that as nothing hit and
// log nothing about it.
PhysicsScene* CurrentScene() {
  World* world = World::Current();
  if (!world) return nullptr;
  PhysicsWorld* physics = PhysicsWorld::Find(*world);
  return physics ? &physics->Scene() : nullptr;
}

// For settings rather than queries: a call with no world running is logged under the name in
// `what`, and the caller then falls back to its own default.
PhysicsWorld* CurrentPhysics(const char* what) {
  World* world = World::Current();
  if (!world) {
    detail::LogOnce(nullptr, std::string("Physics: ") + what + " was called with no world running");
    return nullptr;
  }
  return &PhysicsWorld::Of(*world);
}

// UseGlobal follows the scene's setting, Collide overrides it to true, and any other value leaves
// triggers out.
bool SeesTriggers(const PhysicsScene& s, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && s.queriesHitTriggers);
}

// The broadphase test of every query: the object's layer is in the mask, and triggers only when
// the query wants them.
inline bool Passes(const btBroadphaseProxy* proxy, int32_t mask, bool triggers) {
  // The proxy's filter group serves as its layer bit: an object on layer 3 has 8, which passes a
  // mask of 12 (8 & 12 = 8). Its own collision mask is not looked at, so layers that ignore each
  // other can still be queried.
  if (!(proxy->m_collisionFilterGroup & mask)) return false;
  return triggers ||
         !(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() & detail::KIND_TRIGGER);
}

// A cast made ready: a unit direction and a usable length.
struct Cast {
  Vector3 origin{0};
  // Unit length once CheckCast has made the cast, so origin + direction * distance is the far end.
  Vector3 direction{0};
  float distance = 0;
};

// `s` may be null here, as the callers test it only afterwards; bad input is thus reported even
// with no scene.
std::optional<Cast> CheckCast(PhysicsScene* s, const char* what, const Vector3& origin, const Vector3& direction,
                              float maxDistance) {
  // The distance is tested for NaN only, because infinity is the default and is cut to
  // MAX_DISTANCE below.
  if (!detail::Finite(origin) || !detail::Finite(direction) || std::isnan(maxDistance)) {
    detail::LogOnce(s,
                    std::string(what) + ": the origin, direction or distance is not a finite number; nothing is hit");
    return std::nullopt;
  }
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) {
    detail::LogOnce(s, std::string(what) + ": the direction has no length; nothing is hit");
    return std::nullopt;
  }
  if (maxDistance < 0) {
    detail::LogOnce(s, std::string(what) + ": the distance is below zero; nothing is hit");
    return std::nullopt;
  }
  // A finite 200000 is cut and reported; infinity is cut silently, as it just means no limit.
  if (maxDistance > Physics::MAX_DISTANCE) {
    if (std::isfinite(maxDistance))
      detail::LogOnce(s, std::string(what) + ": a distance beyond 100 km is cut to 100 km");
    maxDistance = Physics::MAX_DISTANCE;
  }
  // Dividing by the length keeps the distance in world units: direction (0, 0, 5) with distance 10
  // reaches 10 units, not 50.
  return Cast{origin, direction / len, maxDistance};
}

// Cuts a long cast at the far side of the box around everything in the world (grown by
// `margin`); answers false when the cast misses that box altogether.
bool ClipToWorld(const PhysicsScene& s, Cast& cast, float margin) {
  if (cast.distance <= CLIP_BEYOND) return true;
  btVector3 lo, hi;
  s.Bullet()->getBroadphase()->getBroadphaseAabb(lo, hi);
  // The extra unit keeps surfaces lying right on the edge of the box inside the cut. A swept ball
  // adds its radius as margin, since it can touch something while its centre is still outside.
  const Vector3 mn = FromBt(lo) - Vector3(margin + 1), mx = FromBt(hi) + Vector3(margin + 1);
  // The part of the cast inside the box is narrowed axis by axis to t0..t1. Along +x from the
  // origin, with a box from -10 to 50 and no margin, the x planes lie at -11 and 51, so the cast
  // ends at 51 unless another axis cuts it sooner.
  float t0 = 0, t1 = cast.distance;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = cast.origin[axis], d = cast.direction[axis];
    // Running parallel to this pair of planes, the cast never crosses them and the division below
    // would blow up; it is inside for its whole length or not at all.
    if (std::abs(d) < 1e-12f) {
      if (o < mn[axis] || o > mx[axis]) return false;
      continue;
    }
    float a = (mn[axis] - o) / d, b = (mx[axis] - o) / d;
    // A negative direction meets the upper plane first, so the two are put in order of travel.
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  // Only the far end moves. The origin stays, so distances still count from where the caller
  // started.
  cast.distance = t1;
  return true;
}

// Collider, body and triangle of a hit on `object`; `bulletIndex` is what Bullet reported as the
// triangle (of a mesh) or the part (of a body of several colliders).
void FillHit(const PhysicsScene& s, const btCollisionObject* object, int bulletIndex, RaycastHit& hit) {
  const detail::ObjectTag* tag = PhysicsScene::TagOf(object);
  int child = -1;
  int triangle = -1;
  if (tag) {
    const detail::ColliderProxy* p = tag->collider;
    // For a body of several colliders the index picks the part. With a single part the child stays
    // -1 and that part alone decides whether the index is a triangle.
    if (tag->body) {
      if (tag->body->shapeParts.size() > 1)
        child = bulletIndex;
      else if (!tag->body->shapeParts.empty())
        p = tag->body->shapeParts.front();
    }
    // For shapes other than a mesh the number is no triangle, so triangleIndex stays -1.
    if (p && p->build.mesh) triangle = bulletIndex;
  }
  hit.collider = s.ColliderOf(object, child);
  hit.rigidbody = s.RigidbodyOf(object);
  hit.triangleIndex = triangle;
}

// Keeps the nearest hit. The returned fraction becomes Bullet's new limit, so the search shrinks
// as it goes: after hits at 0.6 and then 0.3, one at 0.5 is refused.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  ClosestRay(int32_t m, bool t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // Bullet may give the normal in the object's own space; the object's rotation then turns it
    // into world space.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Bullet leaves the shape info null when there is no part or triangle to name.
    index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
  }
  int32_t mask;
  bool triggers;
  btVector3 normal{0, 0, 0};
  int index = -1;
};

// Gathers each hit Bullet reports, in no useful order. One object can appear several times, for
// example a mesh crossed at two triangles, so RaycastAll sorts and thins the entries afterwards.
struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(int32_t m, bool t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    Entry e;
    e.object = r.m_collisionObject;
    e.fraction = r.m_hitFraction;
    e.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    e.index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    entries.push_back(e);
    return m_closestHitFraction;  // keep going to the end of the ray
  }
  struct Entry {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
    int index;
  };
  int32_t mask;
  bool triggers;
  std::vector<Entry> entries;
};

// Keeps the first surface a swept shape meets. Hits are not compared here: it counts on Bullet to
// report only those within m_closestHitFraction.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  ClosestSweep(int32_t m, bool t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Returning the unchanged limit drops this object but lets the sweep go on to those further
    // along. Taking the hit would set the limit to 0 and hide them all.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping where the sweep starts
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Kept as it comes, since SphereCast uses it as a world-space point.
    point = r.m_hitPointLocal;
    index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
  }
  int32_t mask;
  bool triggers;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  int index = -1;
};

// Gathers the colliders touching a probe object, each once, into a fixed buffer or a list.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const PhysicsScene& s, const btCollisionObject& p, int32_t m, bool t)
      : scene(s), probe(&p), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return !full && Passes(proxy, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can report pairs that are merely near each other; a positive distance is a gap, so
    // they do not touch.
    if (full || cp.getDistance() > 0) return 0;
    // The probe can be on either side of the pair, so the other object and its part index have to
    // be picked to match.
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = scene.ColliderOf(other, probeFirst ? index1 : index0);
    if (!c) return 0;
    if (list) {
      if (std::find(list->begin(), list->end(), c) == list->end()) list->push_back(c);
      return 0;
    }
    // One pair can yield several contact points, so a collider already among the first `count`
    // entries is skipped. The slots after those still hold the caller's old contents and must not
    // be searched.
    if (std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count), c) !=
        buffer.begin() + static_cast<std::ptrdiff_t>(count))
      return 0;
    buffer[count++] = c;
    // Once set, needsCollision turns down all further objects and later contacts of the current
    // one are dropped.
    full = count >= buffer.size();
    return 0;
  }
  const PhysicsScene& scene;
  const btCollisionObject* probe;
  int32_t mask;
  bool triggers;
  // When set, results go here and `buffer`, `count` and `full` stay as they started.
  std::vector<Collider*>* list = nullptr;
  std::span<Collider*> buffer;
  size_t count = 0;
  bool full = false;
};

// Changes `radius` in place. Zero is allowed, unlike in SphereCast, and becomes 1e-4, so a point
// can be tested; a radius above MAX_DISTANCE is cut to it.
bool CheckSphereInput(PhysicsScene* s, const char* what, const Vector3& position, float& radius) {
  if (!detail::Finite(position) || !std::isfinite(radius)) {
    detail::LogOnce(s, std::string(what) + ": the position or radius is not a finite number; nothing is found");
    return false;
  }
  if (radius < 0) {
    detail::LogOnce(s, std::string(what) + ": the radius is below zero; nothing is found");
    return false;
  }
  radius = std::clamp(radius, 1e-4f, Physics::MAX_DISTANCE);
  return true;
}

// Writes `unit` only on success. An orientation of almost no length is refused because it cannot
// be normalised; one of length 2 is accepted and halved.
bool CheckBoxInput(PhysicsScene* s, const char* what, const Vector3& center, const Vector3& halfExtents,
                   const Quaternion& orientation, Quaternion& unit) {
  const float len = glm::length(orientation);
  if (!detail::Finite(center) || !detail::Finite(halfExtents) || !detail::Finite(orientation) || !(len > 1e-6f)) {
    detail::LogOnce(s,
                    std::string(what) + ": the centre, size or orientation is not a finite number; nothing is found");
    return false;
  }
  // Zero is allowed, as BoxHalf gives a flat box a little thickness.
  if (halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) {
    detail::LogOnce(s, std::string(what) + ": the box has a size below zero; nothing is found");
    return false;
  }
  unit = orientation / len;
  return true;
}

// Runs a probe of `shape` at `pose` against the world.
void Overlap(PhysicsScene& s, btCollisionShape& shape, const btTransform& pose, int32_t mask, bool triggers,
             std::vector<Collider*>* list, std::span<Collider*> buffer, size_t& count) {
  // Never added to the world: contactTest takes it as a separate object, and it lives only for
  // this call, as does the collector that points to it.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(s, probe, mask, triggers);
  collector.list = list;
  collector.buffer = buffer;
  // With no list and no room in the buffer the collector starts full; otherwise the first contact
  // would be written past the end.
  collector.full = !list && buffer.empty();
  s.Bullet()->contactTest(&probe, collector);
  count = collector.count;
}

// Raises each half-extent to at least 1e-4: (0, 1, 2) becomes (0.0001, 1, 2).
btVector3 BoxHalf(const Vector3& halfExtents) { return ToBt(glm::max(halfExtents, Vector3(1e-4f))); }

// A margin wider than the box would turn it inside out.
void FitMargin(btBoxShape& box, const btVector3& half) { box.setMargin(std::min(0.01f, 0.5f * half[half.minAxis()])); }

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int32_t layerMask, Trigger triggers) {
  PhysicsScene* s = CurrentScene();
  std::optional<Cast> cast = CheckCast(s, "Raycast", origin, direction, maxDistance);
  // The order matters: ClipToWorld dereferences both the cast and the scene, so the null tests
  // come first.
  if (!cast || !s || layerMask == 0 || !ClipToWorld(*s, *cast, 0)) return std::nullopt;
  const btVector3 from = ToBt(cast->origin), to = ToBt(cast->origin + cast->direction * cast->distance);
  ClosestRay cb(layerMask, SeesTriggers(*s, triggers));
  s->Bullet()->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  // The fraction is of the cut length. If the cast was cut to 51, a fraction of 0.5 is 25.5 units,
  // whatever distance the caller asked for.
  hit.distance = cb.m_closestHitFraction * cast->distance;
  hit.point = cast->origin + cast->direction * hit.distance;
  // A zero normal cannot be normalised; the hit then faces straight back along the ray.
  hit.normal = cb.normal.length2() > 0 ? FromBt(cb.normal.normalized()) : -cast->direction;
  FillHit(*s, cb.m_collisionObject, cb.index, hit);
  return hit;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, Trigger triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask, Trigger triggers) {
  std::vector<RaycastHit> out;
  PhysicsScene* s = CurrentScene();
  std::optional<Cast> cast = CheckCast(s, "RaycastAll", ray.origin, ray.direction, maxDistance);
  if (!cast || !s || layerMask == 0 || !ClipToWorld(*s, *cast, 0)) return out;
  const btVector3 from = ToBt(cast->origin), to = ToBt(cast->origin + cast->direction * cast->distance);
  AllRays cb(layerMask, SeesTriggers(*s, triggers));
  s->Bullet()->rayTest(from, to, cb);
  // Nearest first, which is also what makes the loop below keep the nearest hit of each collider.
  std::sort(cb.entries.begin(), cb.entries.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& e : cb.entries) {
    RaycastHit hit;
    hit.distance = e.fraction * cast->distance;
    hit.point = cast->origin + cast->direction * hit.distance;
    hit.normal = e.normal.length2() > 0 ? FromBt(e.normal.normalized()) : -cast->direction;
    FillHit(*s, e.object, e.index, hit);
    // Each collider once, at its nearest hit.
    const bool seen =
        std::any_of(out.begin(), out.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; });
    // Colliders are compared, not Bullet objects, so two parts of one body both stay. A hit that
    // leads to no collider is dropped.
    if (!seen && hit.collider) out.push_back(hit);
  }
  return out;
}

std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, int32_t layerMask, Trigger triggers) {
  PhysicsScene* s = CurrentScene();
  std::optional<Cast> cast = CheckCast(s, "SphereCast", origin, direction, maxDistance);
  if (!cast) return std::nullopt;
  if (!std::isfinite(radius) || !(radius > 0)) {
    detail::LogOnce(s, "SphereCast: the radius is zero, less, or not a finite number; nothing is hit");
    return std::nullopt;
  }
  if (!s || layerMask == 0 || !ClipToWorld(*s, *cast, radius)) return std::nullopt;
  btSphereShape sphere(std::min(radius, MAX_DISTANCE));
  const btVector3 from = ToBt(cast->origin), to = ToBt(cast->origin + cast->direction * cast->distance);
  ClosestSweep cb(layerMask, SeesTriggers(*s, triggers));
  // Both poses have no rotation, as a ball needs none; only the centre moves.
  s->Bullet()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb, 0);
  if (!cb.object) return std::nullopt;
  RaycastHit hit;
  // How far the centre travels, while the point lies on the surface that was touched. A ball of
  // radius 1 sent straight at a wall 10 units away gives a distance of about 9 and a point about
  // 10 away.
  hit.distance = cb.m_closestHitFraction * cast->distance;
  hit.point = FromBt(cb.point);
  hit.normal = cb.normal.length2() > 0 ? FromBt(cb.normal.normalized()) : -cast->direction;
  FillHit(*s, cb.object, cb.index, hit);
  return hit;
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int32_t layerMask,
                                              Trigger triggers) {
  return SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int32_t layerMask,
                                              Trigger triggers) {
  std::vector<Collider*> out;
  PhysicsScene* s = CurrentScene();
  if (!CheckSphereInput(s, "OverlapSphere", position, radius) || !s || layerMask == 0) return out;
  btSphereShape sphere(radius);
  size_t count = 0;
  // The list takes the results here; `count` is only there for the signature and stays 0.
  Overlap(*s, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, SeesTriggers(*s, triggers),
          &out, {}, count);
  return out;
}

int32_t Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                       int32_t layerMask, Trigger triggers) {
  PhysicsScene* s = CurrentScene();
  if (!CheckSphereInput(s, "OverlapSphereNonAlloc", position, radius) || !s || layerMask == 0) return 0;
  btSphereShape sphere(radius);
  size_t count = 0;
  Overlap(*s, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, SeesTriggers(*s, triggers),
          nullptr, results, count);
  // Never more than results.size(). Entries from this count on are not written, so callers must
  // read only the first ones.
  return static_cast<int32_t>(count);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int32_t layerMask, Trigger triggers) {
  std::vector<Collider*> out;
  PhysicsScene* s = CurrentScene();
  Quaternion unit;
  if (!CheckBoxInput(s, "OverlapBox", center, halfExtents, orientation, unit) || !s || layerMask == 0) return out;
  const btVector3 half = BoxHalf(halfExtents);
  btBoxShape box(half);
  // Has to follow the choice of half-extents: a smallest half of 1 gives a margin of 0.01, one of
  // 0.01 gives 0.005.
  FitMargin(box, half);
  size_t count = 0;
  Overlap(*s, box, btTransform(ToBt(unit), ToBt(center)), layerMask, SeesTriggers(*s, triggers), &out, {}, count);
  return out;
}

int32_t Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                    const Quaternion& orientation, int32_t layerMask, Trigger triggers) {
  PhysicsScene* s = CurrentScene();
  Quaternion unit;
  if (!CheckBoxInput(s, "OverlapBoxNonAlloc", center, halfExtents, orientation, unit) || !s || layerMask == 0) return 0;
  const btVector3 half = BoxHalf(halfExtents);
  btBoxShape box(half);
  FitMargin(box, half);
  size_t count = 0;
  Overlap(*s, box, btTransform(ToBt(unit), ToBt(center)), layerMask, SeesTriggers(*s, triggers), nullptr, results,
          count);
  return static_cast<int32_t>(count);
}

// The single slot makes the collector full at the first collider found, so the remaining objects
// are skipped.
bool Physics::CheckSphere(const Vector3& position, float radius, int32_t layerMask, Trigger triggers) {
  Collider* first[1] = {nullptr};
  return OverlapSphereNonAlloc(position, radius, first, layerMask, triggers) > 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a.GetWorld() != &b.GetWorld()) {
    detail::LogOnce(nullptr, "Physics: IgnoreCollision was given colliders of two different worlds; nothing changed");
    return;
  }
  // Goes through the colliders' own world, which need not be the current one.
  PhysicsWorld::Of(a.GetWorld()).Scene().SetIgnored(a, b, ignore);
}

// Looks the pair up by id and answers false when that world has no physics.
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  PhysicsWorld* physics = PhysicsWorld::Find(a.GetWorld());
  return physics && physics->Scene().IgnoredPair(a.Id(), b.Id());
}

void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
  if (PhysicsWorld* physics = CurrentPhysics("IgnoreLayerCollision"))
    physics->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) {
  PhysicsWorld* physics = CurrentPhysics("GetIgnoreLayerCollision");
  return physics && physics->GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::Gravity() {
  PhysicsWorld* physics = CurrentPhysics("Gravity");
  // With no world running, a fixed pull of 9.81 down the y axis is answered.
  return physics ? physics->Gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& gravity) {
  if (PhysicsWorld* physics = CurrentPhysics("SetGravity")) physics->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
  PhysicsWorld* physics = CurrentPhysics("QueriesHitTriggers");
  // With no world the answer is true, the same as the setting nobody has changed.
  return !physics || physics->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* physics = CurrentPhysics("SetQueriesHitTriggers")) physics->SetQueriesHitTriggers(hit);
}

// The queries above do not call this themselves, so call it first when they must see a transform
// moved since the last step. Without a scene it does nothing.
void Physics::SyncTransforms() {
  if (PhysicsScene* s = CurrentScene()) s->SyncTransforms();
}

}  // namespace drovanel
