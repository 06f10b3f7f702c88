#pragma once
#include <memory>
#include <string>

#include "main/AutoplayStage.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AutoplayBuilder;
class AutoplayCook;
class AutoplayGatherer;
class AutoplaySleeper;
class ItemHolder;

// The survival loop, once the scripted chapters are over: every second it looks at the player's
// needs and decides what to do, as a player would, and prints the decision ("autoplay: decide:
// drink WaterBottle, thirst 48"). Thirsty, it drinks a bottle (or boils an empty one at the fire
// first); hungry, it eats cooked food (or cooks raw meat at the fire first, or eats it raw when
// starving); without a tool it gathers and crafts one; short of wood or stone it gathers; without
// a shelter it builds one from what it carries. The night is the sleeping chapter's: the loop
// only notes it. Eating and drinking go through the "Pocket Tool" slot and its button, as a
// player drags food there and presses the key; cooking, gathering and building send the chapters
// that already know how back to work. With nothing to do it holds nobody up (it counts as done,
// so the walk goes on).
class AutoplayLoop : public AutoplayStage {
 public:
  static constexpr float DECIDE_SECONDS = 1.f;
  // Below these it drinks or eats; below STARVING it eats raw meat rather than nothing.
  static constexpr float THIRSTY = 60.f;
  static constexpr float HUNGRY = 60.f;
  static constexpr float STARVING = 20.f;
  // Short of these it gathers (fuel for the fire, stone for a tool).
  static constexpr int LOGS_WANTED = 3;
  static constexpr int STONE_WANTED = 3;
  // Least seconds between two rounds of gathering, building or a visit to the fire that came to
  // nothing, so that a need it cannot meet does not take the whole day.
  static constexpr float RETRY_SECONDS = 120.f;
  // Seconds the pocket-tool button has to take effect.
  static constexpr float CONSUME_SECONDS = 0.5f;

  enum class Task { Idle, Consume, Chapter };

  bool Done() const override { return _task == Task::Idle; }
  std::string Title() const override { return "loop"; }
  // "decided 14 times: drank 3, ate 4, cooked at the fire 2 times, gathered 1 time, crafted 1 tool,
  // built 0 shelters, slept 2 nights; died 0 times; the lowest thirst 41, the lowest hunger 38".
  std::string Summary() const override;
  int Decisions() const { return _decisions; }

 protected:
  void Update() override;

 private:
  void Decide(PlayerEventHandler& player, float now);
  // Prints the decision and counts it.
  void Say(const std::string& decision);
  // Eats or drinks one of `item`: into the pocket-tool slot (what was there goes where the item
  // lay), then the slot's button.
  bool StartConsume(const std::string& item, float now);
  void Consume(PlayerEventHandler& player, float now);
  void FinishConsume();
  // The chapter goes back to work; the loop waits until it is done.
  void StartChapter(AutoplayStage& chapter, const std::string& what, float now);
  void WatchChapter();
  // What the player has anywhere: pocket, bag, hand and the tool slots.
  static int Has(PlayerEventHandler& player, const std::string& item);

  Task _task = Task::Idle;
  float _nextDecision = 0;
  float _taskStart = 0;
  // The item being eaten or drunk, where it lay and what the slot held before.
  std::string _eating;
  std::shared_ptr<ItemHolder> _from;
  std::shared_ptr<ItemHolder> _slot;
  int _countBefore = 0;
  float _vitalBefore = 0;
  bool _pressed = false;
  bool _thirst = false;
  // The chapter sent back to work and what for.
  Ref<AutoplayStage> _chapter;
  std::string _chapterWhat;
  int _craftedBefore = 0;
  float _nextCook = 0, _nextGather = 0, _nextBuild = 0;
  float _lastNothing = -1000;
  bool _sawSleep = false;

  int _decisions = 0;
  int _drank = 0, _ate = 0, _cooked = 0, _gathered = 0, _crafted = 0, _built = 0, _nights = 0;
  float _lowestThirst = 100, _lowestHunger = 100;
};

}  // namespace drovanel
