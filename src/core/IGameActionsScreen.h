#pragma once

namespace drovanel {

// The in-game actions screen (run, jump, crouch buttons and the like) as the movement code sees
// it. The screen's component implements it; the movement finds it in the running world.
class IGameActionsScreen {
 public:
  virtual ~IGameActionsScreen() = default;
  // The player asked to run and was refused (tired, aiming, crouched, in the air, ...).
  virtual void ProceedCantStartRun() = 0;
};

}  // namespace drovanel
