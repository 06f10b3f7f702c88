#pragma once
#include <string>

#include "platform/scene/Ref.h"
#include "main/AutoplayStage.h"

namespace drovanel {

class BurnableItemInteractable;

// The autoplay's cooking, after the fight: it walks to the nearest burning station and presses
// Interact at it, which opens the station's window; it fuels it from what it carries (the
// island's campfire already holds a few logs) and puts in raw meat, waits for the meat to cook,
// then takes the cooked meat and closes the window. Walking, aiming and Interact go through the
// named input; the items go in and out through the window's own functions, as drags would.
class AutoplayCook : public AutoplayStage {
 public:
  enum class Stage { Waiting, Walk, Fill, Cook, Done };
  static constexpr const char* RAW = "RawMeat";
  static constexpr const char* COOKED = "CookedMeat";
  static constexpr int MEAT = 2;

  Stage CurrentStage() const { return _stage; }
  // Once more, for the survival loop: walks to the nearest burning station and puts up to
  // `amount` of `input` on it (raw meat, an empty bottle of sea water), waits and takes `output`.
  void Again(const std::string& input, const std::string& output, int amount);
  // Times it went to the fire after the first, and what those visits made.
  int Visits() const { return _visits; }
  int MadeLater() const { return _madeLater; }
  bool Done() const override { return _stage == Stage::Done; }
  std::string Title() const override { return "cook"; }
  // Cooked meat the chapter took from the fire.
  int Cooked() const { return _cooked; }
  // "cooked 2 raw meat at Campfire into 2 cooked meat" (or why it did not).
  std::string Summary() const override;

 protected:
  void Update() override;

 private:
  void Next(Stage stage, float now);

  Stage _stage = Stage::Waiting;
  float _stageStart = 0;
  Ref<BurnableItemInteractable> _station;
  autoplay::PathWalker _walker;
  std::string _stationName;
  std::string _problem;
  int _cooked = 0;
  int _put = 0;
  // What this visit cooks.
  std::string _input = RAW;
  std::string _output = COOKED;
  int _amount = MEAT;
  // The first visit's summary, kept when the loop sends it again.
  std::string _first;
  int _visits = 0;
  int _madeLater = 0;
};

}  // namespace drovanel
