/*
 * Shows wear as the fill and colour of a bar. SetFillAmount stores the value within 0..1 and gives
 * the image both the fill and the colour that Evaluate blends for it. SetActive switches the
 * visuals without touching the stored value, and both remember their state when no widget is
 * assigned.
 */
#include "items/DurabilityBar.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace drovanel {

DROVANEL_COMPONENT(DurabilityBar);
void DurabilityBar::Register(ComponentRegistry& registry) {
  registry.Register<DurabilityBar>("DurabilityBar")
      .Field("m_Background", &DurabilityBar::m_Background)
      .Field("m_Bar", &DurabilityBar::m_Bar)
      .Field("m_ColorGradient", &DurabilityBar::m_ColorGradient)
      .Field("m_Active", &DurabilityBar::m_Active);
}

void DurabilityBar::SetActive(bool active) {
  m_Active = active;
  if (GameObject* background = m_Background.Get()) background->SetActive(active);
  if (Image* bar = m_Bar.Get()) bar->SetEnabled(active);
}

void DurabilityBar::SetFillAmount(float value) {
  // std::clamp would let NaN through, so it is turned into 0 and shown as worn out.
  if (std::isnan(value)) value = 0;
  m_Durability = std::clamp(value, 0.f, 1.f);
  if (Image* bar = m_Bar.Get()) {
    bar->SetColor(Evaluate(m_Durability));
    bar->SetFillAmount(m_Durability);
  }
}

Color DurabilityBar::Evaluate(float t) const {
  if (m_ColorGradient.empty()) return Color{1, 1, 1, 1};
  if (m_ColorGradient.size() == 1 || std::isnan(t)) return m_ColorGradient.front();
  const float span = static_cast<float>(m_ColorGradient.size() - 1);
  const float at = std::clamp(t, 0.f, 1.f) * span;
  // The cap keeps `low + 1` a valid key at t = 1. With three keys, t = 0.25 gives at 0.5, low 0
  // and f 0.5, while t = 1 gives at 2, low 1 and f 1, the last key.
  const size_t low = std::min(static_cast<size_t>(at), m_ColorGradient.size() - 2);
  const float f = at - static_cast<float>(low);
  const Color& a = m_ColorGradient[low];
  const Color& b = m_ColorGradient[low + 1];
  return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace drovanel
