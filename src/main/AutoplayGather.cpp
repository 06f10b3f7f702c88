/*
 * Runs the autoplay's gathering round as a step machine: cut palms, mine a rock, take a bundle,
 * empty a chest, craft a tool. Update dispatches to the current step's method, which works across
 * many calls by means of _phase and _workStart and calls Next when it finishes or gives up. Next
 * clears that shared state, moves one step on and has Choose pick the nearest target, which
 * Approach then walks to. Results are read as differences in carried counts against _countBefore,
 * so that baseline must be taken before the work it measures. Again rewinds everything for a
 * further round, after saving the first round's summary.
 */
#include "main/AutoplayGather.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "screens/BlueprintSlot.h"
#include "screens/CraftingUIController.h"
#include "screens/LootUIController.h"
#include "storage/RpgData.h"
#include "world/LootObject.h"
#include "world/ManyItemsPickup.h"
#include "world/MineableObject.h"

namespace drovanel {

using autoplay::Aim;
using autoplay::AimAt;
using autoplay::Flat;
using autoplay::FlatDistance;

namespace {
// Seconds after the chapter's turn comes before it starts (the fight's last tool is put away).
constexpr float GATHER_START_DELAY = 1.f;
// Longest a step may take before it is given up.
constexpr float STEP_LIMIT = 60.f;
// How long Interact is held on a palm or a rock.
constexpr float GATHER_MINING_SECONDS = 8.f;
// Within this many metres (flat) the walk aims at the target itself instead of along the path.
constexpr float CLOSE = 2.5f;
// Seconds for the crafting screen's progress bar (one second) and a little more.
constexpr float CRAFT_WAIT = 2.5f;
// Seconds without coming PROGRESS metres nearer before a target counts as out of reach.
constexpr float STUCK_SECONDS = 12.f;
constexpr float PROGRESS = 0.5f;
// How many more palms are cut when the first gives fewer logs than wanted.
constexpr int MORE_TREES = 3;

const char* StepName(AutoplayGatherer::Step step) {
  switch (step) {
    case AutoplayGatherer::Step::Waiting:
      return "waiting";
    case AutoplayGatherer::Step::Tree:
      return "tree";
    case AutoplayGatherer::Step::Rock:
      return "rock";
    case AutoplayGatherer::Step::Bundle:
      return "bundle";
    case AutoplayGatherer::Step::Chest:
      return "chest";
    case AutoplayGatherer::Step::Craft:
      return "craft";
    case AutoplayGatherer::Step::Done:
      return "done";
  }
  // Reached only by a value outside the listed steps.
  return "?";
}

// The nearest object carrying T that `fits`, measured from `from`; null when none does.
template <class T, class F>
GameObject* Nearest(World& world, const Vector3& from, const std::vector<Ref<GameObject>>& skip, F fits) {
  GameObject* best = nullptr;
  // Starting at infinity lets the first fitting candidate win without a null check; on a tie the
  // earlier one stays, as the comparison is strict.
  float bestDistance = std::numeric_limits<float>::infinity();
  for (T* candidate : world.FindObjectsOfType<T>()) {
    if (!fits(*candidate)) continue;
    // Objects given up as out of reach are compared by address. An empty Ref in the list matches
    // nothing, since a candidate's address is never null.
    if (std::any_of(skip.begin(), skip.end(),
                    [&](const Ref<GameObject>& s) { return s.Get() == &candidate->Object(); }))
      continue;
    // This is the distance in three dimensions, while Approach measures progress flat, so a target
    // high on a cliff ranks as farther here than its walking distance suggests.
    const float d = glm::length(candidate->GetTransform().Position() - from);
    if (d < bestDistance) {
      best = &candidate->Object();
      bestDistance = d;
    }
  }
  return best;
}

// Palms and rocks are the same component; only the tool purpose tells them apart. One that is
// mined out fails, which keeps a felled palm from being chosen again.
bool Mineable(const MineableObject& m, ToolPurpose purpose) {
  return !m.IsMinedOut() && m.m_NeedsTool && m.m_RequiredToolPurpose == purpose && m.CanBeOverlapped();
}

// A missing property reads as 0, so to the crafting checks it means no level or no points are
// required.
int32_t IntProperty(const ItemData& item, std::string_view name) {
  const ItemProperty::Value* value = item.FindPropertyValue(name);
  return value ? value->Int().Current() : 0;
}

// An item without a recipe counts as not craftable, while a recipe with an empty input list
// passes.
bool CarriesInputsFor(const ItemData& item) {
  const Recipe* recipe = item.Recipe();
  if (!recipe) return false;
  for (const RequiredItem& input : recipe->RequiredItems())
    if (autoplay::CountCarried(input.Name()) < input.Amount()) return false;
  return true;
}

// Gives null when there is no inventory controller, no database or no item of that name; callers
// test the result before using it.
const ItemData* FindItem(const std::string& name) {
  const InventoryController* inventory = InventoryController::Instance();
  const ItemDatabase* database = inventory ? inventory->Database() : nullptr;
  return database ? database->FindItemByName(name) : nullptr;
}

}  // namespace

std::string AutoplayGatherer::Summary() const {
  // After the first round the text is the saved first summary plus totals of the later rounds.
  // Those totals grow when a round reaches Done, so a call in mid-round leaves the current round's
  // yield out.
  if (_rounds > 0) {
    std::string crafted;
    for (const std::string& tool : _laterCrafted) crafted += (crafted.empty() ? "" : ", ") + tool;
    char text[200];
    // The tool list comes last because it can grow with each round: if the text outgrows the
    // buffer, snprintf cuts the end of that list and the counts survive.
    std::snprintf(text, sizeof text, "; then %d more round%s mined %d Log, %d Stone and crafted %s", _rounds,
                  _rounds == 1 ? "" : "s", _laterMined[0], _laterMined[1],
                  crafted.empty() ? "nothing" : crafted.c_str());
    return _first + text;
  }
  char text[320];
  std::snprintf(text, sizeof text, "mined %d Log, %d Stone; picked %d item%s; looted %d item%s; learned %s; crafted %s",
                _mined[0], _mined[1], _picked, _picked == 1 ? "" : "s", _looted, _looted == 1 ? "" : "s",
                _learned.empty() ? "nothing" : _learned.c_str(), _crafted.empty() ? "nothing" : _crafted.c_str());
  return text;
}

void AutoplayGatherer::Again(int logs, bool craft) {
  // Must come before _rounds is raised and _mined is cleared: Summary switches to its later-rounds
  // form once _rounds is above 0, and would then build on an empty _first.
  if (_rounds == 0) _first = Summary();
  ++_rounds;
  _logsWanted = logs;
  _craft = craft;
  _ropeTried = false;
  _tool.clear();
  _mined[0] = _mined[1] = 0;
  _extraTrees = 0;
  // A negative value makes Update stamp the time afresh, so the start delay runs again.
  // _unreachable is not cleared, so targets given up in one round stay skipped in the next.
  _appeared = -1;
  _step = Step::Waiting;
  _walker.Reset();
  _target.Reset();
}

void AutoplayGatherer::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player || !MyTurn() || _step == Step::Done) return;
  const float now = world.GetClock().Time();
  // Stamped on the first call in which a player exists and the turn has come, so time spent on
  // earlier chapters does not count towards the delay.
  if (_appeared < 0) _appeared = now;
  if (_step == Step::Waiting) {
    if (now - _appeared < GATHER_START_DELAY) return;
    Next(now);
  }
  // The clock starts in Next and is not restarted by a change of target, so extra palms and
  // replacements share one limit of 60 seconds. Craft is exempt because its own waits are bounded
  // by CRAFT_WAIT.
  if (_step != Step::Craft && _step != Step::Done && now - _stepStart > STEP_LIMIT) {
    std::printf("autoplay: gave up the %s step after %.0f s\n", StepName(_step), STEP_LIMIT);
    Next(now);
    return;
  }
  switch (_step) {
    case Step::Tree:
    case Step::Rock:
      Mine(*player, now);
      break;
    case Step::Bundle:
      PickUp(*player, now);
      break;
    case Step::Chest:
      Loot(*player, now);
      break;
    case Step::Craft:
      Craft(*player, now);
      break;
    default:
      break;
  }
}

