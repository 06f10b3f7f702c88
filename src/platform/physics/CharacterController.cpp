#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics/Collision.h"
#include "platform/physics/IPhysicsReceiver.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

constexpr float EPSILON = 1e-5f;
// Room left between the swept capsule and what stopped it, so the next sweep starts clear.
constexpr float BACK_OFF = 1e-4f;
constexpr int MAX_SLIDES = 4;
const Vector3 UP(0, 1, 0);

struct TouchRecord {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vector3 point{0};
  Vector3 normal{0};
  Vector3 direction{0};
  float length = 0;
};

// One try at a move: up (the move's rise plus the step lift), across (sliding along what is in
// the way), down (the move's fall plus the lift taken back).
class Mover {
 public:
  // `climbLimit`: the highest point the capsule may touch and climb onto (its footing plus a step).
  Mover(const detail::PhysicsScene& scene, const detail::ColliderProxy& self, float slopeLimit, float climbLimit)
      : _scene(scene),
        _self(self),
        _minWalkableUp(std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f))) - 1e-4f),
        _climbLimit(climbLimit) {}

  Vector3 position{0};
  CollisionFlags flags = CollisionFlags::None;
  std::optional<float> footing;  // the height of the ground it stands on, when it does
  std::vector<TouchRecord> touches;

  bool Walkable(const Vector3& normal) const { return normal.y >= _minWalkableUp; }

  // Sweeps along `motion` until something is in the way; answers whether something was, with
  // the hit and the distance gone.
  bool Sweep(const Vector3& motion, detail::PhysicsScene::SweepResult& hit, float& gone) {
    const float len = glm::length(motion);
    gone = 0;
    if (len < EPSILON) return false;
    hit = _scene.SweepController(_self, position, position + motion);
    if (!hit.hit) {
      position += motion;
      gone = len;
      return false;
    }
    gone = std::max(0.f, hit.fraction * len - BACK_OFF);
    position += motion * (gone / len);
    return true;
  }

  void Touch(const detail::PhysicsScene::SweepResult& hit, const Vector3& direction, float gone) {
    TouchRecord t;
    t.collider = _scene.ColliderOf(hit.object, hit.childIndex);
    t.rigidbody = _scene.RigidbodyOf(hit.object);
    t.point = hit.point;
    t.normal = hit.normal;
    t.direction = direction;
    t.length = gone;
    if (t.collider) touches.push_back(t);
  }

  // The rise: answers how much of the step lift was taken.
  float Rise(float userRise, float lift) {
    const float total = userRise + lift;
    if (total < EPSILON) return 0;
    detail::PhysicsScene::SweepResult hit;
    float gone = 0;
    if (Sweep(UP * total, hit, gone) && userRise > 0 && gone < userRise - EPSILON) {
      flags |= CollisionFlags::Above;
      Touch(hit, UP, gone);
    }
    return std::max(0.f, gone - userRise);
  }

  void Across(const Vector3& motion) {
    Vector3 remaining = motion;
    const Vector3 intended = glm::normalize(motion);
    Vector3 previous(0);
    bool hadPrevious = false;
    for (int i = 0; i < MAX_SLIDES; ++i) {
      const float len = glm::length(remaining);
      if (len < EPSILON) return;
      const Vector3 dir = remaining / len;
      detail::PhysicsScene::SweepResult hit;
      float gone = 0;
      if (!Sweep(remaining, hit, gone)) return;
      flags |= CollisionFlags::Sides;
      Touch(hit, dir, gone);
      // A surface too steep to walk on is a wall: slide along it without climbing. So is anything
      // touched higher than a step above the feet (the rim of a tall step looks walkable).
      Vector3 n = hit.normal;
      if (!Walkable(n) || hit.point.y > _climbLimit) {
        const Vector3 flat(n.x, 0, n.z);
        const float fl = glm::length(flat);
        if (fl > 1e-3f) n = flat / fl;
      }
      Vector3 rest = dir * (len - gone);
      rest -= n * glm::dot(rest, n);
      if (hadPrevious && glm::dot(rest, previous) < -EPSILON) {
        // In a corner between two surfaces: only along their crease.
        Vector3 crease = glm::cross(previous, n);
        const float cl = glm::length(crease);
        if (cl < 1e-4f) return;
        crease /= cl;
        rest = crease * glm::dot(rest, crease);
      }
      if (glm::dot(rest, intended) <= EPSILON) return;
      previous = n;
      hadPrevious = true;
      remaining = rest;
    }
  }

  // A capsule landing on the rim of a step touches it with a slanted normal though the ground
  // there is level: look straight down just inside the rim.
  bool StandsOnEdge(const detail::PhysicsScene::SweepResult& hit) const {
    Vector3 inward(hit.point.x - position.x, 0, hit.point.z - position.z);
    const float len = glm::length(inward);
    if (len < 1e-4f) return false;
    const Vector3 probe = hit.point + inward / len * 0.02f;
    const auto below = _scene.ProbeForController(_self, probe + UP * 0.05f, probe - UP * 0.05f);
    return below.hit && Walkable(below.normal);
  }

  // The fall. Answers false when the lift carried the capsule onto ground too steep to stand on
  // above where it started: that step must not be taken.
  bool Fall(float drop, bool lifted, float startHeight) {
    Vector3 remaining = -UP * drop;
    for (int i = 0; i < MAX_SLIDES; ++i) {
      const float len = glm::length(remaining);
      if (len < EPSILON) return true;
      const Vector3 dir = remaining / len;
      detail::PhysicsScene::SweepResult hit;
      float gone = 0;
      if (!Sweep(remaining, hit, gone)) return true;
      // Lifted onto something higher than a step: that step must not be taken.
      if (lifted && hit.point.y > _climbLimit + EPSILON) return false;
      flags |= CollisionFlags::Below;
      Touch(hit, dir, gone);
      if (Walkable(hit.normal) || (hit.point.y <= _climbLimit + EPSILON && StandsOnEdge(hit))) {
        footing = hit.point.y;
        return true;
      }
      if (lifted && position.y > startHeight + EPSILON) return false;
      // Too steep to stand on: slide down along it.
      Vector3 rest = dir * (len - gone);
      rest -= hit.normal * glm::dot(rest, hit.normal);
      if (rest.y > -EPSILON) return true;
      remaining = rest;
    }
    return true;
  }

 private:
  const detail::PhysicsScene& _scene;
  const detail::ColliderProxy& _self;
  float _minWalkableUp;
  float _climbLimit;
};

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& motion) {
  detail::ColliderProxy* proxy = Proxy();
  detail::PhysicsScene* scene = proxy ? proxy->scene : nullptr;
  if (!detail::Finite(motion)) {
    detail::LogOnce(scene,
                    detail::Describe(*this) + ": Move was given a motion that is not a finite number; it stays put");
    return CollisionFlags::None;
  }
  if (!scene) {
    detail::LogOnce(nullptr, detail::Describe(*this) +
                                 ": Move on a controller that is not in the physics world "
                                 "(disabled, inactive or without a shape)");
    return CollisionFlags::None;
  }
  Vector3 m = motion;
  const float length = glm::length(m);
  if (length > Physics::MAX_DISTANCE) m *= Physics::MAX_DISTANCE / length;
  if (length < _minMoveDistance) {
    _velocity = Vector3(0);
    return _flags;
  }

  Transform& t = GetTransform();
  const detail::Pose pose = detail::WorldPose(t);
  const Vector3 start = pose.position + pose.rotation * detail::FromBt(proxy->build.offset.getOrigin());
  const Vector3 across(m.x, 0, m.z);
  const bool sideways = glm::length(across) > EPSILON;

  auto attempt = [&](bool allowStep, Mover& mover) {
    mover.position = start;
    const float lift = allowStep && sideways && m.y <= 0 ? std::max(0.f, _stepOffset) : 0.f;
    const float lifted = mover.Rise(std::max(m.y, 0.f), lift);
    if (sideways) mover.Across(across);
    return mover.Fall(std::max(-m.y, 0.f) + lifted, lifted > 0, start.y);
  };
  // Where the skinned capsule's bottom is.
  const auto* capsule = static_cast<const btCapsuleShape*>(proxy->build.sweep.get());
  const float bottom = capsule->getHalfHeight() + capsule->getRadius();
  const float climbLimit = start.y - bottom + (IsGrounded() ? _groundRise : 0.f) + _stepOffset;
  Mover stepping(*scene, *proxy, _slopeLimit, climbLimit);
  Mover flat(*scene, *proxy, _slopeLimit, climbLimit);
  Mover* done = &stepping;
  if (!attempt(IsGrounded(), stepping)) {
    attempt(false, flat);
    done = &flat;
  }
  Mover& mover = *done;

  const Vector3 delta = mover.position - start;
  t.SetPosition(pose.position + delta);
  scene->PlaceAtTransform(*proxy);
  const float dt = GetWorld().GetClock().DeltaTime();
  _velocity = dt > 0 ? delta / dt : Vector3(0);
  _flags = mover.flags;
  _groundRise =
      mover.footing ? std::clamp(*mover.footing - (mover.position.y - bottom), 0.f, capsule->getRadius()) : 0.f;

  // Tell this object's components what was touched (they may change anything, this controller
  // included, so nothing of the move is used afterwards).
  std::vector<ControllerColliderHit> hits;
  hits.reserve(mover.touches.size());
  for (const TouchRecord& touch : mover.touches) {
    ControllerColliderHit h;
    h.controller = this;
    h.collider = touch.collider;
    h.rigidbody = touch.rigidbody;
    h.point = touch.point;
    h.normal = touch.normal;
    h.moveDirection = touch.direction;
    h.moveLength = touch.length;
    hits.push_back(h);
  }
  const CollisionFlags flags = _flags;
  for (const ControllerColliderHit& h : hits) {
    if (!h.collider) continue;
    scene->Notify(*this, "OnControllerColliderHit", [&](IPhysicsReceiver& r) { r.OnControllerColliderHit(h); });
  }
  return flags;
}

