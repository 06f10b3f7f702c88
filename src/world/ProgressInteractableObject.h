#pragma once
#include "core/hub/Attempt.h"
#include "core/hub/Value.h"
#include "world/InteractableObject.h"

namespace drovanel {

// A station that works over time (a furnace, an anvil, a workbench): it publishes how far the
// current job is and how long it still takes, and lets the player finish it at once for coins.
// Idle, both values are 0. Subclasses write Progress and TimeToFinish while they work and
// override On_SkipSuccessed to finish the job, calling this one first (it takes the coins).
class ProgressInteractableObject : public InteractableObject {
 public:
  static void Register(ComponentRegistry& registry);

  // Fraction of the current job done, 0 to 1.
  Value<float> Progress{0.f};
  // Seconds left of the current job.
  Value<float> TimeToFinish{0.f};
  // Finish the current job now for this many coins. Refused (and the shop opened on its coins
  // page) when the player has fewer; refused without a word when the amount is negative.
  Attempt<int32_t> Skip;

  // The coins were there and are taken: the player's Coins go down by `amount`.
  virtual void On_SkipSuccessed(int32_t amount);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool On_TrySkip(int32_t amount);

  ListenerId _skipListener = 0;
};

}  // namespace drovanel