void AutoplayGatherer::Next(float now) {
  if (_crouched) SendCrouch(true);  // stands up again
  _crouched = false;
  autoplay::Release(GetWorld());
  // The order of the enum's values is the order of play; a step inserted there also needs a case
  // in Update and Choose.
  _step = static_cast<Step>(static_cast<int>(_step) + 1);
  _stepStart = now;
  _workStart = -1;
  _phase = 0;
  _pressed = false;
  _walker.Reset();
  _target.Reset();
  // Needs the new _step and a cleared _target: for Craft and Done, Choose returns early and the
  // target stays empty.
  if (PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>()) Choose(*player);
  if (_step == Step::Done) {
    // The first round is left out because _first already reports it.
    if (_rounds > 0) {
      _laterMined[0] += _mined[0];
      _laterMined[1] += _mined[1];
      // _crafted can still hold an earlier round's tool when no crafting was wanted. Again emptied
      // _tool, so the comparison fails and that old tool is not counted twice.
      if (!_crafted.empty() && _tool == _crafted) _laterCrafted.push_back(_crafted);
    }
    std::printf("autoplay: gathering over: %s\n", Summary().c_str());
    PrintInventory();
  }
  std::fflush(stdout);
}

// Picks the target for the current step and, for palms and rocks, resets the count baseline. With
// nothing found _target becomes null, and the step's method answers that by calling Next.
void AutoplayGatherer::Choose(PlayerEventHandler& player) {
  World& world = GetWorld();
  const Vector3 from = player.GetTransform().Position();
  GameObject* target = nullptr;
  switch (_step) {
    case Step::Tree:
      target = Nearest<MineableObject>(world, from, _unreachable,
                                       [](const MineableObject& m) { return Mineable(m, ToolPurpose::CutWood); });
      _countBefore = autoplay::CountCarried("Log");
      break;
    case Step::Rock:
      target = Nearest<MineableObject>(world, from, _unreachable,
                                       [](const MineableObject& m) { return Mineable(m, ToolPurpose::BreakRocks); });
      _countBefore = autoplay::CountCarried("Stone");
      break;
    case Step::Bundle:
      target = Nearest<ManyItemsPickup>(world, from, _unreachable,
                                        [](const ManyItemsPickup& p) { return p.IsActiveAndEnabled(); });
      break;
    case Step::Chest:
      // At least one slot must hold an item, so a chest emptied in an earlier round is passed
      // over.
      target = Nearest<LootObject>(world, from, _unreachable, [](const LootObject& l) {
        return l.IsActiveAndEnabled() && std::any_of(l.ItemHolders().begin(), l.ItemHolders().end(),
                                                     [](const auto& h) { return h && h->HasItem(); });
      });
      break;
    default:
      return;
  }
  _target = target;
  // Infinity makes the first Approach towards the new target count as progress, which restarts the
  // stuck timer.
  _closest = std::numeric_limits<float>::infinity();
  _progressAt = GetWorld().GetClock().Time();
  if (target) {
    const Vector3 at = target->GetTransform().Position();
    std::printf("autoplay: gather step %s: walking to %s at (%.1f, %.1f, %.1f), %.1f m away\n", StepName(_step),
                target->Name().c_str(), at.x, at.y, at.z, FlatDistance(at, from));
  } else {
    std::printf("autoplay: gather step %s: nothing of the kind on the island\n", StepName(_step));
  }
}

