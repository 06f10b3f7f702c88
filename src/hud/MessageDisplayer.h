#pragma once
#include <string>

#include "core/SceneSingleton.h"
#include "core/IMessageDisplayer.h"
#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class CanvasGroup;
class ComponentRegistry;
class GameObject;
class Label;
class StatsMessageController;

// The HUD's texts: a stack of messages that fade out on their own (newest at the end), one
// notice line replaced only once it faded (or when forced), and the warning that hunger or
// thirst hurts. One per scene.
class MessageDisplayer : public SceneSingleton<MessageDisplayer>, public IMessageDisplayer {
 public:
  static constexpr const char* TYPE_NAME = "MessageDisplayer";
  // The yellow used when a caller gives no colour.
  static constexpr Color DEFAULT_BASE_COLOR{1, 0.92f, 0.016f, 1};

  static void Register(ComponentRegistry& registry);

  void PushMessage(const std::string& message, Color color = NO_COLOR, float lineHeight = DEFAULT_LINE_HEIGHT) override;
  void ShowMessage(const std::string& message, Color color = NO_COLOR, bool forceReplace = false) override;
  void ShowStatsMessage(int32_t type, Color color = NO_COLOR, bool forceReplace = false) override;

  // Scene content, set in code by tests.
  void SetMessageTemplate(GameObject* messageTemplate);
  void SetSimpleMessage(Label* label);
  void SetStatsMessage(StatsMessageController* stats);
  void SetFade(float delay, float speed) {
    m_FadeDelay = delay;
    m_FadeSpeed = speed;
  }
  const Color& BaseMessageColor() const { return m_BaseMessageColor; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine C_FadeMessage(Ref<GameObject> message, Ref<CanvasGroup> group);
  Routine C_FadeNoticeWithoutAnimator();
  Animator* NoticeAnimator();

  Ref<GameObject> m_MessageTemplate;
  Ref<Label> m_SimpleMessage;
  Ref<StatsMessageController> m_StatsMessage;
  Color m_BaseMessageColor = DEFAULT_BASE_COLOR;
  float m_FadeDelay = 3;
  float m_FadeSpeed = 0.3f;

  Ref<drovanel::Animator> _noticeAnimator;
  bool _noticeAnimatorLookedUp = false;
  RoutineHandle _noticeFade;
};

}  // namespace drovanel
