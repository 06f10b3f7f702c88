#pragma once
#include <functional>
#include <memory>

namespace drovanel {

class DelayedTaskThread;

// The network of the game's own services (ads, accounts), timed by the game's clock: a task posted
// with a delay is held on the frame loop for that many of the game's unscaled seconds, then runs on
// the network's own thread. So a headless run that steps its frames faster than the wall clock
// hears the services answer after as many frames as a played game would, and each frame after a
// task fell due waits for the task to have run.
//
// Post is callable from any thread, the network's own included (a task may post the next one).
// Destroying the network drops every task that has not run yet; one that is running is waited for.
class GameTimeNetwork {
 public:
  GameTimeNetwork();
  ~GameTimeNetwork();
  GameTimeNetwork(const GameTimeNetwork&) = delete;
  GameTimeNetwork& operator=(const GameTimeNetwork&) = delete;

  // A negative delay counts as 0; a delay of 0 goes to the network's thread at once.
  void Post(double delaySeconds, std::function<void()> task);

  struct State;

 private:
  std::shared_ptr<State> _state;
  std::unique_ptr<DelayedTaskThread> _thread;
};

}  // namespace drovanel
