#include "core/RoutineLauncher.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "core/Services.h"
#include "core/CoreUtils.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT_TYPE(RoutineLauncher);

namespace {
// The queue outlives every world, and the process's exit too: a service's worker thread may still
// post to it while the statics are torn down, so it is never destroyed. One lock guards it.
std::mutex& QueueLock() {
  static auto* m = new std::mutex;  // NOLINT(cppcoreguidelines-owning-memory): never freed, on purpose
  return *m;
}
std::deque<Routine>& ExecutionQueue() {
  static auto* q = new std::deque<Routine>;  // NOLINT(cppcoreguidelines-owning-memory): never freed
  return *q;
}
std::condition_variable& AnswersChanged() {
  static auto* c = new std::condition_variable;  // NOLINT(cppcoreguidelines-owning-memory): never freed
  return *c;
}
int32_t g_expected = 0;  // guarded by QueueLock()
Routine RunAction(std::function<void()> action) {
  action();
  co_return;
}
}  // namespace

RoutineHandle RoutineLauncher::Start(Routine routine) {
  RoutineLauncher* launcher = Instance();
  if (!launcher) return {};
  return launcher->StartRoutine(std::move(routine));
}

void RoutineLauncher::Stop(RoutineHandle handle) {
  if (RoutineLauncher* launcher = ExistingInstance()) launcher->StopRoutine(handle);
}

void RoutineLauncher::StopAll() {
  if (RoutineLauncher* launcher = ExistingInstance()) launcher->StopAllRoutines();
}

void RoutineLauncher::EnqueueToMainThread(Routine routine) {
  std::lock_guard lock(QueueLock());
  ExecutionQueue().push_back(std::move(routine));
}

void RoutineLauncher::EnqueueToMainThread(std::function<void()> action) {
  EnqueueToMainThread(RunAction(std::move(action)));
}

void RoutineLauncher::ExpectFromOtherThread() {
  std::lock_guard lock(QueueLock());
  ++g_expected;
}

void RoutineLauncher::AnswerFromOtherThread(std::function<void()> action) {
  {
    std::lock_guard lock(QueueLock());
    ExecutionQueue().push_back(RunAction(std::move(action)));
    if (g_expected > 0) --g_expected;
  }
  AnswersChanged().notify_all();
}

void RoutineLauncher::ForgetExpected(int32_t count) {
  {
    std::lock_guard lock(QueueLock());
    g_expected = count >= g_expected ? 0 : g_expected - count;
  }
  AnswersChanged().notify_all();
}

bool RoutineLauncher::WaitForExpected(std::chrono::milliseconds limit) {
  std::unique_lock lock(QueueLock());
  return AnswersChanged().wait_for(lock, limit, [] { return g_expected == 0; });
}

size_t RoutineLauncher::QueuedCount() {
  std::lock_guard lock(QueueLock());
  return ExecutionQueue().size();
}

void RoutineLauncher::ClearQueueForTests() {
  std::lock_guard lock(QueueLock());
  ExecutionQueue().clear();
  g_expected = 0;
}

void RoutineLauncher::Awake() {
  RoutineLauncher* current = ExistingInstance();
  if (current && current != this) {
    Object().Destroy();
    return;
  }
  ProvideService<RoutineLauncher>(*this);
  CoreUtils::KeepAcrossScenes(Object());
}

void RoutineLauncher::Update() {
  // Taken out under the lock, started outside it, so a routine may enqueue more.
  std::deque<Routine> due;
  {
    std::lock_guard lock(QueueLock());
    due.swap(ExecutionQueue());
  }
  while (!due.empty()) {
    StartRoutine(std::move(due.front()));
    due.pop_front();
  }
}

}  // namespace drovanel
