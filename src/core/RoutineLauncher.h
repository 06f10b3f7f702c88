#pragma once
#include <chrono>
#include <cstdint>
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
  // Answers that another thread owes the frame loop (a local service's reply): the requester
  // expects one, the thread hands it over with AnswerFromOtherThread, and a requester that will
  // never get it forgets it. A headless run waits for the expected ones before its next frame
  // (WaitForExpected), so what it does in a number of frames doesn't hang on the machine's threads.
  static void ExpectFromOtherThread();
  static void AnswerFromOtherThread(std::function<void()> action);
  static void ForgetExpected(int32_t count);
  // True once nothing is expected, false when `limit` passed first.
  static bool WaitForExpected(std::chrono::milliseconds limit);
  // How long a frame waits for what is owed before it runs anyway.
  static constexpr std::chrono::seconds ANSWER_WAIT{2};
  // Routines waiting in the queue (tests).
  static size_t QueuedCount();
  static void ClearQueueForTests();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace drovanel
