#include "services/GameTimeNetwork.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

#include "core/RoutineLauncher.h"
#include "platform/routine/Routine.h"
#include "platform/system/DelayedTaskThread.h"

namespace drovanel {

struct GameTimeNetwork::State {
  std::mutex mutex;
  DelayedTaskThread* thread = nullptr;  // guarded by mutex; null once the network is closed
  // Tasks handed to the thread whose answer the frame loop expects and that have not run yet.
  std::atomic<int32_t> inFlight{0};

  // Hands `task` to the network's thread; the frame loop expects it to have run before its next frame.
  static void Send(const std::shared_ptr<State>& state, std::function<void()> task) {
    std::lock_guard lock(state->mutex);
    if (!state->thread) return;
    state->inFlight.fetch_add(1);
    RoutineLauncher::ExpectFromOtherThread();
    state->thread->Post(0, [state, task = std::move(task)] {
      task();
      // After the task: the frame that waits for it sees what it did.
      state->inFlight.fetch_sub(1);
      RoutineLauncher::AnswerFromOtherThread([] {});
    });
  }
};

namespace {

using State = GameTimeNetwork::State;

Routine C_SendAfter(std::weak_ptr<State> weak, float seconds, std::function<void()> task) {
  co_await WaitRealtime(seconds);
  if (std::shared_ptr<State> state = weak.lock()) State::Send(state, std::move(task));
}

}  // namespace

GameTimeNetwork::GameTimeNetwork() : _state(std::make_shared<State>()), _thread(std::make_unique<DelayedTaskThread>()) {
  _state->thread = _thread.get();
}

GameTimeNetwork::~GameTimeNetwork() {
  {
    std::lock_guard lock(_state->mutex);
    _state->thread = nullptr;
  }
  // A task that is running is waited for; those not yet run are dropped, and the frame loop
  // stops expecting them.
  _thread.reset();
  const int32_t dropped = _state->inFlight.exchange(0);
  if (dropped > 0) RoutineLauncher::ForgetExpected(dropped);
}

void GameTimeNetwork::Post(double delaySeconds, std::function<void()> task) {
  if (!task) return;
  if (!std::isfinite(delaySeconds) || delaySeconds <= 0) {
    State::Send(_state, std::move(task));
    return;
  }
  // The wait is a routine of the frame loop, started there whichever thread posts.
  RoutineLauncher::EnqueueToMainThread(
      [weak = std::weak_ptr<State>(_state), seconds = static_cast<float>(delaySeconds), task = std::move(task)] {
        RoutineLauncher::Start(C_SendAfter(weak, seconds, task));
      });
}

}  // namespace drovanel
