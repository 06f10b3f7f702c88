/*
 * Leads the player through a list of blocks, each a window that may be followed by tasks, and
 * clears the show-tutorial flag at the end. Awake checks the blocks and subscribes; Start opens
 * block 0, the question, and the NEXT event moves on from it. Once a middle block is acknowledged,
 * Arm listens for looks at its marked objects, which open and close the current task. The task's
 * own event leads to the next task or, after the last one, to the next block.
 */
#include "meta/TutorialManager.h"

#include <utility>

#include "core/log/ClassLogger.h"
#include "meta/EventManager.h"
#include "meta/TutorialWindows.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(TutorialManagerLog, "TutorialManager");

// A missing member keeps its default and counts as success; only a member that is present and
// fails to convert fails the whole object.
bool ReadMember(const FieldValue& v, const char* name, const FieldContext& ctx, auto& out) {
  const FieldValue* member = v.Member(name);
  return !member || FieldConvert<std::remove_cvref_t<decltype(out)>>::From(*member, ctx, out);
}
}  // namespace

template <>
struct FieldConvert<TutorialEvent> {
  static bool From(const FieldValue& v, const FieldContext& ctx, TutorialEvent& out) {
    return v.kind == FieldValue::Kind::Object && ReadMember(v, "m_EventKey", ctx, out.m_EventKey) &&
           ReadMember(v, "m_EventDuration", ctx, out.m_EventDuration) && ReadMember(v, "m_Button", ctx, out.m_Button) &&
           ReadMember(v, "m_GameEvent", ctx, out.m_GameEvent) && ReadMember(v, "m_Count", ctx, out.m_Count) &&
           ReadMember(v, "m_EventWindow", ctx, out.m_EventWindow);
  }
};

template <>
struct FieldConvert<TutorialBlock> {
  static bool From(const FieldValue& v, const FieldContext& ctx, TutorialBlock& out) {
    return v.kind == FieldValue::Kind::Object && ReadMember(v, "m_Key", ctx, out.m_Key) &&
           ReadMember(v, "m_Window", ctx, out.m_Window) && ReadMember(v, "m_Objects", ctx, out.m_Objects) &&
           ReadMember(v, "m_Events", ctx, out.m_Events);
  }
};

DROVANEL_COMPONENT(TutorialManager);
void TutorialManager::Register(ComponentRegistry& registry) {
  registry.Register<TutorialManager>("TutorialManager")
      .Field("m_Blocks", &TutorialManager::m_Blocks)
      .Field("m_StartDelay", &TutorialManager::m_StartDelay);
}

void TutorialManager::Awake() {
  if (!RpgData::ShowTutorial()) {
    GetWorld().Destroy(Object());
    return;
  }
  if (!CheckBlocks()) return;
  // Tells Start and OnDestroy that the checks passed; while it is false both do nothing. The
  // listeners are in place before Start opens the question.
  _started = true;
  World& world = GetWorld();
  EventManager::StartListening(world, tutorial_events::FINISH, this, [this] { On_EndTutorial(); });
  EventManager::StartListening(world, tutorial_events::NEXT, this, [this] { On_Next(); });
}

bool TutorialManager::CheckBlocks() {
  std::vector<TutorialBlock> usable;
  for (size_t i = 0; i < m_Blocks.size(); ++i) {
    TutorialBlock& block = m_Blocks[i];
    if (!block.m_Window) {
      TutorialManagerLog().ErrF("Tutorial block #{0} has no window; it is passed over", static_cast<int32_t>(i));
      continue;
    }
    std::erase_if(block.m_Events, [&](const TutorialEvent& task) {
      if (task.m_EventWindow) return false;
      TutorialManagerLog().ErrF("A task of tutorial block #{0} ({1}) has no window; it is passed over",
                                static_cast<int32_t>(i), task.m_EventKey);
      return true;
    });
    // A middle block without tasks would wait, once acknowledged, for a task event that cannot
    // come. The first block moves on by NEXT and the last ends when acknowledged, so neither needs
    // tasks.
    const bool middle = i > 0 && i + 1 < m_Blocks.size();
    if (middle && block.m_Events.empty()) {
      TutorialManagerLog().ErrF("Tutorial block #{0} ({1}) has no tasks; it counts as done", static_cast<int32_t>(i),
                                block.m_Key);
      continue;
    }
    usable.push_back(std::move(block));
  }
  // Steps are positions in the kept list: if block 1 of four is dropped, block 2 becomes step 1
  // and its event names follow. The log above uses the original positions.
  m_Blocks = std::move(usable);
  if (m_Blocks.size() < 2) {
    TutorialManagerLog().Err("The tutorial needs its question and at least one block; it does not start");
    return false;
  }
  return true;
}

void TutorialManager::Start() {
  if (!_started) return;
  if (m_StartDelay > 0) {
    StartRoutine(C_OpenQuestion());
  } else if (TutorialWindow* window = m_Blocks[0].m_Window.Get()) {
    window->Open(m_Blocks[0], 0, {});
  }
}

Routine TutorialManager::C_OpenQuestion() {
  co_await Wait(m_StartDelay);
  // NEXT or FINISH may arrive during the delay, and the question must not open after either.
  if (_finished || m_TutorialStep != 0) co_return;
  if (TutorialWindow* window = m_Blocks[0].m_Window.Get()) window->Open(m_Blocks[0], 0, {});
}

// Removes the listeners but leaves the show-tutorial flag as it is, so a tutorial cut short by a
// scene change is not marked as done.
void TutorialManager::OnDestroy() {
  if (!_started) return;
  Disarm();
  Unsubscribe();
}

