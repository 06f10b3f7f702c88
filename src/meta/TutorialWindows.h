#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "entities/PlayerBehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Label;
struct TutorialBlock;
struct TutorialEvent;

// The names of the tutorial's events on the scene's EventManager. A number appended to a name
// is written in decimal; two follow each other without a separator (task 0 of block 3 completes
// with "TutorialEvent_Next_Event_30").
namespace tutorial_events {
inline constexpr const char* EVENT_SHOW = "TutorialEvent_Show_";
inline constexpr const char* EVENT_HIDE = "TutorialEvent_Hide_";
inline constexpr const char* FINISH = "TutorialEvent_Finish";
inline constexpr const char* NEXT = "TutorialEvent_Next";
inline constexpr const char* NEXT_EVENT = "TutorialEvent_Next_Event_";
}  // namespace tutorial_events

// The localized text of `key`; a key without text is reported once (by `reporter`) and shown as is.
std::string TutorialText(const std::string& key, const std::string& reporter);

// A block's window: it hides itself when it wakes; Open shows the block's text, marks the
// block's objects (each given a TutorialObject) and keeps the callback for the window's own use.
class TutorialWindow : public Component {
  DROVANEL_COMPONENT_CLASS(TutorialWindow, Component)
 public:
  virtual void Open(const TutorialBlock& block, int32_t id, std::function<void()> callback);
  virtual void Close();
  int32_t BlockId() const { return m_BlockId; }
  bool IsOpen() const;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;

  Ref<Label> m_Text;
  int32_t m_BlockId = 0;
  std::function<void()> m_Callback;
  bool _opened = false;
};

// A block window with an OK button (found among its children) and, on the desktop, the key
// `m_okKey`: OK reports the step, runs the callback and closes the window.
class OkTutorialWindow : public TutorialWindow {
  DROVANEL_COMPONENT_CLASS(OkTutorialWindow, TutorialWindow)
 public:
  void Ok();
  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Ref<Button> m_okButton;
  int32_t _clickToken = 0;
  std::string m_okKey;
};

// Block 0: do you want the tutorial? The "yes" button (or key `m_yesKey`) raises NEXT, "no"
// (or `m_noKey`) reports the skip and raises FINISH. The window does not close itself.
class IntroTutorialWindow : public TutorialWindow {
  DROVANEL_COMPONENT_CLASS(IntroTutorialWindow, TutorialWindow)
 public:
  void OnClick(bool showTutorial);
  Button* YesButton() const;
  Button* NoButton() const;
  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Ref<Button> m_yesButton, m_noButton;
  std::string m_yesKey, m_noKey;
  int32_t _yesToken = 0, _noToken = 0;
};

// A task's window: shows the task's text while the task is open.
class TutorialEventWindow : public Component {
  DROVANEL_COMPONENT_CLASS(TutorialEventWindow, Component)
 public:
  virtual void Open(const TutorialEvent& tutorialEvent, int32_t blockId, int32_t eventIndex);
  virtual void Close();
  bool IsOpen() const;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  // Reports the task done and raises NEXT_EVENT + block + task.
  void Complete();

  Ref<Label> m_Text;
  int32_t m_BlockId = 0;
  int32_t m_EventId = 0;
  bool _opened = false;
};

// Task: hold the input button `m_Button` (an on-screen button on the touch layout, its key on the
// desktop) for more than `m_Duration` seconds. Letting go for a frame starts the count again.
class ButtonTutorialWindow : public TutorialEventWindow {
  DROVANEL_COMPONENT_CLASS(ButtonTutorialWindow, TutorialEventWindow)
 public:
  void Open(const TutorialEvent& tutorialEvent, int32_t blockId, int32_t eventIndex) override;
  float PressDuration() const { return m_PressDuration; }
  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override;

 private:
  std::string m_Button;
  float m_Duration = 0;
  float m_PressDuration = 0;
};

// Task: do something in the game `m_Count` times, told by the game's event `m_GameEvent`
// (PlayerMoved, ObjectMined, ItemCrafted, BuildingPlaced).
class GameEventTutorialWindow : public TutorialEventWindow {
  DROVANEL_COMPONENT_CLASS(GameEventTutorialWindow, TutorialEventWindow)
 public:
  void Open(const TutorialEvent& tutorialEvent, int32_t blockId, int32_t eventIndex) override;
  void Close() override;
  int32_t Done() const { return _done; }
  static void Register(ComponentRegistry& registry);

 protected:
  void OnDestroy() override;

 private:
  void On_GameEvent();
  std::string m_GameEvent;
  int32_t m_Count = 1;
  int32_t _done = 0;
};

// Put on a marked object while its block runs: tells the tutorial when the player starts and
// stops looking at it (EVENT_SHOW / EVENT_HIDE + block).
class TutorialObject : public PlayerBehaviour {
  DROVANEL_COMPONENT_CLASS(TutorialObject, PlayerBehaviour)
 public:
  void Init(int32_t id);
  int32_t BlockId() const { return m_BlockId; }
  static void Register(ComponentRegistry& registry);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnChanged_Raycast();
  void Disconnect();
  int32_t m_BlockId = 0;
  bool _looked = false;
  uint64_t _listener = 0;
  Ref<PlayerEventHandler> _connected;
};

}  // namespace drovanel
