/*
 * Walks one scene object over the navigation mesh through an agent slot in a Detour crowd.
 * Enabling attaches it to its world's NavigationWorld; while it holds a slot (_crowdIndex of 0 or
 * more), its motion and path state are read from the crowd. BeforeStep picks up moves made by the
 * game and decides whether to halt, and AfterStep copies position and heading back to the
 * Transform. Destinations pass through RequestTarget, which stretches the current path, asks for a
 * new one or queues the request. Code here that writes the object's position must refresh
 * _lastWritten too, or BeforeStep takes the write for a move by the game.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <limits>

#include "platform/log/Console.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
// A destination moved by less than this stretches the current path instead of planning anew,
// so that following a moving target every frame keeps a ready path.
constexpr float SMALL_MOVE = 0.5f;
// Bits of _reported, so a new kind of refusal needs the next free power of two.
constexpr uint32_t BAD_NUMBER = 1, NOT_ON_MESH = 2;
// Compared with a squared distance: 1e-6 stands for a move of one millimetre, so rounding in the
// transform does not count as a move.
constexpr float MOVED_BY_GAME_SQR = 1e-6f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// The target states in which the crowd still owes an answer; a failed target is not pending.
bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// A setter's value, or `fallback` when it is not a finite number; never below `least`.
float Sane(float value, float fallback, float least) {
  // Has to come before std::max, which would hand a NaN straight through. The setters pass the
  // current field as fallback, so a bad number leaves the old value in place.
  if (!std::isfinite(value)) return fallback;
  return std::max(value, least);
}
}  // namespace

// OnDisable clears _nav, so an agent that was disabled first is not detached a second time.
NavMeshAgent::~NavMeshAgent() {
  if (_nav) _nav->Detach(*this);
}

// _nav is set before Attach because JoinCrowd gives up while it is null.
void NavMeshAgent::OnEnable() {
  _nav = &NavigationWorld::Of(GetWorld());
  _nav->Attach(*this);
}

void NavMeshAgent::OnDisable() {
  _hasDestination = false;
  _halted = false;
  if (_nav) _nav->Detach(*this);
  _nav = nullptr;
}

// The result is false in both cases, so that a refusing caller can log and return in one
// statement.
bool NavMeshAgent::Report(uint32_t what, const char* text) {
  if (!(_reported & what)) {
    _reported |= what;
    Console::Write(Console::Level::Warning,
                   "NavMeshAgent \"" + Name() + "\": " + text + " (later ones are not reported)");
  }
  return false;
}

// With the default radius 0.5 and height 2 this gives (1, 2, 1). The lower limits keep small
// agents from missing a mesh that lies slightly beside or below them.
Vector3 NavMeshAgent::SearchExtents() const {
  const float horizontal = std::max(2.0f * _radius, 1.0f);
  return {horizontal, std::max(_height, 2.0f), horizontal};
}

// Does nothing for an agent already in the crowd. A position without mesh nearby is kept in
// _lastTried, so BeforeStep does not search there again until the object moves.
void NavMeshAgent::JoinCrowd(const Vector3& position) {
  if (!_nav || !_nav->Crowd() || _crowdIndex >= 0 || !IsFinite(position)) return;
  Vector3 snapped;
  const uint32_t ref = _nav->Mesh()->FindNearestPolygon(position, SearchExtents(), &snapped);
  if (!ref) {
    _lastTried = position;
    return;
  }
  PlaceInCrowd(ref, snapped);
}

// Expects `ref` and `snapped` from the same polygon search. False leaves _crowdIndex at -1; true
// means the agent stands on the mesh and has taken up a remembered destination again.
bool NavMeshAgent::PlaceInCrowd(uint32_t ref, const Vector3& snapped) {
  // The crowd is fetched after this call, not before, so no pointer from before MakeRoom is used.
  _nav->MakeRoom(_radius);
  dtCrowd* crowd = _nav->Crowd();
  if (!crowd) return false;
  // The radius is enough to add the agent. PushParameters sends the rest, and it needs _crowdIndex
  // to be set first.
  dtCrowdAgentParams params{};
  params.radius = _radius;
  const int index = crowd->addAgent(&snapped.x, &params);
  if (index < 0) return false;
  _crowdIndex = index;
  PushParameters();
  // addAgent looks for the polygon itself with the crowd's box; start on the one found here.
  dtCrowdAgent* agent = crowd->getEditableAgent(index);
  agent->corridor.reset(ref, &snapped.x);
  // addAgent marks an agent invalid when its own search finds no polygon, and RequestTarget
  // refuses invalid agents.
  agent->state = DT_CROWDAGENT_STATE_WALKING;
  FindWalls(*agent);
  if (_updatePosition) GetTransform().SetPosition(snapped);
  // Read back from the transform instead of copied from `snapped`, so BeforeStep later compares
  // like with like.
  _lastWritten = GetTransform().Position();
  // A destination can outlive a spell off the mesh (see BeforeStep). The corridor has just been
  // reset, so there is no path to stretch.
  if (_hasDestination && !RequestTarget(_target, false)) _hasDestination = false;
  return true;
}

// The walls near the agent that steering keeps clear of. The crowd would find them in its next
// update; finding them when the agent arrives keeps that cost with the arrival (a scene start
// places every agent at once) instead of piling it onto one frame.
void NavMeshAgent::FindWalls(dtCrowdAgent& agent) {
  // Relies on the corridor, npos and collisionQueryRange being current, which is why callers run
  // it after resetting the corridor and pushing the parameters.
  agent.boundary.update(agent.corridor.getFirstPoly(), agent.npos, agent.params.collisionQueryRange,
                        _nav->Mesh()->Query(), _nav->Crowd()->getFilter(0));
}

// Leaves _hasDestination and _target alone, so PlaceInCrowd can resume the walk later.
void NavMeshAgent::LeaveCrowd() {
  ForgetWaitingPath();
  if (_crowdIndex >= 0 && _nav && _nav->Crowd()) _nav->Crowd()->removeAgent(_crowdIndex);
  _crowdIndex = -1;
}

// The crowd takes the parameters as one block, so a change to a single value sends them all.
// Without a crowd slot nothing is sent; PlaceInCrowd pushes the fields once there is one.
void NavMeshAgent::PushParameters() {
  if (_crowdIndex < 0 || !_nav || !_nav->Crowd()) return;
  dtCrowdAgentParams p{};
  p.radius = _radius;
  p.height = _height;
  p.maxAcceleration = _acceleration;
  // Halting works through a top speed of zero: the agent brakes but its path and target stay.
  p.maxSpeed = (_halted || _isStopped) ? 0.0f : _speed;
  // The default radius 0.5 looks 6 m around for neighbours and walls and 15 m ahead for shortcuts.
  // The floor of 0.1 leaves an agent of radius 0 with 1.2 m and 3 m.
  p.collisionQueryRange = std::max(_radius, 0.1f) * 12.0f;
  p.pathOptimizationRange = std::max(_radius, 0.1f) * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = this;
  _nav->Crowd()->updateAgentParameters(_crowdIndex, &p);
}

// Needs an agent in the crowd, as the mesh and crowd are used unchecked. On false, _target and any
// waiting request are unchanged; setting _hasDestination is left to the caller.
bool NavMeshAgent::RequestTarget(const Vector3& target, bool allowStretch) {
  NavMesh& mesh = *_nav->Mesh();
  dtCrowd& crowd = *_nav->Crowd();
  Vector3 snapped;
  const uint32_t ref = mesh.FindNearestPolygon(target, SearchExtents(), &snapped);
  if (!ref) return false;
  const dtCrowdAgent* agent = crowd.getAgent(_crowdIndex);
  if (agent->state == DT_CROWDAGENT_STATE_INVALID) return false;
  // Another island: no path can get there, and asking the crowd would flood this one looking.
  if (mesh.IslandOf(agent->corridor.getFirstPoly()) != mesh.IslandOf(ref)) return false;
  // Stretching needs a finished, complete path. _target moves along with each stretch, so a target
  // creeping 0.3 m per frame can be followed this way for as long as the corridor reaches it.
  if (allowStretch && _hasDestination && !_waiting && agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
      !agent->partial && glm::distance(snapped, _target) <= SMALL_MOVE) {
    dtCrowdAgent* editable = crowd.getEditableAgent(_crowdIndex);
    // The corridor's end slides over the surface and may stop at a wall. Unless it comes within 1
    // cm (1e-4 squared), the code goes on to plan a new path.
    if (editable->corridor.moveTargetPosition(&snapped.x, mesh.Query(), crowd.getFilter(0)) &&
        dtVdistSqr(editable->corridor.getTarget(), &snapped.x) < 1e-4f) {
      // The crowd keeps its own copy of the target beside the corridor; both must agree, and
      // RemainingDistance measures to this copy.
      dtVcopy(editable->targetPos, editable->corridor.getTarget());
      editable->targetRef = editable->corridor.getLastPoly();
      _target = snapped;
      return true;
    }
  }
  // Stored before the slot is known, because SendWaitingPath later pairs _target with _waitingRef.
  _target = snapped;
  if (_nav->TakePathSlot()) {
    // The direct request replaces an older one still in the queue, which would otherwise be sent
    // again later.
    ForgetWaitingPath();
    crowd.requestMoveTarget(_crowdIndex, ref, &snapped.x);
  } else {
    // An agent already queued swaps its target and keeps its place instead of being queued twice.
    _waitingRef = ref;
    if (!_waiting) _nav->QueuePath(*this);
    _waiting = true;
  }
  return true;
}

// Sends the queued request when its turn comes; false means it was cancelled or the agent has lost
// its slot or destination. It does not touch the queue itself, unlike ForgetWaitingPath.
bool NavMeshAgent::SendWaitingPath() {
  if (!_waiting) return false;
  _waiting = false;
  if (!IsOnNavMesh() || !_hasDestination) return false;
  _nav->Crowd()->requestMoveTarget(_crowdIndex, _waitingRef, &_target.x);
  return true;
}

void NavMeshAgent::ForgetWaitingPath() {
  if (!_waiting) return;
  _waiting = false;
  if (_nav) _nav->Unqueue(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!IsFinite(target)) return Report(BAD_NUMBER, "refused a position that is not a finite number");
  if (!IsOnNavMesh()) return Report(NOT_ON_MESH, "SetDestination needs an enabled agent on the navigation mesh");
  // _hasDestination still tells of the previous destination here, which RequestTarget needs to
  // judge a stretch. A refusal leaves the old path running.
  if (!RequestTarget(target, true)) return false;
  _hasDestination = true;
  return true;
}

Vector3 NavMeshAgent::Destination() const { return _hasDestination ? _target : NextPosition(); }

void NavMeshAgent::ResetPath() {
  ForgetWaitingPath();
  _hasDestination = false;
  if (IsOnNavMesh()) _nav->Crowd()->resetMoveTarget(_crowdIndex);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!IsFinite(position)) return Report(BAD_NUMBER, "refused a position that is not a finite number");
  if (!_nav || !_nav->Crowd()) return false;
  Vector3 snapped;
  const uint32_t ref = _nav->Mesh()->FindNearestPolygon(position, SearchExtents(), &snapped);
  if (!ref) return false;
  // Nothing has been changed up to here, so a failed search leaves path and position as they were.
  // Clearing the destination also keeps PlaceInCrowd from resuming it.
  ForgetWaitingPath();
  _hasDestination = false;
  if (_crowdIndex < 0) return PlaceInCrowd(ref, snapped);
  // The agent is reset within its slot instead of being removed and added, so _crowdIndex stays
  // the same. Old corners, neighbours and velocities belong to the previous place and would steer
  // it wrongly.
  dtCrowdAgent* agent = _nav->Crowd()->getEditableAgent(_crowdIndex);
  agent->corridor.reset(ref, &snapped.x);
  agent->boundary.reset();
  agent->partial = false;
  agent->topologyOptTime = 0;
  agent->targetReplanTime = 0;
  agent->nneis = 0;
  agent->ncorners = 0;
  dtVset(agent->dvel, 0, 0, 0);
  dtVset(agent->nvel, 0, 0, 0);
  dtVset(agent->vel, 0, 0, 0);
  dtVcopy(agent->npos, &snapped.x);
  agent->desiredSpeed = 0;
  agent->state = DT_CROWDAGENT_STATE_WALKING;
  FindWalls(*agent);
  _nav->Crowd()->resetMoveTarget(_crowdIndex);
  if (_updatePosition) GetTransform().SetPosition(snapped);
  _lastWritten = GetTransform().Position();
  return true;
}

void NavMeshAgent::SetSpeed(float v) {
  _speed = Sane(v, _speed, 0);
  PushParameters();
}
void NavMeshAgent::SetAcceleration(float v) {
  _acceleration = Sane(v, _acceleration, 0);
  PushParameters();
}
// Not sent to the crowd: AfterStep does the turning and reads this field itself. The stopping
// distance is likewise read by BeforeStep.
void NavMeshAgent::SetAngularSpeed(float v) { _angularSpeed = Sane(v, _angularSpeed, 0); }
void NavMeshAgent::SetStoppingDistance(float v) { _stoppingDistance = Sane(v, _stoppingDistance, 0); }
void NavMeshAgent::SetHeight(float v) {
  _height = Sane(v, _height, 0.01f);
  PushParameters();
}
void NavMeshAgent::SetRadius(float v) {
  _radius = Sane(v, _radius, 0);
  // Room for the radius is asked for before the crowd receives it, as in PlaceInCrowd.
  if (IsOnNavMesh()) _nav->MakeRoom(_radius);
  PushParameters();
}
void NavMeshAgent::SetIsStopped(bool stopped) {
  _isStopped = stopped;
  PushParameters();
}
void NavMeshAgent::SetUpdatePosition(bool update) {
  _updatePosition = update;
  // Taking the object back: it jumps to where the agent is.
  if (update && IsOnNavMesh()) {
    GetTransform().SetPosition(NextPosition());
    // Otherwise the next BeforeStep would see this jump as a move by the game and warp the agent.
    _lastWritten = GetTransform().Position();
  }
}

Vector3 NavMeshAgent::Velocity() const {
  return IsOnNavMesh() ? V(_nav->Crowd()->getAgent(_crowdIndex)->vel) : Vector3(0);
}

void NavMeshAgent::SetVelocity(const Vector3& velocity) {
  if (!IsFinite(velocity)) {
    Report(BAD_NUMBER, "refused a velocity that is not a finite number");
    return;
  }
  // Changes the actual velocity, from which the crowd accelerates towards the one it wants, within
  // the acceleration limit.
  if (IsOnNavMesh()) dtVcopy(_nav->Crowd()->getEditableAgent(_crowdIndex)->vel, &velocity.x);
}

Vector3 NavMeshAgent::DesiredVelocity() const {
  // nvel is the wish after obstacle avoidance, not the plain direction along the path (dvel).
  return IsOnNavMesh() ? V(_nav->Crowd()->getAgent(_crowdIndex)->nvel) : Vector3(0);
}

Vector3 NavMeshAgent::NextPosition() const {
  if (IsOnNavMesh()) return V(_nav->Crowd()->getAgent(_crowdIndex)->npos);
  return GetTransform().Position();
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
  if (!IsFinite(position)) {
    Report(BAD_NUMBER, "refused a position that is not a finite number");
    return;
  }
  if (!IsOnNavMesh()) return;
  dtCrowd& crowd = *_nav->Crowd();
  dtCrowdAgent* agent = crowd.getEditableAgent(_crowdIndex);
  // The move follows the surface and stops at walls, so the agent may end short of `position`;
  // npos is therefore taken from the corridor.
  agent->corridor.movePosition(&position.x, _nav->Mesh()->Query(), crowd.getFilter(0));
  dtVcopy(agent->npos, agent->corridor.getPos());
  if (_updatePosition) {
    GetTransform().SetPosition(V(agent->npos));
    _lastWritten = GetTransform().Position();
  }
}

bool NavMeshAgent::PathPending() const {
  return _hasDestination && IsOnNavMesh() && (_waiting || Pending(_nav->Crowd()->getAgent(_crowdIndex)->targetState));
}

// The two waiting states count as a path because the crowd already walks on a quick partial one
// while the full search runs. PathStatus reports them as partial.
bool NavMeshAgent::HasPath() const {
  if (!_hasDestination || !IsOnNavMesh()) return false;
  const unsigned char state = _nav->Crowd()->getAgent(_crowdIndex)->targetState;
  return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
  if (!HasPath()) return NavMeshPathStatus::PathInvalid;
  const dtCrowdAgent* agent = _nav->Crowd()->getAgent(_crowdIndex);
  return agent->targetState == DT_CROWDAGENT_TARGET_VALID && !agent->partial ? NavMeshPathStatus::PathComplete
                                                                             : NavMeshPathStatus::PathPartial;
}

float NavMeshAgent::RemainingDistance() const {
  if (!_hasDestination || !IsOnNavMesh()) return 0;
  // The crowd still holds the old path, whose length says nothing about the new target.
  if (_waiting) return std::numeric_limits<float>::infinity();
  const dtCrowdAgent* agent = _nav->Crowd()->getAgent(_crowdIndex);
  switch (agent->targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_VELOCITY:
      return 0;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_FAILED:
      return std::numeric_limits<float>::infinity();
    default:
      break;
  }
  // The crowd drops corners closer than a centimetre: none left on a whole path means arrived.
  if (agent->ncorners == 0)
    return agent->targetState == DT_CROWDAGENT_TARGET_VALID && !agent->partial ? 0.0f
                                                                               : dtVdist(agent->npos, agent->targetPos);
  // Adds the legs from the agent through the known corners. Legs of 3 m and 4 m with the target 5
  // m past the last corner give 12 m; the last 5 m are added when no corner is flagged as the end.
  float total = 0;
  const float* from = agent->npos;
  for (int i = 0; i < agent->ncorners; ++i) {
    total += dtVdist(from, &agent->cornerVerts[i * 3]);
    from = &agent->cornerVerts[i * 3];
  }
  if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END)) total += dtVdist(from, agent->targetPos);
  return total;
}

void NavMeshAgent::BeforeStep() {
  Transform& transform = GetTransform();
  if (_crowdIndex < 0) {
    // Off the mesh: try again whenever the object has been moved.
    const Vector3 p = transform.Position();
    // _lastTried starts as NaN, which equals nothing, so the first attempt is made wherever the
    // object stands.
    if (!(p == _lastTried)) JoinCrowd(p);
    return;
  }
  if (_updatePosition) {
    const Vector3 p = transform.Position();
    const Vector3 d = p - _lastWritten;
    if (glm::dot(d, d) > MOVED_BY_GAME_SQR) {
      // The game moved the object itself: the agent goes along, and plans its way from there.
      const bool hadDestination = _hasDestination;
      // Kept aside because Warp drops the destination.
      const Vector3 target = _target;
      if (!Warp(p)) {
        // There is no mesh near the new place: the agent gives up its slot but remembers its
        // destination, and walks on once it can be placed again.
        LeaveCrowd();
        _lastTried = p;
        _hasDestination = hadDestination;
        return;
      }
      if (hadDestination) _hasDestination = RequestTarget(target, false);
    }
  }
  // With a stopping distance of 2, a rest of 1.8 m halts the agent and a target moving off to 2.5
  // m releases it. A pending path does not halt it, since its length is not known yet.
  const bool halt = _isStopped || (_hasDestination && !PathPending() && RemainingDistance() <= _stoppingDistance);
  if (halt != _halted) {
    _halted = halt;
    PushParameters();
  }
}

void NavMeshAgent::AfterStep(float deltaTime) {
  if (_crowdIndex < 0) return;
  const dtCrowdAgent* agent = _nav->Crowd()->getAgent(_crowdIndex);
  Transform& transform = GetTransform();
  if (_updatePosition) {
    transform.SetPosition(V(agent->npos));
    _lastWritten = transform.Position();
  }
  const float vx = agent->vel[0], vz = agent->vel[2];
  // Below 1 cm per second (1e-4 squared) the direction is mostly noise, and the object keeps its
  // heading.
  if (_updateRotation && vx * vx + vz * vz > 1e-4f) {
    const Vector3 forward = transform.Forward();
    const float current = std::atan2(forward.x, forward.z);
    float turn = std::atan2(vx, vz) - current;
    // Takes the short way round: from 170 to -170 degrees the difference is -340, which becomes
    // +20.
    turn = std::remainder(turn, 2.0f * glm::pi<float>());
    // At 120 degrees per second and a step of 1/60 s, the object turns at most 2 degrees.
    const float most = glm::radians(_angularSpeed) * deltaTime;
    turn = std::clamp(turn, -most, most);
    // Built from the heading alone, so any pitch or roll of the object is lost while it turns.
    transform.SetRotation(glm::angleAxis(current + turn, Vector3(0, 1, 0)));
  }
}

void NavMeshAgent::Register(ComponentRegistry& registry) {
  // The names are bound to the setters, not the fields, so numbers pass through Sane on their way
  // in.
  registry.Register<NavMeshAgent>("NavMeshAgent")
      .Setter("speed", &NavMeshAgent::SetSpeed)
      .Setter("acceleration", &NavMeshAgent::SetAcceleration)
      .Setter("angularSpeed", &NavMeshAgent::SetAngularSpeed)
      .Setter("stoppingDistance", &NavMeshAgent::SetStoppingDistance)
      .Setter("radius", &NavMeshAgent::SetRadius)
      .Setter("height", &NavMeshAgent::SetHeight)
      .Setter("updatePosition", &NavMeshAgent::SetUpdatePosition)
      .Setter("updateRotation", &NavMeshAgent::SetUpdateRotation)
      .Setter("isStopped", &NavMeshAgent::SetIsStopped);
}

}  // namespace drovanel