TutorialBlock* TutorialManager::Current() {
  if (m_TutorialStep < 0 || static_cast<size_t>(m_TutorialStep) >= m_Blocks.size()) return nullptr;
  return &m_Blocks[static_cast<size_t>(m_TutorialStep)];
}

std::string TutorialManager::StepName(const char* prefix) const { return prefix + std::to_string(m_TutorialStep); }

// Step 2 with task 0 gives the prefix followed by "20"; the numbers are joined without a
// separator.
std::string TutorialManager::TaskName() const {
  return StepName(tutorial_events::NEXT_EVENT) + std::to_string(m_CurrentEventIndex);
}

void TutorialManager::On_Next() {
  if (_finished) return;
  // Disarm builds the event names from the step and task numbers, so it must run before either
  // changes, or the old listeners would stay registered.
  Disarm();
  m_CurrentEventIndex = 0;
  if (TutorialBlock* block = Current())
    if (TutorialWindow* window = block->m_Window.Get()) window->Close();
  m_TutorialStep += 1;
  TutorialBlock* next = Current();
  if (!next) {
    On_EndTutorial();
    return;
  }
  if (TutorialWindow* window = next->m_Window.Get())
    window->Open(*next, m_TutorialStep, [this] { OnBlockAcknowledged(); });
}

void TutorialManager::OnBlockAcknowledged() {
  if (_finished) return;
  // The last block ends the tutorial as soon as it is acknowledged: its tasks are not armed, and
  // this method neither closes its window nor destroys the object.
  if (static_cast<size_t>(m_TutorialStep) + 1 == m_Blocks.size()) {
    Unsubscribe();
    RpgData::SetShowTutorial(false);
    _finished = true;
    return;
  }
  Arm();
}

void TutorialManager::Arm() {
  if (_armed) return;
  _armed = true;
  _looking = 0;
  World& world = GetWorld();
  EventManager::StartListening(world, StepName(tutorial_events::EVENT_SHOW), this, [this] { On_TutorialEventShow(); });
  EventManager::StartListening(world, StepName(tutorial_events::EVENT_HIDE), this, [this] { On_TutorialEventHide(); });
  // A block that marks nothing needs no look: its first task opens at once.
  if (TutorialBlock* block = Current(); block && block->m_Objects.empty()) OpenTask();
}

void TutorialManager::Disarm() {
  CloseTask();
  if (!_armed) return;
  _armed = false;
  World& world = GetWorld();
  EventManager::StopListening(world, StepName(tutorial_events::EVENT_SHOW), this);
  EventManager::StopListening(world, StepName(tutorial_events::EVENT_HIDE), this);
}

void TutorialManager::Unsubscribe() {
  World& world = GetWorld();
  EventManager::StopListening(world, tutorial_events::NEXT, this);
  EventManager::StopListening(world, tutorial_events::FINISH, this);
}

// Several marked objects may tell their looks in any order: the task shows while at least one
// of them is looked at.
void TutorialManager::On_TutorialEventShow() {
  if (++_looking == 1) OpenTask();
}

void TutorialManager::On_TutorialEventHide() {
  // With two marked objects, show, show, hide leaves the count at 1 and the task open; the second
  // hide closes it. The task index is kept, so the next look reopens the same task. An unmatched
  // hide cannot take the count below 0.
  if (_looking > 0) --_looking;
  TutorialBlock* block = Current();
  if (_looking == 0 && block && !block->m_Objects.empty()) CloseTask();
}

void TutorialManager::OpenTask() {
  TutorialBlock* block = Current();
  if (_taskOpen || !block || m_CurrentEventIndex < 0 ||
      static_cast<size_t>(m_CurrentEventIndex) >= block->m_Events.size())
    return;
  const TutorialEvent& task = block->m_Events[static_cast<size_t>(m_CurrentEventIndex)];
  _taskOpen = true;
  EventManager::StartListening(GetWorld(), TaskName(), this, [this] { On_TutorialNextEvent(); });
  if (TutorialEventWindow* window = task.m_EventWindow.Get()) window->Open(task, m_TutorialStep, m_CurrentEventIndex);
}

void TutorialManager::CloseTask() {
  if (!_taskOpen) return;
  // Cleared first so that a nested call returns at once. The task index must still be the one
  // OpenTask used, since it names the listener and finds the window.
  _taskOpen = false;
  EventManager::StopListening(GetWorld(), TaskName(), this);
  TutorialBlock* block = Current();
  if (block && static_cast<size_t>(m_CurrentEventIndex) < block->m_Events.size())
    if (TutorialEventWindow* window = block->m_Events[static_cast<size_t>(m_CurrentEventIndex)].m_EventWindow.Get())
      window->Close();
}

void TutorialManager::On_TutorialNextEvent() {
  if (!_taskOpen) return;
  CloseTask();
  // With two tasks the index goes from 0 to 1, which opens the second, and then to 2, where
  // On_Next takes over and resets it.
  m_CurrentEventIndex += 1;
  TutorialBlock* block = Current();
  if (!block || static_cast<size_t>(m_CurrentEventIndex) >= block->m_Events.size()) {
    On_Next();
    return;
  }
  // The next task follows at once while the player still looks at a marked object (or the
  // block marks none); otherwise at the next look.
  if (_looking > 0 || block->m_Objects.empty()) OpenTask();
}

// Reached through FINISH, or from On_Next once the step is past the last block; Current() is then
// null and there is no window to close. _finished makes a repeated call return.
void TutorialManager::On_EndTutorial() {
  if (_finished) return;
  Disarm();
  Unsubscribe();
  if (TutorialBlock* block = Current())
    if (TutorialWindow* window = block->m_Window.Get()) window->Close();
  RpgData::SetShowTutorial(false);
  _finished = true;
  GetWorld().Destroy(Object());
}

}  // namespace drovanel
