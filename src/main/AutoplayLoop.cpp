/*
 * Chooses what the autoplay's player does next and follows that choice to its end. Update is a
 * small state machine over _task: from Idle, Decide starts either Consume (an item swapped into
 * the pocket-tool slot, its button tapped, the result counted) or Chapter (another stage sent back
 * to work and watched until done). Both end by setting _task to Idle, which is also what Done
 * reports. Decide runs only while Idle, so the swap state in _from and _slot is never in use
 * together with _chapter. The clock times _nextCook, _nextGather and _nextBuild hold back repeats.
 */
#include "main/AutoplayLoop.h"

#include <algorithm>
#include <cstdio>

#include "core/ContainerNames.h"
#include "core/IInventoryScreens.h"
#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "entities/PlayerEventHandler.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "main/AutoplayBuild.h"
#include "main/AutoplayCook.h"
#include "main/AutoplayGather.h"
#include "main/AutoplaySleep.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "world/stations/BurnableItemInteractable.h"

namespace drovanel {

namespace {
// Best first.
constexpr const char* DRINKS[] = {"WaterBottle", "BerryTea"};
// Tried in this order. Raw meat is not in the list: Decide first tries to cook it and takes it
// uncooked only below STARVING.
constexpr const char* FOODS[] = {"CookedMeat", "CarrotStew", "Jerky", "Carrot", "Berry"};
// A tool for palms and rocks: any of these.
constexpr const char* TOOLS[] = {"StoneHatchet", "Pickaxe", "IronHatchet", "IronPickaxe"};
// What a shelter takes (besides the sleeping bag).
constexpr autoplay::ItemAmount SHELTER[] = {{"Stone", 6}, {"Log", 14}, {"Rope", 1}, {"PlantFiber", 4}};
// Raw meat put on the fire at once.
constexpr int MEAT_PER_VISIT = 3;
constexpr int BOTTLES_PER_VISIT = 2;

ItemHolder* PocketToolSlot() {
  const auto* character = LocateService<ICharacterEquipment>(true);
  ItemContainer* container = character ? character->GetContainerByName(ContainerNames::POCKET_TOOL) : nullptr;
  return container && !container->ItemHolders().empty() ? container->ItemHolders().front().get() : nullptr;
}

// Shares ownership, where PocketToolSlot gives a bare pointer for counting: StartConsume keeps the
// holder over several updates, so it must stay alive that long. Null without the equipment
// service, the container or a holder in it.
std::shared_ptr<ItemHolder> PocketToolHolder() {
  const auto* character = LocateService<ICharacterEquipment>(true);
  ItemContainer* container = character ? character->GetContainerByName(ContainerNames::POCKET_TOOL) : nullptr;
  return container && !container->ItemHolders().empty() ? container->ItemHolders().front() : nullptr;
}

// A null holder, an empty one and one with a different item all give 0, so callers need not check
// first.
int Count(const ItemHolder* holder, const std::string& item) {
  const std::shared_ptr<SavableItem> in = holder ? holder->CurrentItem() : nullptr;
  return in && in->Name() == item ? in->CurrentInStack() : 0;
}

template <class T>
T* Chapter(World& world) {
  return world.FindObjectOfType<T>();
}
}  // namespace

// Wider than CountCarried, which Decide uses for things that must be taken out of the pocket or
// bag: a hatchet in the hand or in a tool slot counts here too, so no round is spent on crafting
// another.
int AutoplayLoop::Has(PlayerEventHandler& player, const std::string& item) {
  int count = autoplay::CountCarried(item) + Count(PocketToolSlot(), item);
  const std::shared_ptr<SavableItem>& inHand = player.EquippedItem.Get();
  // What is in the hand counts as at least one, even if its stack reads 0.
  if (inHand && inHand->Name() == item) count += std::max(1, inHand->CurrentInStack());
  const auto* character = LocateService<ICharacterEquipment>(true);
  if (ItemContainer* second = character ? character->GetContainerByName(ContainerNames::SECOND_TOOL) : nullptr)
    for (const auto& holder : second->ItemHolders()) count += Count(holder.get(), item);
  return count;
}

std::string AutoplayLoop::Summary() const {
  char text[320];
  std::snprintf(text, sizeof text,
                "decided %d time%s: drank %d, ate %d, cooked at the fire %d time%s, gathered %d time%s, crafted %d "
                "tool%s, built %d shelter%s, slept %d night%s; the lowest thirst %.0f, the lowest hunger %.0f",
                _decisions, _decisions == 1 ? "" : "s", _drank, _ate, _cooked, _cooked == 1 ? "" : "s", _gathered,
                _gathered == 1 ? "" : "s", _crafted, _crafted == 1 ? "" : "s", _built, _built == 1 ? "" : "s", _nights,
                _nights == 1 ? "" : "s", _lowestThirst, _lowestHunger);
  return text;
}

void AutoplayLoop::Say(const std::string& decision) {
  ++_decisions;
  std::printf("autoplay: decide: %s\n", decision.c_str());
  // Flushed at once, so the line is not left in the buffer if the program stops abruptly.
  std::fflush(stdout);
}

void AutoplayLoop::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player) return;
  const float now = world.GetClock().Time();
  const bool alive = player->Health.Current() > 0;
  // Only a living player's readings enter the lowest values of the summary.
  if (alive) {
    _lowestThirst = std::min(_lowestThirst, player->Thirst.Get());
    _lowestHunger = std::min(_lowestHunger, player->Hunger.Get());
  }

  // The night belongs to the sleeping chapter; the loop notes when it takes over and the nights.
  if (const AutoplaySleeper* sleeper = Chapter<AutoplaySleeper>(world)) {
    // _sawSleep holds the state of the previous update, so the line is printed once when sleep
    // begins and not on every update of the night. It goes through Say and so counts as a
    // decision.
    if (sleeper->Sleeping() && !_sawSleep) {
      const ITimeOfDay* clock = LocateService<ITimeOfDay>();
      Say("sleep, night has fallen" + (clock ? " at " + std::to_string(clock->CurrentHour()) + ":00" : std::string()) +
          "; to the nearest sleeping bag");
    }
    _sawSleep = sleeper->Sleeping();
    _nights = sleeper->NightsSlept();
  }
  // Comes before the checks for death and for the turn, so a chapter that ends during either is
  // still counted and the loop returns to Idle.
  if (_task == Task::Chapter) WatchChapter();
  if (!alive) {
    // Dead, the game-over screen is the respawner's; what was carried is gone.
    if (_task == Task::Consume) FinishConsume();
    return;
  }
  if (!MyTurn()) return;
  if (_task == Task::Consume) {
    Consume(*player, now);
    return;
  }
  if (_task != Task::Idle || now < _nextDecision) return;
  // Set before deciding, so a decision that starts nothing also waits its second.
  _nextDecision = now + DECIDE_SECONDS;
  Decide(*player, now);
}

