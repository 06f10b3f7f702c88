#include "main/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "entities/PlayerEventHandler.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

PlayerEventHandler* FindPlayer(World& world) { return world.FindObjectOfType<PlayerEventHandler>(); }

// One step of the walk: from `start` seconds on, until the next step.
struct Leg {
  float start;
  Vector2 move;  // strafe, forward
  Vector2 look;  // yaw, pitch per frame
  bool run;
  bool jump;
};

constexpr Leg WALK[] = {
    {0, {0, 1}, {0, 0}, false, false},     {6, {0, 1}, {1.5f, 0}, false, false},
    {8, {0, 1}, {0, 0}, true, false},      {11, {0, 1}, {0, 0}, true, true},
    {11.4f, {0, 1}, {0, 0}, true, false},  {14, {0.7f, 0.7f}, {-1, 0.2f}, false, false},
    {18, {0, 1}, {0, -0.2f}, false, true}, {18.4f, {0, 1}, {0, 0}, false, false},
    {24, {-1, 0}, {2, 0}, false, false},   {27, {0, 1}, {0, 0}, true, false},
};

}  // namespace

void AutoplayPilot::Update() {
  PlayerEventHandler* player = FindPlayer(GetWorld());
  if (!player) return;
  const float t = std::fmod(GetWorld().GetClock().Time(), 32.f);
  const Leg* leg = &WALK[0];
  for (const Leg& l : WALK)
    if (t >= l.start) leg = &l;
  player->MovementInput.Set(leg->move);
  player->LookInput.Set(leg->look);
  if (leg->run)
    player->Run.TryStart();
  else
    player->Run.TryStop();
  if (leg->jump) player->Jump.TryStart();
}

void AutoplayReporter::Start() { _nextReport = GetWorld().GetClock().Time() + 1.f; }

void AutoplayReporter::Update() {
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
    if (Collider* c = hit->collider.Get()) target = c->Object().Name() + " at " + std::to_string(hit->distance).substr(0, 4) + " m";
  const Vector3 p = body.Position();
  std::printf("t=%5.1fs  pos=(%7.2f, %6.2f, %7.2f)  health=%5.1f stamina=%5.1f thirst=%5.1f hunger=%5.1f  target=%s\n", t,
              p.x, p.y, p.z, player->Health.Current(), player->Stamina.Get(), player->Thirst.Get(), player->Hunger.Get(),
              target.c_str());
  std::fflush(stdout);
  ++_lines;
}

void AutoplayReporter::OnApplicationQuit() {
  PlayerEventHandler* player = FindPlayer(GetWorld());
  std::printf("autoplay: %.1f s of game time, %lld frames, walked %.1f m, %d reports%s\n", GetWorld().GetClock().Time(),
              static_cast<long long>(GetWorld().GetClock().FrameCount()), _travelled, _lines,
              player ? "" : " (the player never appeared)");
  std::fflush(stdout);
}

void StartAutoplay(World& world) {
  GameObject& go = world.CreateObject("Autoplay");
  world.KeepAcrossScenes(go);
  go.AddComponent<AutoplayPilot>();
  go.AddComponent<AutoplayReporter>();
}

}  // namespace drovanel