Vector3 AutoplayGatherer::TargetPoint() const {
  const GameObject* target = _target.Get();
  // The origin is only a placeholder: the step methods check for a target before they aim or
  // approach.
  if (!target) return Vector3(0);
  if (const auto* interactable = target->GetComponent<InteractableObject>()) return interactable->HitPivotPoint();
  return target->GetTransform().Position();
}

bool AutoplayGatherer::TargetUnderCrosshair(const PlayerEventHandler& player) const {
  const std::shared_ptr<const RaycastData>& ray = player.RaycastData.Get();
  // The middle test matters when the ray hits nothing and the target is gone: two null pointers
  // would otherwise compare equal and count as a hit.
  return ray && _target.Get() && ray->SceneObject() == _target.Get();
}

// One tap crouches and the next stands up, so _crouched has to record which of the two the coming
// tap will do.
void AutoplayGatherer::SendCrouch(bool tap) {
  ScriptedInput script;
  if (tap) script.Tap(0, "Crouch", 0.05);
  InputSystem::Of(GetWorld()).RunScript(std::move(script));
}

// Along the navigation mesh's path while far, then straight at the target; crouches when the
// target lies too low to reach standing.
bool AutoplayGatherer::Approach(PlayerEventHandler& player, float now) {
  const Vector3 feet = player.GetTransform().Position();
  const Vector3 pivot = TargetPoint();
  const float distance = FlatDistance(pivot, feet);
  const Aim atTarget = AimAt(player, pivot);
  // The only way to succeed: the crosshair's ray rests on the target and the turn left is under 10
  // degrees. Callers repeat Approach on each update until then.
  if (TargetUnderCrosshair(player) && std::abs(atTarget.yawError) < 10.f) {
    autoplay::Send(GetWorld(), 0, atTarget);
    return true;
  }
  // No nearer for a while (a cliff, a thicket, a wall in the way): left for the next of its kind.
  if (distance < _closest - PROGRESS) {
    // Small gains do not count. With _closest at 10.0, a distance of 9.6 changes nothing, while
    // 9.4 becomes the new mark and restarts the 12 seconds.
    _closest = distance;
    _progressAt = now;
  } else if (now - _progressAt > STUCK_SECONDS && _target.Get()) {
    std::printf("autoplay: %s is out of reach; the next one\n", _target->Name().c_str());
    // Added before Choose runs, or Nearest could return the same object again.
    _unreachable.push_back(_target);
    _walker.Reset();
    // Choose recounts the logs or stone carried; restoring the old baseline keeps what this step
    // has already mined in its total.
    const int before = _countBefore;
    Choose(player);
    _countBefore = before;
    return false;
  }
  if (distance < CLOSE) {
    // Near: turn to it and edge closer; over something low, crouch once.
    const bool facing = std::abs(atTarget.yawError) < 15.f;
    // Reached when standing at the target has not put it under the crosshair. Returning straight
    // after the tap leaves the crouch as the only input sent in this call.
    if (distance < 0.9f && !_crouched && facing) {
      _crouched = true;
      SendCrouch(true);
      return false;
    }
    // Half speed avoids overshooting, and within 0.7 m it only turns.
    autoplay::Send(GetWorld(), facing && distance > 0.7f ? 0.5f : 0.f, atTarget);
    return false;
  }
  _walker.Steer(GetWorld(), player, pivot, now);
  return false;
}