// Takes the first need it can act on and starts at most one task: thirst, hunger, a tool, wood and
// stone, then the shelter. A need without means falls through to the next, so a thirsty player
// with no bottle may still go gathering; the "nothing" lines at the end are reached only when no
// task was started.
void AutoplayLoop::Decide(PlayerEventHandler& player, float now) {
  World& world = GetWorld();
  const float thirst = player.Thirst.Get(), hunger = player.Hunger.Get();
  char vitals[64];
  std::snprintf(vitals, sizeof vitals, "thirst %.0f, hunger %.0f", thirst, hunger);
  const bool fire = world.FindObjectOfType<BurnableItemInteractable>() != nullptr;
  AutoplayCook* cook = Chapter<AutoplayCook>(world);
  AutoplayGatherer* gatherer = Chapter<AutoplayGatherer>(world);
  AutoplayBuilder* builder = Chapter<AutoplayBuilder>(world);
  // _lastNothing starts at -1000, so the first such line is printed at once even when the clock is
  // near 0.
  const auto nothing = [&](const std::string& what) {
    // Said once a minute, not every second.
    if (now - _lastNothing < 60.f) return;
    _lastNothing = now;
    Say(what + " (" + vitals + ")");
  };
  const bool burns = Has(player, "Log") > 0 || Has(player, "Plank") > 0 || Has(player, "Coal") > 0;

  if (thirst < THIRSTY) {
    for (const char* drink : DRINKS)
      if (autoplay::CountCarried(drink) > 0 && StartConsume(drink, now)) {
        _thirst = true;
        _vitalBefore = thirst;
        return Say(std::string("drink ") + drink + ", " + vitals);
      }
    if (cook && fire && now >= _nextCook && autoplay::CountCarried("EmptyBottle") > 0) {
      cook->Again("EmptyBottle", "WaterBottle", BOTTLES_PER_VISIT);
      return StartChapter(*cook, "boil sea water in an empty bottle at the fire, " + std::string(vitals), now);
    }
  }
  if (hunger < HUNGRY) {
    for (const char* food : FOODS)
      if (autoplay::CountCarried(food) > 0 && StartConsume(food, now)) {
        _thirst = false;
        _vitalBefore = hunger;
        return Say(std::string("eat ") + food + ", " + vitals);
      }
    if (cook && fire && now >= _nextCook && autoplay::CountCarried(AutoplayCook::RAW) > 0) {
      cook->Again(AutoplayCook::RAW, AutoplayCook::COOKED, MEAT_PER_VISIT);
      return StartChapter(*cook, "cook raw meat at the fire, " + std::string(vitals), now);
    }
    // Reached only when the fire could not be used, because none was found or _nextCook has not
    // come yet. Hunger 35 then goes on without food; hunger 15 is below STARVING and takes the raw
    // meat.
    if (hunger < STARVING && autoplay::CountCarried(AutoplayCook::RAW) > 0 && StartConsume(AutoplayCook::RAW, now)) {
      _thirst = false;
      _vitalBefore = hunger;
      return Say(std::string("eat RawMeat uncooked, starving: ") + vitals);
    }
  }
  const bool tool = std::any_of(std::begin(TOOLS), std::end(TOOLS), [&](const char* t) { return Has(player, t) > 0; });
  if (gatherer && now >= _nextGather && !tool) {
    gatherer->Again(LOGS_WANTED + 2, true);
    return StartChapter(*gatherer, "gather and craft a tool, none is carried", now);
  }
  if (gatherer && now >= _nextGather &&
      (autoplay::CountCarried("Log") < LOGS_WANTED || !burns || autoplay::CountCarried("Stone") < STONE_WANTED)) {
    // Asks for 5 logs, two above the 3 below which a round starts, so using up one or two does not
    // call for the next round straight away.
    gatherer->Again(LOGS_WANTED + 2, false);
    return StartChapter(*gatherer,
                        "gather wood and stone, carrying " + std::to_string(autoplay::CountCarried("Log")) + " Log, " +
                            std::to_string(autoplay::CountCarried("Stone")) + " Stone",
                        now);
  }
  // Waits for the builder's own work to be over, so Again does not interrupt a build in progress.
  if (builder && builder->Done() && now >= _nextBuild && !AutoplayBuilder::ShelterStands(world)) {
    const bool materials = std::all_of(std::begin(SHELTER), std::end(SHELTER), [](const autoplay::ItemAmount& m) {
      return autoplay::CountCarried(m.name) >= m.amount;
    });
    if (materials && autoplay::CountCarried("SleepingBag") > 0) {
      builder->Again();
      return StartChapter(*builder, "build a shelter with a doorway and the sleeping bag, none stands", now);
    }
    // SHELTER[1] is the Log entry, so reordering that table changes what is asked for here (now 14
    // logs). Pushing _nextBuild on keeps the shelter from being considered again for
    // RETRY_SECONDS.
    if (gatherer && now >= _nextGather) {
      gatherer->Again(SHELTER[1].amount, false);
      _nextBuild = now + RETRY_SECONDS;
      return StartChapter(*gatherer, "gather wood and stone for a shelter, none stands", now);
    }
  }
  if (thirst < THIRSTY) return nothing("nothing to drink and no bottle to fill");
  if (hunger < HUNGRY) return nothing("nothing to eat and no raw meat to cook");
}

