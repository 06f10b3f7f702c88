#include "main/AutoplayCook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "items/InventoryController.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "screens/BurningStationWindow.h"
#include "world/stations/BurnableItemInteractable.h"

namespace drovanel {
namespace {

using autoplay::Aim;
using autoplay::AimAt;

constexpr float REACH = 1.25f;      // how near the player stands to use the station
constexpr float FAR = 4.f;          // beyond this the walk follows the navigation mesh
constexpr float WALK_LIMIT = 90.f;  // seconds to get there (from across the island)
constexpr float OPEN_LIMIT = 5.f;   // seconds for the window to open once there
constexpr float COOK_LIMIT = 60.f;  // seconds to wait for the meat
// What burns, best first, for fuelling the fire from the pocket.
const char* const FUELS[] = {"Coal", "Log", "Plank", "Cloth", "PlantFiber"};

BurnableItemInteractable* Nearest(World& world, const Vector3& from) {
  BurnableItemInteractable* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (BurnableItemInteractable* station : world.FindObjectsOfType<BurnableItemInteractable>()) {
    const float d = autoplay::FlatDistance(station->GetTransform().Position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = station;
    }
  }
  return best;
}

}  // namespace

std::string AutoplayCook::Summary() const {
  std::string now;
  if (!_problem.empty())
    now = "no cooking: " + _problem;
  else if (_stage != Stage::Done)
    now = "still cooking at " + (_stationName.empty() ? std::string("the fire") : _stationName);
  else
    now = "cooked " + std::to_string(_put) + " raw meat at " + _stationName + " into " + std::to_string(_cooked) +
          " cooked meat";
  if (_visits == 0) return now;
  return _first + "; then " + std::to_string(_visits) + " more visit" + (_visits == 1 ? "" : "s") +
         " to the fire made " + std::to_string(_madeLater) + " items";
}

void AutoplayCook::Again(const std::string& input, const std::string& output, int amount) {
  if (_visits == 0) _first = Summary();
  ++_visits;
  _input = input;
  _output = output;
  _amount = amount;
  _problem.clear();
  _cooked = _put = 0;
  _station.Reset();
  _walker.Reset();
  Next(Stage::Waiting, GetWorld().GetClock().Time());
}

void AutoplayCook::Next(Stage stage, float now) {
  _stage = stage;
  _stageStart = now;
  autoplay::Release(GetWorld());
}

void AutoplayCook::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player || !MyTurn()) return;
  const float now = world.GetClock().Time();
  if (_stage == Stage::Done) {
    // The inventory takes one change per half second: close it once it lets us.
    InventoryController* controller = InventoryController::Instance();
    if (controller && !controller->IsClosed() && _stationName.size()) controller->SetState.Try(InventoryState::Closed);
    return;
  }
  auto stop = [&](const std::string& why) {
    _problem = why;
    std::printf("autoplay: %s\n", why.c_str());
    Next(Stage::Done, now);
  };
  BurningStationWindow* window = world.FindObjectOfType<BurningStationWindow>(true);
  if (_stage == Stage::Waiting) {
    BurnableItemInteractable* station = Nearest(world, player->GetTransform().Position());
    if (!station) return stop("no burning station on the island");
    if (!window) return stop("no burning-station window in the scene");
    if (autoplay::CountCarried(_input) == 0) return stop("no " + _input + " carried");
    _station = station;
    _stationName = station->Object().Name();
    Next(Stage::Walk, now);
  }
  BurnableItemInteractable* station = _station.Get();
  if (!station) return stop("the station went away");

  if (_stage == Stage::Walk) {
    // Up to the fire, then Interact at it: the first-person manager opens what is under the crosshair.
    const float distance =
        autoplay::FlatDistance(station->GetTransform().Position(), player->GetTransform().Position());
    if (distance > FAR) {
      // Far off, along the navigation mesh round trees, rocks and the walls just built.
      _walker.Steer(world, *player, station->GetTransform().Position(), now);
    } else {
      const Aim aim = AimAt(*player, station->HitPivotPoint());
      const bool facing = std::abs(aim.yawError) < 20.f;
      // Close enough once the fire is under the crosshair (a wall beside it may hold the player
      // a little further off than REACH).
      const std::shared_ptr<const RaycastData>& ray = player->RaycastData.Get();
      bool sighted = false;
      for (const Transform* t = ray && ray->SceneObject() ? &ray->SceneObject()->GetTransform() : nullptr;
           t && !sighted; t = t->Parent())
        sighted = &t->Object() == &station->Object();
      const bool there =
          (distance <= REACH || sighted) && std::abs(aim.yawError) < 6.f && std::abs(aim.pitchError) < 8.f;
      const bool press = there && static_cast<int64_t>(now * 10) % 4 == 0;
      autoplay::Send(world, distance > REACH && facing ? 1.f : 0.f, aim, {.interact = press});
    }
    if (window->IsOpen() && window->Shown() == station) {
      Next(Stage::Fill, now);
    } else if (now - _stageStart > WALK_LIMIT + OPEN_LIMIT) {
      return stop("could not open " + _stationName);
    }
    return;
  }
  if (_stage == Stage::Fill) {
    // Input scripts cannot click the window, so the items go in through its own functions, as a
    // drag from the pocket onto the slot would.
    // What an earlier visit left on the fire (another input, a finished output) comes off first.
    if (const auto& left = station->InputHolder().CurrentItem(); left && left->Name() != _input)
      window->TakeToPlayer(BurningStationWindow::INPUT_SLOT);
    if (station->OutputHolder().HasItem()) window->TakeToPlayer(BurningStationWindow::OUTPUT_SLOT);
    if (!station->FuelHolder().HasItem())
      for (const char* fuel : FUELS)
        if (window->PutFromPlayer(BurningStationWindow::FUEL_SLOT, fuel, 2) > 0) break;
    _put = window->PutFromPlayer(BurningStationWindow::INPUT_SLOT, _input, _amount);
    std::printf("autoplay: put %d %s on %s (fuel: %s)\n", _put, _input.c_str(), _stationName.c_str(),
                station->FuelHolder().HasItem() ? station->FuelHolder().CurrentItem()->Name().c_str() : "none");
    if (_put == 0) return stop("the " + _input + " did not go on the fire");
    Next(Stage::Cook, now);
    return;
  }
  // Cook: wait until the meat is done (or the fire is out), then take what was cooked.
  const bool cooking = station->InputHolder().HasItem() && station->IsBurning.Get();
  if (cooking && now - _stageStart < COOK_LIMIT) return;
  const auto& out = station->OutputHolder().CurrentItem();
  const int before = autoplay::CountCarried(_output);
  if (out && out->Name() == _output) window->TakeToPlayer(BurningStationWindow::OUTPUT_SLOT);
  _cooked = autoplay::CountCarried(_output) - before;
  // The fire went out before all was done: what is left raw comes back with the player.
  if (station->InputHolder().HasItem()) window->TakeToPlayer(BurningStationWindow::INPUT_SLOT);
  if (_visits > 0) _madeLater += std::max(0, _cooked);
  std::printf("autoplay: cooked %d %s at %s in %.1f s\n", _cooked, _output.c_str(), _stationName.c_str(),
              now - _stageStart);
  window->Close();
  if (InventoryController* controller = InventoryController::Instance())
    controller->SetState.Try(InventoryState::Closed);
  Next(Stage::Done, now);
}

}  // namespace drovanel