void AutoplayGatherer::Mine(PlayerEventHandler& player, float now) {
  GameObject* target = _target.Get();
  const auto* mineable = target ? target->GetComponent<MineableObject>() : nullptr;
  const char* item = _step == Step::Tree ? "Log" : "Stone";
  // A reference into _mined, so the summary follows the yield while the work goes on.
  int& mined = _mined[_step == Step::Tree ? 0 : 1];
  if (!mineable) {
    Next(now);
    return;
  }
  // A negative _workStart means still walking. Once it is set Approach is no longer called, and
  // the player stays put and keeps aiming.
  if (_workStart < 0) {
    if (!Approach(player, now)) return;
    _workStart = now;
    std::printf("autoplay: mining %s with Interact\n", target->Name().c_str());
  }
  // Holding Interact puts the best tool for it in hand; every landed swing may add its loot.
  autoplay::Send(GetWorld(), 0, AimAt(player, TargetPoint()), {.interact = !mineable->IsMinedOut()});
  // Recomputed from the step's baseline instead of added up, so it covers all palms cut in this
  // step; the floor of 0 covers items leaving the inventory meanwhile.
  mined = std::max(0, autoplay::CountCarried(item) - _countBefore);
  if (mineable->IsMinedOut() || now - _workStart >= GATHER_MINING_SECONDS) {
    std::printf("autoplay: mined %d %s from %s%s\n", mined, item, target->Name().c_str(),
                mineable->IsMinedOut() ? " (felled)" : "");
    // Loot is rolled per swing: when one palm gave too few logs for a tool, the next palm too.
    if (_step == Step::Tree && autoplay::CountCarried(item) < _logsWanted && ++_extraTrees <= MORE_TREES) {
      // Sends Mine back to its walking part with a new palm. _extraTrees rises only when logs are
      // short, so at most three further palms follow the first. One that outlasted its 8 seconds
      // still fits and may be chosen again.
      _workStart = -1;
      _walker.Reset();
      _crouched = false;
      autoplay::Release(GetWorld());
      // Example: 1 log carried at the start and 2 cut make 3. Without the restore the baseline
      // would become 3, and 2 more logs would report 2 mined instead of 4.
      const int before = _countBefore;
      Choose(player);
      _countBefore = before;
      return;
    }
    Next(now);
  }
}