// False, with nothing moved, when the item is not carried or there is no slot; Decide then tries
// the next food or drink. On success the caller must still set _thirst and _vitalBefore, which
// Consume reads to pick the counter and to print the change.
bool AutoplayLoop::StartConsume(const std::string& item, float now) {
  std::shared_ptr<ItemHolder> from = autoplay::FindCarried(item);
  std::shared_ptr<ItemHolder> slot = PocketToolHolder();
  if (!from || !slot) return false;
  // As a drag from the pocket onto the slot: the two change places.
  std::shared_ptr<SavableItem> moved = from->CurrentItem();
  // Both items are read before either holder is written; otherwise the first SetItem would replace
  // the item the second one needs.
  std::shared_ptr<SavableItem> there = slot->CurrentItem();
  from->SetItem(there);
  slot->SetItem(moved);
  _eating = item;
  _from = from;
  _slot = slot;
  // Counted after the swap, so it is the size of the stack now in the slot. With 5 Berry moved
  // there, a reading of 4 after the tap means one was eaten.
  _countBefore = Count(slot.get(), item);
  _pressed = false;
  _task = Task::Consume;
  _taskStart = now;
  autoplay::Release(GetWorld());
  return true;
}

// Called on each update while the task lasts: the first call taps the button, later ones wait. The
// wait runs from _taskStart, the moment of the swap, not from the tap.
void AutoplayLoop::Consume(PlayerEventHandler& player, float now) {
  if (!_pressed) {
    // The slot's key, tapped: it acts when let go.
    ScriptedInput script;
    script.Tap(0, "Pocket Tool", autoplay::TAP_SECONDS);
    InputSystem::Of(GetWorld()).RunScript(std::move(script));
    _pressed = true;
    return;
  }
  if (now - _taskStart < CONSUME_SECONDS) return;
  const bool consumed = Count(_slot.get(), _eating) < _countBefore;
  const float after = _thirst ? player.Thirst.Get() : player.Hunger.Get();
  if (consumed) {
    ++(_thirst ? _drank : _ate);
    std::printf("autoplay: %s %s: %s %.0f -> %.0f\n", _thirst ? "drank" : "ate", _eating.c_str(),
                _thirst ? "thirst" : "hunger", _vitalBefore, after);
  } else {
    std::printf("autoplay: the %s was not taken from the pocket-tool slot\n", _eating.c_str());
  }
  std::fflush(stdout);
  FinishConsume();
}

