#include "main/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "entities/PlayerEventHandler.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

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
    {0, {0, 1}, {0, 0}, false, false},     {6, {0, 1}, {0.6f, 0}, false, false},
    {8, {0, 1}, {0, 0}, true, false},      {11, {0, 1}, {0, 0}, true, false},
    {11.4f, {0, 1}, {0, 0}, true, false},  {14, {0.7f, 0.7f}, {-0.4f, 0.1f}, false, false},
    {18, {0, 1}, {0, -0.1f}, false, true}, {18.4f, {0, 1}, {0, 0}, false, false},
    {24, {-1, 0}, {0.8f, 0}, false, false}, {27, {0, 1}, {0, 0}, true, false},
};
constexpr float LOOP_SECONDS = 32;
constexpr int LOOPS = 40;

}  // namespace

// The walk is played through the named input, as a player's keys would be.
void AutoplayPilot::Start() {
  ScriptedInput script;
  for (int loop = 0; loop < LOOPS; ++loop) {
    const double base = loop * static_cast<double>(LOOP_SECONDS);
    for (const Leg& leg : WALK) {
      const double t = base + leg.start;
      script.SetAxis(t, "Horizontal", leg.move.x).SetAxis(t, "Vertical", leg.move.y);
      script.SetAxis(t, "Mouse X", leg.look.x).SetAxis(t, "Mouse Y", leg.look.y);
      if (leg.run)
        script.Hold(t, "Run");
      else
        script.Release(t, "Run");
      if (leg.jump) script.Tap(t, "Jump", 0.1);
    }
  }
  InputSystem::Of(GetWorld()).RunScript(std::move(script));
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