void AutoplayGatherer::PickUp(PlayerEventHandler& player, float now) {
  GameObject* target = _target.Get();
  // Phase 0 walks up and presses Interact once; phase 1 releases it and waits up to a second for
  // the bundle to vanish.
  if (_phase == 0) {
    if (!target) {
      Next(now);
      return;
    }
    if (!Approach(player, now)) return;
    // Taken just before the press, so fibre gained earlier is not credited to the bundle.
    _countBefore = autoplay::CountCarried("PlantFiber");
    _phase = 1;
    _workStart = now;
    autoplay::Send(GetWorld(), 0, AimAt(player, TargetPoint()), {.interact = true});
    return;
  }
  autoplay::Release(GetWorld());
  // The bundle goes at once when taken.
  if (!target || now - _workStart > 1.f) {
    _picked = std::max(0, autoplay::CountCarried("PlantFiber") - _countBefore);
    std::printf("autoplay: picked up the bundle: %d PlantFiber\n", _picked);
    Next(now);
  }
}

void AutoplayGatherer::Loot(PlayerEventHandler& player, float now) {
  GameObject* target = _target.Get();
  LootUIController* window = GetWorld().FindObjectOfType<LootUIController>(true);
  // Checked in every phase, so a chest that disappears midway ends the step.
  if (!target || !window) {
    if (!window) std::printf("autoplay: no loot window in the scene\n");
    Next(now);
    return;
  }
  switch (_phase) {
    case 0:
      if (!Approach(player, now)) return;
      autoplay::Send(GetWorld(), 0, AimAt(player, TargetPoint()), {.interact = true});
      _phase = 1;
      _workStart = now;
      return;
    case 1:
      autoplay::Release(GetWorld());
      // The window may open some updates after the press, so it gets 2 seconds before the chest is
      // given up.
      if (!window->IsOpen()) {
        if (now - _workStart > 2.f) {
          std::printf("autoplay: the chest did not open\n");
          Next(now);
        }
        return;
      }
      std::printf("autoplay: opened %s\n", target->Name().c_str());
      _looted = window->TakeAll();
      std::printf("autoplay: took all: %d item%s\n", _looted, _looted == 1 ? "" : "s");
      _phase = 2;
      _workStart = now;
      return;
    default:
      // Repeated on each update until the inventory reports closed, so that crafting does not
      // start over an open window; a missing controller or 3 seconds also ends the wait.
      autoplay::CloseInventory();
      if (const InventoryController* inventory = InventoryController::Instance();
          !inventory || inventory->IsClosed() || now - _workStart > 3.f)
        Next(now);
  }
}

