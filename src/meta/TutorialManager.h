#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class TutorialEventWindow;
class TutorialWindow;

// One task of a block: its text, and either the input button to hold (`m_Button`, more than
// `m_EventDuration` seconds) or the game event to wait for (`m_GameEvent`, `m_Count` times), shown
// in `m_EventWindow`.
struct TutorialEvent {
  std::string m_EventKey;
  float m_EventDuration = 0;
  std::string m_Button;
  std::string m_GameEvent;
  int32_t m_Count = 1;
  Ref<TutorialEventWindow> m_EventWindow;
};

// One block: its window's text, the window, the scene objects it marks (by name) and its tasks.
struct TutorialBlock {
  std::string m_Key;
  Ref<TutorialWindow> m_Window;
  std::vector<std::string> m_Objects;
  std::vector<TutorialEvent> m_Events;
};

// The first-run tutorial, while the stored "ostrik_show_tutorial" is set. `m_StartDelay` seconds
// into the game (the player has a moment on the island first), block 0 asks whether
// the player wants it: no ends it at once (the flag is cleared and the manager's object goes),
// yes opens block 1. Each later block opens its window; its OK arms the block's tasks. A task
// window opens while the player looks at one of the block's marked objects (at once for a block
// that marks none), and closes when they look away; completing the task opens the next task, and
// the last task the next block. OK on the last block's window ends the tutorial and clears the
// flag (the daily calendar may then appear).
//
// Bad blocks are reported once when the manager wakes and passed over: a block without a window,
// or a block between the first and the last without tasks, counts as done. Fewer than two usable
// blocks: the tutorial does not start (the flag stays).
class TutorialManager : public Component {
  DROVANEL_COMPONENT_CLASS(TutorialManager, Component)
 public:
  int32_t Step() const { return m_TutorialStep; }
  int32_t CurrentEventIndex() const { return m_CurrentEventIndex; }
  bool Armed() const { return _armed; }
  bool Finished() const { return _finished; }
  const std::vector<TutorialBlock>& Blocks() const { return m_Blocks; }

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool CheckBlocks();
  void On_Next();
  void On_EndTutorial();
  void OnBlockAcknowledged();
  void On_TutorialEventShow();
  void On_TutorialEventHide();
  void On_TutorialNextEvent();
  void OpenTask();
  void CloseTask();
  void Arm();
  void Disarm();
  void Unsubscribe();
  std::string StepName(const char* prefix) const;
  std::string TaskName() const;
  TutorialBlock* Current();

  Routine C_OpenQuestion();

  std::vector<TutorialBlock> m_Blocks;
  // Seconds on the island before the question comes (0: on the first frame).
  float m_StartDelay = 0;
  int32_t m_TutorialStep = 0;
  int32_t m_CurrentEventIndex = 0;
  int32_t _looking = 0;
  bool _armed = false;
  bool _taskOpen = false;
  bool _finished = false;
  bool _started = false;
};

}  // namespace drovanel
