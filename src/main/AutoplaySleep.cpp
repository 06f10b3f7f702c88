#include "main/AutoplaySleep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "entities/PlayerEventHandler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "world/SleepingBag.h"

namespace drovanel {

using autoplay::AimAt;

namespace {
// How close it walks to the bag before using it, and how well it must look at it.
constexpr float BAG_REACH = 1.5f;
// Beyond this the walk follows the navigation mesh.
constexpr float BAG_FAR = 4.f;
constexpr float BAG_AIMED = 4.f;
// Interact is pressed for a few frames and let go for a few, as a tap would.
constexpr int TAP_FRAMES = 4;

SleepingBag* NearestBag(World& world, const Vector3& from) {
  SleepingBag* best = nullptr;
  float bestDistance = 0;
  for (SleepingBag* bag : world.FindObjectsOfType<SleepingBag>()) {
    const float d = glm::length(bag->GetTransform().Position() - from);
    if (!best || d < bestDistance) {
      best = bag;
      bestDistance = d;
    }
  }
  return best;
}
// The point of the bag's top nearest to `from`, a little inside the edge: the bag lies low, so
// the view reaches its near end before its middle.
Vector3 NearTop(const SleepingBag& bag, const Vector3& from) {
  const Collider* collider = bag.GetComponent<Collider>();
  if (!collider) return bag.HitPivotPoint();
  const Bounds box = collider->GetBounds();
  const Vector3 inset = glm::max(box.extents - Vector3(0.15f), Vector3(0));
  const Vector3 lo = box.center - inset, hi = box.center + inset;
  return Vector3(std::clamp(from.x, lo.x, hi.x), box.center.y + box.extents.y, std::clamp(from.z, lo.z, hi.z));
}
}  // namespace

std::string AutoplaySleeper::Summary() const {
  char text[256];
  if (_nights == 0) {
    std::snprintf(text, sizeof text, "slept no night: %s", _why.empty() ? "still waiting" : _why.c_str());
    return text;
  }
  std::snprintf(text, sizeof text,
                "slept %d night%s in the bag at (%.1f, %.1f), waking at %d:00; the respawn point is now (%.1f, %.1f)",
                _nights, _nights == 1 ? "" : "s", _bagPosition.x, _bagPosition.z, _wokeAtHour, _respawnPoint.x,
                _respawnPoint.z);
  return text;
}

void AutoplaySleeper::Finish(const std::string& why) {
  _why = why;
  _stage = Stage::Done;
  autoplay::Release(GetWorld());
  std::printf("autoplay: sleep over: %s\n", Summary().c_str());
  std::fflush(stdout);
}

void AutoplaySleeper::Update() {
  if (_stage == Stage::Done || !MyTurn()) return;  // waiting counts as done: MyTurn asks the others
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player) return;
  const float now = world.GetClock().Time();
  ITimeOfDay* clock = LocateService<ITimeOfDay>();
  switch (_stage) {
    case Stage::Waiting: {
      if (_waitStart < 0) {
        _waitStart = now;
        std::printf("autoplay: sleep: waiting for the night\n");
      }
      if (!clock) return Finish("the island has no clock");
      // Woken before the dawn (the bag wakes at eight, the day begins later): the next night is
      // the one after the coming day.
      if (_dayAwaited) {
        if (clock->State().Get() != TimeOfDay::Night) _dayAwaited = false;
        if (now - _waitStart > WAIT_LIMIT) Finish("no day came");
        return;
      }
      if (clock->State().Get() != TimeOfDay::Night) {
        if (now - _waitStart > WAIT_LIMIT) Finish("no night came");
        return;
      }
      SleepingBag* bag = NearestBag(world, player->GetTransform().Position());
      if (!bag) return Finish("there is no sleeping bag on the island");
      _bag = bag;
      _bagPosition = bag->GetTransform().Position();
      _walkStart = now;
      _stage = Stage::Walking;
      std::printf("autoplay: sleep: night at %d:00, walking to the bag at (%.1f, %.1f)\n", clock->CurrentHour(),
                  _bagPosition.x, _bagPosition.z);
      std::fflush(stdout);
      return;
    }
    case Stage::Walking: {
      SleepingBag* bag = _bag.Get();
      if (!bag) return Finish("the bag is gone");
      if (player->Sleep.Active()) {
        _stage = Stage::Asleep;
        autoplay::Release(world);
        std::printf("autoplay: sleep: lying down at %d:00\n", clock ? clock->CurrentHour() : -1);
        std::fflush(stdout);
        return;
      }
      if (clock && clock->State().Get() != TimeOfDay::Night) {
        _stage = Stage::Waiting;  // morning came on the way: the next night
        return;
      }
      if (now - _walkStart > WALK_LIMIT) return Finish("could not reach and use the bag in time");
      const float distance = autoplay::FlatDistance(player->GetTransform().Position(), _bagPosition);
      // Far off, by the navigation mesh round trees and rocks; near, straight up to it.
      if (distance > BAG_FAR) {
        _walker.Steer(world, *player, _bagPosition, now);
        return;
      }
      const autoplay::Aim aim = AimAt(*player, NearTop(*bag, player->GetTransform().Position()));
      const float move = distance > BAG_REACH && std::abs(aim.yawError) < 20.f ? 1.f : 0.f;
      const bool aimed =
          distance <= BAG_REACH + 0.3f && std::abs(aim.yawError) < BAG_AIMED && std::abs(aim.pitchError) < BAG_AIMED;
      const bool press = aimed && (world.GetClock().FrameCount() / TAP_FRAMES) % 2 == 0;
      autoplay::Send(world, move, aim, {.interact = press});
      return;
    }
    case Stage::Asleep:
      if (player->Sleep.Active()) return;
      ++_nights;
      _wokeAtHour = clock ? clock->CurrentHour() : -1;
      _respawnPoint = player->LastSleepPosition.Get();
      // Up again: the day goes on, and the next night is slept through as well.
      _why.clear();
      _stage = Stage::Waiting;
      _waitStart = now;
      _dayAwaited = true;
      autoplay::Release(world);
      std::printf("autoplay: sleep over: %s\n", Summary().c_str());
      std::fflush(stdout);
      return;
    case Stage::Done:
      return;
  }
}

}  // namespace drovanel