// On the crafting screen: picks the best tool whose inputs are carried and whose blueprint can
// be had, learns it when not yet learned (else another blueprint the points allow), crafts it.
void AutoplayGatherer::Craft(PlayerEventHandler& player, float now) {
  (void)player;
  // Phase 0 chooses and starts a craft, phase 1 waits for the tool, and phase 2 waits for Rope and
  // then returns to phase 0. A run thus goes 0, 1 or, with Rope needed, 0, 2, 0, 1.
  CraftingUIController* screen = CraftingUIController::I();
  if (!screen) {
    std::printf("autoplay: no crafting screen in the scene\n");
    Next(now);
    return;
  }
  // Returns false when no slot shows the item, and the callers then skip Learn or Craft.
  const auto select = [&](const std::string& name) {
    for (BlueprintSlot* slot : screen->Slots())
      if (slot->Item() && slot->Item()->Name() == name) {
        screen->Select(slot);
        return true;
      }
    return false;
  };
  // True also for blueprints already learned, which need no points. An item with Unlock Level 2
  // and Learn Points 5 passes at level 3 with 5 points, or with none once learned.
  const auto learnable = [](const ItemData& item) {
    return RpgData::PlayerLevel().Get() >= IntProperty(item, "Unlock Level") &&
           (RpgData::IsLearned(item.Name()) || RpgData::LearnPoints().Get() >= IntProperty(item, "Learn Points"));
  };
  if (_phase == 0 && !_craft) {
    std::printf("autoplay: no tool wanted this round\n");
    Next(now);
    return;
  }
  if (_phase == 2) {
    // Rope on the way to a tool: once it is made (or the bar is long over) the tool is tried again.
    if (autoplay::CountCarried("Rope") > _countBefore || now - _workStart > CRAFT_WAIT) {
      std::printf("autoplay: %s Rope\n", autoplay::CountCarried("Rope") > _countBefore ? "crafted" : "could not craft");
      // Phase 0 runs again whether or not the Rope was made; _ropeTried stops a second attempt, so
      // the two phases cannot loop.
      _phase = 0;
    }
    return;
  }
  if (_phase == 0) {
    screen->Open();
    _tool.clear();
    // Cleared before the attempt so that a failed craft does not report the previous tool.
    _crafted.clear();
    // The order of TOOLS is the preference: the first one that can be had and paid for wins.
    for (const char* name : TOOLS)
      if (const ItemData* item = FindItem(name); item && learnable(*item) && CarriesInputsFor(*item)) {
        _tool = name;
        break;
      }
    if (_tool.empty() && !_ropeTried) {
      _ropeTried = true;
      const ItemData* rope = FindItem("Rope");
      if (rope && learnable(*rope) && CarriesInputsFor(*rope)) {
        if (!RpgData::IsLearned("Rope") && select("Rope")) screen->Learn();
        // The baseline has to precede Craft, since phase 2 recognises success by a higher count.
        _countBefore = autoplay::CountCarried("Rope");
        if (select("Rope")) screen->Craft();
        std::printf("autoplay: crafting Rope from PlantFiber first\n");
        _phase = 2;
        _workStart = now;
        return;
      }
    }
    if (_tool.empty()) {
      std::printf("autoplay: carries the inputs of no tool it may craft\n");
      screen->Close();
      autoplay::CloseInventory();
      Next(now);
      return;
    }
    // Learn: the tool's blueprint, or when that is known already, another the points allow.
    std::string toLearn = RpgData::IsLearned(_tool) ? std::string() : _tool;
    if (toLearn.empty())
      for (const ItemData* item : screen->CraftableItems())
        if (item && !RpgData::IsLearned(item->Name()) && learnable(*item)) {
          toLearn = item->Name();
          break;
        }
    if (!toLearn.empty() && select(toLearn)) {
      screen->Learn();
      // Asked again after Learn, so the summary names a blueprint only when learning it took
      // effect.
      if (RpgData::IsLearned(toLearn)) {
        _learned = toLearn;
        std::printf("autoplay: learned the %s blueprint\n", toLearn.c_str());
      }
    }
    // The same tool may already be carried: with one in the bag, success means a count of 2.
    _countBefore = autoplay::CountCarried(_tool);
    if (select(_tool)) screen->Craft();
    std::printf("autoplay: crafting %s\n", _tool.c_str());
    _phase = 1;
    _workStart = now;
    return;
  }
  // Waits for the progress bar; if the count has not risen after 2.5 seconds, the craft is
  // reported as failed and the round still ends normally.
  if (autoplay::CountCarried(_tool) > _countBefore || now - _workStart > CRAFT_WAIT) {
    if (autoplay::CountCarried(_tool) > _countBefore) {
      _crafted = _tool;
      std::printf("autoplay: crafted %s\n", _tool.c_str());
    } else {
      std::printf("autoplay: crafting %s came to nothing\n", _tool.c_str());
    }
    screen->Close();
    autoplay::CloseInventory();
    Next(now);
  }
}

void AutoplayGatherer::PrintInventory() const {
  const auto* inventory = LocateService<IPlayerInventory>(true);
  if (!inventory) return;
  std::string line = "autoplay: inventory:";
  // Covers the pocket and the bag only, skipping empty slots; three logs appear as "Log x3".
  for (ItemContainer* container : {inventory->PocketContainer(), inventory->BagContainer()}) {
    if (!container) continue;
    for (const auto& holder : container->ItemHolders())
      if (holder && holder->CurrentItem())
        line += " " + holder->CurrentItem()->Name() + " x" + std::to_string(holder->CurrentItem()->CurrentInStack());
  }
  std::printf("%s\n", line.c_str());
}

}  // namespace drovanel
