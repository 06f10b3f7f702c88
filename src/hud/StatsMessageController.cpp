/*
 * Fills in the hunger or thirst notice, then makes it visible in one of two ways. An animator with
 * a controller gets the "Show" trigger; otherwise the group is set opaque and a routine holds it
 * and fades it out. The group's alpha is also what MessageDisplayer reads to decide whether a new
 * notice may replace this one.
 */
#include "hud/StatsMessageController.h"

#include "hud/HudTexts.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {

DROVANEL_COMPONENT(StatsMessageController);
void StatsMessageController::Register(ComponentRegistry& registry) {
  registry.Register<StatsMessageController>("StatsMessageController")
      .Field("m_HungerIcon", &StatsMessageController::m_HungerIcon)
      .Field("m_ThirstIcon", &StatsMessageController::m_ThirstIcon)
      .Field("m_Icon", &StatsMessageController::m_Icon)
      .Field("m_Text", &StatsMessageController::m_Text)
      .Field("m_Animator", &StatsMessageController::m_Animator)
      .Field("m_FallbackHold", &StatsMessageController::m_FallbackHold)
      .Field("m_FallbackFadeSpeed", &StatsMessageController::m_FallbackFadeSpeed);
}

void StatsMessageController::SetParts(Image* icon, Label* text, Animator* animator) {
  m_Icon = icon;
  m_Text = text;
  m_Animator = animator;
}

CanvasGroup* StatsMessageController::Group() {
  // Looked up on first use and again for as long as the reference is empty, so a group that is
  // added later is still found.
  if (!m_CanvasGroup) m_CanvasGroup = GetComponent<CanvasGroup>();
  return m_CanvasGroup.Get();
}

float StatsMessageController::Alpha() {
  CanvasGroup* group = Group();
  // Without a group the notice reads as hidden, so it never holds back the next one.
  return group ? group->Alpha() : 0.f;
}

void StatsMessageController::Show(int32_t type, const Color& color) {
  const bool hunger = type == 0;
  if (Label* text = m_Text.Get()) {
    text->SetText(HudText(hunger ? "HungerDamageKey" : "ThirstDamageKey"));
    text->SetColor(color);
  }
  if (Image* icon = m_Icon.Get()) icon->SetSprite(hunger ? m_HungerIcon : m_ThirstIcon);
  if (Animator* animator = m_Animator.Get(); animator && animator->HasController()) {
    animator->SetTrigger("Show");
    return;
  }
  // No animation authored: show at once and fade in code.
  if (CanvasGroup* group = Group()) group->SetAlpha(1);
  // An earlier fade has to end first, or its remaining hold time would run out early and start
  // fading the new notice.
  if (_fallbackFade) StopRoutine(_fallbackFade);
  _fallbackFade = StartRoutine(C_FadeWithoutAnimator());
}

Routine StatsMessageController::C_FadeWithoutAnimator() {
  co_await Wait(m_FallbackHold);
  for (;;) {
    CanvasGroup* group = Group();
    // With the defaults the notice holds for 2 s and loses 1 alpha per second, so it is gone after
    // about 3 s. A speed of 0 or less skips the fade and goes straight to hidden.
    if (!group || group->Alpha() <= 0 || !(m_FallbackFadeSpeed > 0)) break;
    group->SetAlpha(group->Alpha() - GetWorld().GetClock().DeltaTime() * m_FallbackFadeSpeed);
    co_await NextFrame();
  }
  // Also removes any overshoot of the last step, which can subtract more than the alpha that was
  // left.
  if (CanvasGroup* group = Group()) group->SetAlpha(0);
  _fallbackFade = {};
}

}  // namespace drovanel
