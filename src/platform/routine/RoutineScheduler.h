#pragma once
#include <cstdint>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/ObjectId.h"

namespace drovanel {

class Clock;

// Runs the routines of one world. Owned by the world; components reach it through StartRoutine.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts `routine` for `owner` and runs it up to its first wait. Empty handle when the routine
  // was empty or finished at once.
  RoutineHandle Start(Routine routine, ObjectId owner);
  void Stop(RoutineHandle handle);
  void StopAllOf(ObjectId owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

  // Frame loop: after Update, and after LateUpdate.
  void RunUpdatePhase();
  void RunEndOfFramePhase();

  // Used by the awaiters.
  const Clock& GetClock() const { return _clock; }
  uint64_t StartChild(Routine::Handle child, uint64_t parentId);

 private:
  struct Entry {
    uint64_t id;
    ObjectId owner;
    Routine::Handle handle;
    int64_t registeredFrame;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };
  Entry* FindEntry(uint64_t id);
  const Entry* FindEntry(uint64_t id) const;
  bool IsReady(const Entry& e, bool endOfFrame) const;
  void ResumeEntry(size_t index);
  void Collect();
  void Kill(Entry& e);
  template <class Pred>
  void StopWhere(Pred matches);
  uint64_t Add(Routine::Handle h, ObjectId owner);

  const Clock& _clock;
  std::vector<Entry> _entries;
  uint64_t _nextId = 1;
  int _depth = 0;  // > 0 while a phase or a start is resuming routines
};

}  // namespace drovanel
