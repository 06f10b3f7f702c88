#include "main/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/IWaterQuery.h"
#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "game/LoadSceneController.h"
#include "main/AutoplayBuild.h"
#include "main/AutoplayCook.h"
#include "main/AutoplayFight.h"
#include "main/AutoplayGather.h"
#include "main/AutoplayLoop.h"
#include "main/AutoplayMeta.h"
#include "main/AutoplayRespawn.h"
#include "main/AutoplaySleep.h"
#include "main/AutoplaySurvive.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "world/IslandBounds.h"

namespace drovanel {

namespace {

PlayerEventHandler* FindPlayer(World& world) { return world.FindObjectOfType<PlayerEventHandler>(); }

// One leg of the walk: from `start` seconds on, until the next leg.
struct Leg {
  float start;
  Vector2 move;  // strafe, forward
  Vector2 look;  // turn, pitch (axis values)
  bool run;
  bool jump;
};

constexpr Leg WALK[] = {
    {0, {0, 1}, {0, 0}, false, false},      {6, {0, 1}, {0.6f, 0}, false, false},
    {8, {0, 1}, {0, 0}, true, false},       {11, {0, 1}, {0, 0}, true, false},
    {11.4f, {0, 1}, {0, 0}, true, false},   {14, {0.7f, 0.7f}, {-0.4f, 0.1f}, false, false},
    {18, {0, 1}, {0, -0.1f}, false, true},  {18.4f, {0, 1}, {0, 0}, false, false},
    {24, {-1, 0}, {0.8f, 0}, false, false}, {27, {0, 1}, {0, 0}, true, false},
};
constexpr float LOOP_SECONDS = 32;
constexpr float JUMP_SECONDS = 0.1f;  // how long the jump button is held
// Turning back: the least time it lasts, how well the body must face the middle to walk on and
// to end it, and the turn (degrees) that asks for the whole look axis.
constexpr float TURN_BACK_SECONDS = 1.5f;
constexpr float WALK_WHILE_TURNING = 30;
constexpr float FACING_MIDDLE = 15;
constexpr float FULL_TURN = 60;

Vector3 Horizontal(const Vector3& v) { return Vector3(v.x, 0, v.z); }

}  // namespace

AutoplayPilot::Command AutoplayPilot::Walk(float seconds) {
  const float t = std::fmod(seconds, LOOP_SECONDS);
  const Leg* leg = &WALK[0];
  for (const Leg& l : WALK)
    if (l.start <= t) leg = &l;
  return Command{leg->move, leg->look, leg->run, leg->jump && t - leg->start < JUMP_SECONDS};
}

bool AutoplayPilot::DryLandAt(const Vector3& feet, const Vector3& direction, float distance) const {
  const Vector3 spot = feet + direction * distance;
  // From well above, so that a rise ahead is found as well as a dip.
  const std::optional<RaycastHit> ground = Physics::Raycast(spot + Vector3(0, 40, 0), Vector3(0, -1, 0), 120.f);
  if (!ground) return false;
  const IWaterQuery* water = GetWorld().Services().Find<IWaterQuery>();
  const std::optional<WaterSample> sea = water ? water->WaterAt(ground->point) : std::nullopt;
  return !sea || ground->point.y >= sea->surfaceHeight + SHORE_MARGIN;
}

bool AutoplayPilot::WaterAhead(const Transform& body, const Vector2& move) const {
  const Vector3 along = Horizontal(body.TransformDirection(Vector3(move.x, 0, move.y)));
  if (glm::length(along) < 1e-3f) return false;
  const Vector3 direction = glm::normalize(along);
  for (float distance : LOOK_AHEAD)
    if (!DryLandAt(body.Position(), direction, distance)) return true;
  return false;
}

bool AutoplayPilot::FeetInWater(const Vector3& feet) const {
  const IWaterQuery* water = GetWorld().Services().Find<IWaterQuery>();
  const std::optional<WaterSample> sea = water ? water->WaterAt(feet) : std::nullopt;
  return sea && feet.y < sea->surfaceHeight;
}

float AutoplayPilot::TurnToMiddle(const Transform& body) const {
  const IslandBounds* bounds = GetWorld().FindObjectOfType<IslandBounds>();
  const Vector3 middle = bounds ? bounds->Middle() : Vector3(0);
  const Vector3 facing = Horizontal(body.Forward()), home = Horizontal(middle - body.Position());
  if (glm::length(home) < 1e-3f || glm::length(facing) < 1e-3f) return 0;
  // Yaw grows from +z towards +x, as the look's horizontal axis turns it.
  const float yaw = std::atan2(facing.x, facing.z), wanted = std::atan2(home.x, home.z);
  return glm::degrees(std::remainder(wanted - yaw, 2.f * glm::pi<float>()));
}

AutoplayPilot::Command AutoplayPilot::TurnBack(const Transform& body) const {
  const float turn = TurnToMiddle(body);
  Command command;
  command.look.x = std::clamp(turn / FULL_TURN, -1.f, 1.f);
  if (std::abs(turn) < WALK_WHILE_TURNING) command.move = Vector2(0, 1);
  return command;
}

void AutoplayPilot::Update() {
  PlayerEventHandler* player = FindPlayer(GetWorld());
  if (!player) return;
  const float now = GetWorld().GetClock().Time();
  // The autoplay's chapters (the fight at the training target first) come first; the walk starts
  // when they are over.
  if (!AutoplayStage::AllDone(GetWorld()) || AutoplayStage::Interrupted(GetWorld())) {
    // A chapter plays its own input meanwhile: the walk sends its own afresh when it goes on.
    _sent.reset();
    return;
  }
  if (_appeared < 0) _appeared = now;
  const Transform& body = player->GetTransform();

  Command command = Walk(now - _appeared);
  if (!_turningBack && (WaterAhead(body, command.move) || FeetInWater(body.Position()))) {
    _turningBack = true;
    _turnedBackAt = now;
  }
  if (_turningBack) {
    command = TurnBack(body);
    const bool done = now - _turnedBackAt >= TURN_BACK_SECONDS && std::abs(TurnToMiddle(body)) < FACING_MIDDLE &&
                      !WaterAhead(body, Vector2(0, 1)) && !FeetInWater(body.Position());
    if (done) _turningBack = false;
  }
  Send(command);
}

// Each change is played through the named input as a script of one moment: what is held and
// where the axes stand from now on.
void AutoplayPilot::Send(const Command& command) {
  if (_sent && *_sent == command) return;
  _sent = command;
  ScriptedInput script;
  script.SetAxis(0, "Horizontal", command.move.x).SetAxis(0, "Vertical", command.move.y);
  script.SetAxis(0, "Mouse X", command.look.x).SetAxis(0, "Mouse Y", command.look.y);
  if (command.run) script.Hold(0, "Run");
  if (command.jump) script.Hold(0, "Jump");
  InputSystem::Of(GetWorld()).RunScript(std::move(script));
}

void AutoplayReporter::Start() { _nextReport = GetWorld().GetClock().Time() + 1.f; }

void AutoplayReporter::WatchTrainingTarget() {
  if (!_target) {
    GameObject* found = GetWorld().Find(AutoplayFighter::TARGET_NAME);
    _target = found ? found->GetComponentInChildren<EntityEventHandler>() : nullptr;
    if (EntityEventHandler* target = _target.Get()) _targetLowest = target->Health.Current();
  }
  if (EntityEventHandler* target = _target.Get()) _targetLowest = std::min(_targetLowest, target->Health.Current());
}

void AutoplayReporter::Update() {
  WatchTrainingTarget();
  PlayerEventHandler* player = FindPlayer(GetWorld());
  if (player) {
    const Vector3 p = player->GetTransform().Position();
    if (_havePosition) _travelled += glm::length(p - _lastPosition);
    _lastPosition = p;
    _havePosition = true;
  }
  if (GetWorld().GetClock().Time() + 1e-4f < _nextReport) return;
  _nextReport += 1.f;
  Report();
}

void AutoplayReporter::Report() {
  World& world = GetWorld();
  PlayerEventHandler* player = FindPlayer(world);
  const float t = world.GetClock().Time();
  if (!player) {
    std::printf("t=%5.1fs  scene \"%s\" (no player yet)\n", t, world.Scenes().ActiveSceneName().c_str());
    std::fflush(stdout);
    return;
  }
  // What the player looks at: the first thing within 10 m along the view.
  std::string target = "nothing";
  Transform& body = player->GetTransform();
  Vector3 origin = body.Position() + Vector3(0, 1.6f, 0), forward = body.Forward();
  if (Camera* eye = player->GetComponentInChildren<Camera>()) {
    origin = eye->GetTransform().Position();
    forward = eye->GetTransform().Forward();
  }
  if (auto hit = Physics::Raycast(origin, forward, 10.f))
    if (Collider* c = hit->collider.Get())
      target = c->Object().Name() + " at " + std::to_string(hit->distance).substr(0, 4) + " m";
  const Vector3 p = body.Position();
  // Degrees from +z towards +x, as the horizontal look turns the body.
  const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  std::printf(
      "t=%5.1fs  pos=(%7.2f, %6.2f, %7.2f) yaw=%4.0f  health=%5.1f stamina=%5.1f thirst=%5.1f hunger=%5.1f  "
      "target=%s\n",
      t, p.x, p.y, p.z, yaw, player->Health.Current(), player->Stamina.Get(), player->Thirst.Get(),
      player->Hunger.Get(), target.c_str());
  std::fflush(stdout);
  ++_lines;
}

void AutoplayReporter::OnApplicationQuit() {
  PlayerEventHandler* player = FindPlayer(GetWorld());
  for (const AutoplayStage* stage : GetWorld().FindObjectsOfType<AutoplayStage>())
    std::printf("autoplay: %s: %s\n", stage->Title().c_str(), stage->Summary().c_str());
  if (const AutoplayRespawner* respawner = GetWorld().FindObjectOfType<AutoplayRespawner>())
    std::printf("autoplay: survival: %s\n", respawner->Summary().c_str());
  if (const EntityEventHandler* target = _target.Get())
    std::printf("autoplay: the training target fell to %.1f of %.0f health\n", _targetLowest,
                target->Health.MaxHealth());
  std::printf("autoplay: %.1f s of game time, %lld frames, walked %.1f m, %d reports%s\n", GetWorld().GetClock().Time(),
              static_cast<long long>(GetWorld().GetClock().FrameCount()), _travelled, _lines,
              player ? "" : " (the player never appeared)");
  std::fflush(stdout);
}

void StartAutoplay(World& world, bool drive) {
  // The demo is about the island: it plays as someone who has seen the intro before.
  if (LoadSceneController::ShowIntro()) {
    LoadSceneController::SetShowIntro(false);
    std::printf("autoplay: the intro is left out\n");
  }
  GameObject& go = world.CreateObject("Autoplay");
  world.KeepAcrossScenes(go);
  if (drive) {
    go.AddComponent<AutoplaySurvivor>();  // answers a hunting creature whatever chapter plays
    // The calendar, when it opens, covers the island and frees the cursor: it is claimed first.
    go.AddComponent<AutoplayMeta>();
    go.AddComponent<AutoplayFighter>();
    go.AddComponent<AutoplayGatherer>();
    go.AddComponent<AutoplayBuilder>();
    go.AddComponent<AutoplayCook>();
    go.AddComponent<AutoplaySleeper>();
    // Then the survival loop: needs decide what comes next, and the chapters above do it.
    go.AddComponent<AutoplayLoop>();
    go.AddComponent<AutoplayPilot>();
    go.AddComponent<AutoplayRespawner>();
  }
  go.AddComponent<AutoplayReporter>();
}

}  // namespace drovanel
