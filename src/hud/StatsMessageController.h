#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Animator;
class CanvasGroup;
class ComponentRegistry;
class Image;
class Label;

// The notice that hunger or thirst is hurting the player: an icon and a text in a group whose
// transparency the animation "Show" brings up and fades away again.
class StatsMessageController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // The group's transparency (0 without a group).
  float Alpha();
  // Type 0: the hunger text and icon; any other: thirst. `color` tints the text.
  void Show(int32_t type, const Color& color);

  void SetParts(Image* icon, Label* text, Animator* animator);
  const std::string& HungerIcon() const { return m_HungerIcon; }
  const std::string& ThirstIcon() const { return m_ThirstIcon; }

 private:
  CanvasGroup* Group();
  Routine C_FadeWithoutAnimator();

  // Sprites of the two vitals.
  std::string m_HungerIcon = "ui/hud/hunger";
  std::string m_ThirstIcon = "ui/hud/thirst";
  Ref<Image> m_Icon;
  Ref<Label> m_Text;
  Ref<CanvasGroup> m_CanvasGroup;
  Ref<drovanel::Animator> m_Animator;
  // Used only when no animator is assigned: seconds shown, then alpha lost per second.
  float m_FallbackHold = 2;
  float m_FallbackFadeSpeed = 1;
  RoutineHandle _fallbackFade;
};

}  // namespace drovanel