void AutoplayLoop::FinishConsume() {
  // What is left goes back where it lay, and the slot gets its own item again (a drag back).
  if (_slot && _from) {
    std::shared_ptr<SavableItem> left = _slot->CurrentItem();
    std::shared_ptr<SavableItem> before = _from->CurrentItem();
    // A stack used down to 0 is treated as no item, so an empty stack is not put back.
    if (left && left->CurrentInStack() <= 0) left = nullptr;
    if (!before || left) {
      _from->SetItem(left);
      _slot->SetItem(before);
    }
  }
  _slot.reset();
  _from.reset();
  _eating.clear();
  _task = Task::Idle;
  autoplay::Release(GetWorld());
}

// Callers call Again on the chapter first: WatchChapter takes a chapter whose Done is true as
// finished. The tools are counted now, so that WatchChapter can tell what the round added.
void AutoplayLoop::StartChapter(AutoplayStage& chapter, const std::string& what, float now) {
  Say(what);
  _chapter = Ref<AutoplayStage>(&chapter);
  _chapterWhat = chapter.Title();
  _task = Task::Chapter;
  _taskStart = now;
  if (PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>()) {
    _craftedBefore = 0;
    for (const char* tool : TOOLS) _craftedBefore += Has(*player, tool);
  }
  autoplay::Release(GetWorld());
}

// Works from the title saved in _chapterWhat, so the outcome is booked even if the stage itself is
// gone by then. A null chapter counts as finished.
void AutoplayLoop::WatchChapter() {
  AutoplayStage* chapter = _chapter.Get();
  if (chapter && !chapter->Done()) return;
  World& world = GetWorld();
  const float now = world.GetClock().Time();
  if (_chapterWhat == "cook") {
    const AutoplayCook* cook = Chapter<AutoplayCook>(world);
    const bool made = cook && cook->Cooked() > 0;
    if (made) ++_cooked;
    // A visit that made nothing is not tried again at once.
    _nextCook = made ? now : now + RETRY_SECONDS;
  } else if (_chapterWhat == "gather") {
    ++_gathered;
    // Unlike a visit to the fire, gathering pauses after every round, fruitful or not: one that
    // ends at 500 allows the next from 620.
    _nextGather = now + RETRY_SECONDS;
    if (PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>()) {
      int tools = 0;
      for (const char* tool : TOOLS) tools += Has(*player, tool);
      // Only a gain is added: 1 tool before and 2 after adds 1, while a tool lost on the way takes
      // nothing off.
      if (tools > _craftedBefore) _crafted += tools - _craftedBefore;
    }
  } else if (_chapterWhat == "build") {
    // Decide sends the builder only when no shelter stands, so one standing now is taken as this
    // chapter's work.
    if (AutoplayBuilder::ShelterStands(world)) ++_built;
    _nextBuild = now + RETRY_SECONDS;
  }
  std::printf("autoplay: loop: the %s chapter is done: %s\n", _chapterWhat.c_str(),
              chapter ? chapter->Summary().c_str() : "gone");
  std::fflush(stdout);
  _chapter.Reset();
  _task = Task::Idle;
}

}  // namespace drovanel
