#pragma once
#include <functional>
#include <string_view>

#include "core/SceneSingleton.h"
#include "platform/routine/Routine.h"

namespace drovanel {

// Runs timed routines for code that has no scene object of its own; lives across scenes.
// Other threads hand work to the frame loop through EnqueueToMainThread.
class RoutineLauncher : public SceneSingleton<RoutineLauncher> {
 public:
  static constexpr std::string_view TYPE_NAME = "RoutineLauncher";

  static RoutineHandle Start(Routine routine);
  static void Stop(RoutineHandle handle);
  static void StopAll();
  // Callable from any thread: the routine is started during the next frame, in arrival order.
  static void EnqueueToMainThread(Routine routine);
  static void EnqueueToMainThread(std::function<void()> action);
  // Routines waiting in the queue (tests).
  static size_t QueuedCount();
  static void ClearQueueForTests();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace drovanel