void CharacterController::SetCenter(const Vector3& center) {
  if (!detail::Finite(center)) return;
  _center = center;
  ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) {
  if (std::isfinite(degrees)) _slopeLimit = std::clamp(degrees, 0.f, 180.f);
}

void CharacterController::SetStepOffset(float offset) {
  if (std::isfinite(offset)) _stepOffset = std::max(0.f, offset);
}

void CharacterController::SetSkinWidth(float width) {
  if (!std::isfinite(width)) return;
  _skinWidth = std::max(0.0001f, width);
  ShapeChanged();
}

void CharacterController::SetMinMoveDistance(float distance) {
  if (std::isfinite(distance)) _minMoveDistance = std::max(0.f, distance);
}

bool CharacterController::BuildShape(detail::ShapeBuild& out, const Vector3& scale, std::string& problem) const {
  const Vector3 s = glm::abs(scale);
  const float radius = _radius * std::max(s.x, s.z);
  const float height = std::max(_height * s.y, 2 * radius);
  if (!std::isfinite(_radius) || !std::isfinite(_height) || !(radius > 0) || !(_height > 0)) {
    problem = "has a radius or height of zero, less, or not a number";
    return false;
  }
  const float cylinder = height - 2 * radius;
  out.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
  out.sweep = std::make_unique<btCapsuleShape>(radius + _skinWidth, cylinder);
  out.offset.setOrigin(detail::ToBt(_center * scale));
  out.volume = 3.14159265f * radius * radius * (cylinder + 4.f / 3.f * radius);
  return true;
}

void CharacterController::Register(ComponentRegistry& registry) {
  registry.Register<CharacterController>("CharacterController")
      .Setter("center", &CharacterController::SetCenter)
      .Setter("radius", &CharacterController::SetRadius)
      .Setter("height", &CharacterController::SetHeight)
      .Setter("slopeLimit", &CharacterController::SetSlopeLimit)
      .Setter("stepOffset", &CharacterController::SetStepOffset)
      .Setter("skinWidth", &CharacterController::SetSkinWidth)
      .Setter("minMoveDistance", &CharacterController::SetMinMoveDistance);
}

}  // namespace drovanel
