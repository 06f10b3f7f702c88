#pragma once
#include <cmath>
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Component.h"

struct dtCrowdAgent;

namespace drovanel {

class ComponentRegistry;
class NavigationWorld;

// Moves its object over the navigation mesh of its world towards a destination, steering around
// walls and other agents. All agents of a world move together at the start of each frame (see
// NavigationWorld); with UpdatePosition the agent then writes its object's position, with
// UpdateRotation it turns the object (about the vertical axis) towards where it is heading.
//
// An enabled agent stands on the mesh: it is placed on the polygon nearest to its object (and the
// object with it) when it is enabled or the mesh appears. Disabling it drops its path.
class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  // Plans a path to the point of the mesh nearest `target`. False (the current path kept) when the
  // agent is not on the mesh, or `target` is off the mesh or on a part the agent cannot reach.
  // The path is ready from the next frame on (PathPending until then; a little later when many
  // agents ask in the same frame), except when `target` is only a small move of the current
  // destination: then the path is stretched at once.
  bool SetDestination(const Vector3& target);
  // The point of the mesh the agent is heading for (its position while it has no destination).
  Vector3 Destination() const;
  // Drops the path; the agent slows down to a stop.
  void ResetPath();
  // Puts the agent (and its object) on the mesh near `position` at once, without a path; false
  // when there is no mesh near it. The path is dropped.
  bool Warp(const Vector3& position);

  float Speed() const { return _speed; }
  void SetSpeed(float metresPerSecond);
  float Acceleration() const { return _acceleration; }
  void SetAcceleration(float metresPerSecondSquared);
  float AngularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond);
  // The agent stops when the rest of its path is this short.
  float StoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float metres);
  float Radius() const { return _radius; }
  void SetRadius(float metres);
  float Height() const { return _height; }
  void SetHeight(float metres);
  bool UpdatePosition() const { return _updatePosition; }
  void SetUpdatePosition(bool update);
  bool UpdateRotation() const { return _updateRotation; }
  void SetUpdateRotation(bool update) { _updateRotation = update; }
  // A stopped agent keeps its path but slows down to a stop until it is let go again.
  bool IsStopped() const { return _isStopped; }
  void SetIsStopped(bool stopped);

  Vector3 Velocity() const;
  // Replaces the current velocity; steering goes on from there.
  void SetVelocity(const Vector3& velocity);
  // Where steering wants to go this frame.
  Vector3 DesiredVelocity() const;
  // The agent's own position on the mesh (the object's too while UpdatePosition is set).
  Vector3 NextPosition() const;
  // Moves the agent along the mesh surface towards `position`, keeping its path.
  void SetNextPosition(const Vector3& position);
  // Length of the rest of the path: 0 on arrival or without a destination, infinite while the
  // path is still being planned. Beyond the next four corners the rest is measured in a straight
  // line, so a long winding path may read a little short.
  float RemainingDistance() const;
  bool HasPath() const;
  bool PathPending() const;
  NavMeshPathStatus PathStatus() const;
  bool IsOnNavMesh() const { return _crowdIndex >= 0; }

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  // Crowd membership, kept by NavigationWorld.
  void JoinCrowd(const Vector3& position);
  void LeaveCrowd();
  void BeforeStep();
  void AfterStep(float deltaTime);
  void PushParameters();
  bool RequestTarget(const Vector3& target, bool allowStretch);
  bool SendWaitingPath();
  void FindWalls(dtCrowdAgent& agent);
  void ForgetWaitingPath();
  bool PlaceInCrowd(uint32_t ref, const Vector3& snapped);
  Vector3 SearchExtents() const;
  bool Report(uint32_t what, const char* text);

  NavigationWorld* _nav = nullptr;
  int _crowdIndex = -1;
  float _speed = 3.5f;
  float _acceleration = 8.0f;
  float _angularSpeed = 120.0f;
  float _stoppingDistance = 0.0f;
  float _radius = 0.5f;
  float _height = 2.0f;
  bool _updatePosition = true;
  bool _updateRotation = true;
  bool _isStopped = false;

  bool _hasDestination = false;
  bool _halted = false;            // speed held at zero (stopped, or within the stopping distance)
  bool _waiting = false;           // a new path waits for its turn (NavigationWorld::NEW_PATHS_PER_FRAME)
  uint32_t _waitingRef = 0;        // the polygon of _target, for the waiting path
  Vector3 _target{0};              // destination on the mesh
  Vector3 _lastWritten{0};         // object position written by the last step
  Vector3 _lastTried{NAN};         // where placing on the mesh last failed
  uint32_t _reported = 0;
};

}  // namespace drovanel
