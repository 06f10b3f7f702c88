#pragma once
#include <string>

#include "main/AutoplayStage.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class SleepingBag;

// The autoplay's night: it waits for the dark (the island's clock says Night), walks to the
// nearest sleeping bag, looks at it and presses Interact, then lets the night pass asleep. It
// plays through the named input ("Vertical", "Mouse X", "Mouse Y", "Interact") as a player would
// and counts the nights slept and where the player would respawn now. While it waits for the
// night it holds nobody up (it counts as done, so the walk goes on); at nightfall it takes over
// until the player is up again, and then waits for the next night. It gives up when no night
// comes within WAIT_LIMIT seconds, or when it cannot reach or use a bag within WALK_LIMIT.
class AutoplaySleeper : public AutoplayStage {
 public:
  enum class Stage { Waiting, Walking, Asleep, Done };
  static constexpr float WAIT_LIMIT = 1000.f;
  static constexpr float WALK_LIMIT = 120.f;

  Stage CurrentStage() const { return _stage; }
  bool Done() const override { return _stage == Stage::Done || _stage == Stage::Waiting; }
  // Whether it gave up for good.
  bool Finished() const { return _stage == Stage::Done; }
  // Whether it is on its way to the bag or asleep in it.
  bool Sleeping() const { return _stage == Stage::Walking || _stage == Stage::Asleep; }
  std::string Title() const override { return "sleep"; }
  int NightsSlept() const { return _nights; }
  // "slept 1 night in the bag at (-10.0, -78.0), waking at 8:00; the respawn point is now
  // (-10.0, -76.8)", or why it did not sleep.
  std::string Summary() const override;

 protected:
  void Update() override;

 private:
  void Finish(const std::string& why);

  Stage _stage = Stage::Waiting;
  autoplay::PathWalker _walker;
  float _waitStart = -1;
  bool _dayAwaited = false;
  float _walkStart = 0;
  int _nights = 0;
  int _wokeAtHour = -1;
  Ref<SleepingBag> _bag;
  Vector3 _bagPosition{0};
  Vector3 _respawnPoint{0};
  std::string _why;
};

}  // namespace drovanel
