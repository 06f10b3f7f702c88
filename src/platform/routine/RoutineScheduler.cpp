/*
 * Resumes coroutines from the frame loop and ends them by unwinding. An awaiter writes what it
 * waits for into the coroutine's promise, and the two phase methods resume the entries that
 * IsReady accepts. Resumed code may start or stop other routines, so _entries can grow and move
 * during a resume; entries are then looked up again by id. Finished entries stay in place until
 * _depth is back to 0 and Collect removes them, which keeps indices steady while a loop is walking
 * them.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log/Console.h"
#include "platform/routine/AsyncOperation.h"
#include "platform/time/Clock.h"

namespace drovanel {

// Sorts the exception by type and keeps it from leaving resume(), which would skip the _depth and
// running bookkeeping after it. The coroutine then counts as done, so a routine awaiting it
// carries on and doesn't see the error.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const RoutineStopped&) {
    // stopped on purpose
  } catch (const std::exception& e) {
    Console::Write(Console::Level::Error, std::string("Routine stopped by an error: ") + e.what());
  } catch (...) {
    Console::Write(Console::Level::Error, "Routine stopped by an unknown error");
  }
}

// Returning false resumes the awaiting routine at once. Release gives the child's frame to the
// scheduler, so this Routine's destructor no longer destroys it.
bool Routine::await_suspend(Handle awaiting) {
  auto& parent = awaiting.promise();
  if (!parent.scheduler) return false;
  _awaiting = awaiting;
  uint64_t child = parent.scheduler->StartChild(Release(), parent.id);
  if (child == 0) return false;  // finished at once: carry on without waiting
  parent.wait = WaitKind::Routine;
  parent.waitRoutine = child;
  parent.waitFrame = parent.scheduler->GetClock().FrameCount();
  return true;
}

bool detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  if (!p.scheduler) return false;
  handle = h;
  const Clock& clock = p.scheduler->GetClock();
  p.wait = kind;
  p.waitFrame = clock.FrameCount();
  // At time 10.0 in frame 600, Wait(0.5) sets 10.5. Wait(0) is due immediately, but IsReady also
  // asks for a later frame than waitFrame, so it resumes in 601.
  if (kind == WaitKind::Seconds) p.waitUntilTime = clock.TimeAsDouble() + seconds;
  if (kind == WaitKind::RealSeconds) p.waitUntilTime = static_cast<double>(clock.RealtimeSinceStartup()) + seconds;
  return true;
}

Routine WaitFor(std::shared_ptr<const AsyncOperation> op) {
  do {
    co_await NextFrame();
  } while (op && !op->IsDone());
}

RoutineScheduler::~RoutineScheduler() {
  // Raised and not lowered again, so that a Start or Stop called by unwinding code can't run
  // Collect and shift entries under this loop.
  ++_depth;
  for (size_t i = 0; i < _entries.size(); ++i) Kill(_entries[i]);
}

// Marks the entry finished and takes its handle before unwinding, so cleanup code in the routine
// that calls Stop on itself returns early, and a second Kill finds no handle. A routine that is
// already done is only destroyed.
void RoutineScheduler::Kill(Entry& e) {
  Routine::Handle h = e.handle;
  e.handle = {};
  e.finished = true;
  if (!h) return;
  if (!h.done()) {
    // Unwind through the wait it is suspended in; it ends at its final suspension.
    h.promise().cancelled = true;
    e.running = true;
    ++_depth;
    h.resume();
    --_depth;
    if (Entry* again = FindEntry(e.id)) again->running = false;
  }
  h.destroy();
}

uint64_t RoutineScheduler::Add(Routine::Handle h, ObjectId owner) {
  uint64_t id = _nextId++;
  h.promise().scheduler = this;
  h.promise().id = id;
  _entries.push_back(Entry{id, owner, h, _clock.FrameCount()});
  return id;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = Add(h, owner);
  // Add has just appended the entry, so it is the last one.
  ResumeEntry(_entries.size() - 1);
  if (_depth == 0) Collect();
  // Looked up by id, since the entry may be finished or already collected; both give an empty
  // handle.
  return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

uint64_t RoutineScheduler::StartChild(Routine::Handle child, uint64_t parentId) {
  if (!child) return 0;
  const Entry* parent = FindEntry(parentId);
  // The owner is copied before Add, whose push_back may move the parent's entry.
  ObjectId owner = parent ? parent->owner : ObjectId{};
  uint64_t id = Add(child, owner);
  ResumeEntry(_entries.size() - 1);
  return IsRunning(RoutineHandle{id}) ? id : 0;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) {
  for (auto& e : _entries)
    if (e.id == id) return &e;
  return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
  for (const auto& e : _entries)
    if (e.id == id) return &e;
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Entry* e = FindEntry(handle.id)) {
    if (e->finished) return;
    // A coroutine that is executing can't be resumed to unwind it, so ResumeEntry kills it once it
    // suspends.
    if (e->running) {
      e->stopRequested = true;  // ends at its next wait
      return;
    }
    Kill(*e);
    if (_depth == 0) Collect();
  }
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
  StopWhere([owner](const Entry& e) { return e.owner == owner; });
}

void RoutineScheduler::StopAll() {
  StopWhere([](const Entry&) { return true; });
}

template <class Pred>
void RoutineScheduler::StopWhere(Pred matches) {
  // Killing runs the routine's unwinding, which may start or stop others: walk by index.
  for (size_t i = 0; i < _entries.size(); ++i) {
    Entry& e = _entries[i];
    if (e.finished || !matches(e)) continue;
    if (e.running) {
      e.stopRequested = true;  // ends at its next wait
      continue;
    }
    Kill(e);
  }
  if (_depth == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = FindEntry(handle.id);
  return e && !e->finished;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.finished; }));
}

bool RoutineScheduler::IsReady(const Entry& e, bool endOfFrame) const {
  const auto& p = e.handle.promise();
  const int64_t frame = _clock.FrameCount();
  // Accepts the frame the wait began in, so EndOfFrame awaited during Update resumes in that same
  // frame.
  if (p.wait == WaitKind::EndOfFrame) return endOfFrame && frame >= p.waitFrame;
  if (endOfFrame) return false;
  if (p.wait == WaitKind::Routine) {
    const Entry* child = FindEntry(p.waitRoutine);
    // A missing child was finished and collected, so the parent may go on. This also wakes a
    // parent whose child was ended through Stop.
    return !child || child->finished;
  }
  if (frame <= p.waitFrame) return false;
  switch (p.wait) {
    case WaitKind::Seconds: return _clock.TimeAsDouble() >= p.waitUntilTime;
    case WaitKind::RealSeconds: return _clock.RealtimeSinceStartup() >= p.waitUntilTime;
    default: return true;
  }
}

void RoutineScheduler::ResumeEntry(size_t index) {
  const uint64_t id = _entries[index].id;
  Routine::Handle h = _entries[index].handle;
  // Clears the old wait, so the search below can't match this routine by a child it no longer
  // waits for.
  h.promise().wait = WaitKind::None;
  _entries[index].running = true;
  ++_depth;
  h.resume();  // may start other routines, which can move _entries
  --_depth;
  Entry* e = FindEntry(id);
  if (!e) return;
  e->running = false;
  if (h.done() || e->stopRequested) {
    Kill(*e);
    // A routine that waited for this one goes on in the same phase.
    for (size_t i = 0; i < _entries.size(); ++i) {
      Entry& waiting = _entries[i];
      if (waiting.finished || waiting.running || !waiting.handle) continue;
      const auto& p = waiting.handle.promise();
      if (p.wait == WaitKind::Routine && p.waitRoutine == id) {
        // Awaiting a routine takes its frame, so one parent at most waits for it. The reference
        // into _entries may be stale after this call, so the loop has to end here.
        ResumeEntry(i);
        break;
      }
    }
  }
}

void RoutineScheduler::RunUpdatePhase() {
  ++_depth;
  // Routines started during this phase are not resumed again in it: they already ran.
  const size_t count = _entries.size();
  for (size_t i = 0; i < count && i < _entries.size(); ++i) {
    Entry& e = _entries[i];
    if (e.finished || e.running || !e.handle) continue;
    if (!IsReady(e, false)) continue;
    ResumeEntry(i);
  }
  --_depth;
  if (_depth == 0) Collect();
}

void RoutineScheduler::RunEndOfFramePhase() {
  ++_depth;
  const size_t count = _entries.size();
  for (size_t i = 0; i < count && i < _entries.size(); ++i) {
    Entry& e = _entries[i];
    if (e.finished || e.running || !e.handle) continue;
    if (!IsReady(e, true)) continue;
    ResumeEntry(i);
  }
  --_depth;
  if (_depth == 0) Collect();
}

void RoutineScheduler::Collect() {
  std::erase_if(_entries, [](const Entry& e) { return e.finished; });
}

}  // namespace drovanel
