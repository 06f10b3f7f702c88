/*
 * Each update reads one vital from the player, turns it into a fraction of its maximum and writes
 * that to the fill image. The vital is chosen by comparing its name, so scene data must spell it
 * exactly, including case.
 */
#include "hud/VitalsBar.h"

#include <algorithm>
#include <cmath>

#include "entities/PlayerEventHandler.h"
#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace drovanel {

namespace {
constexpr float STAT_MAX = 100;

DROVANEL_LOGGER_AS(VitalsBarLog, "VitalsBar");

float Fraction(float value, float max) {
  // A maximum of 0 makes this infinite or NaN, which the next line turns into an empty bar.
  // Otherwise 50 of 200 gives 0.25, and 130 of 100 is held at 1.
  const float f = value / max;
  return std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 0.f;
}
}  // namespace

void VitalsBar::SetFill(Image* fill) { m_Fill = fill; }

float VitalsBar::Shown() const {
  const Image* fill = m_Fill.Get();
  return fill ? fill->FillAmount() : 0.f;
}

void VitalsBar::Update() {
  Image* fill = m_Fill.Get();
  if (!fill) return;
  PlayerEventHandler* player = Player();
  // Stays 0 without a player or with an unknown name, so the bar empties instead of keeping its
  // last value.
  float shown = 0;
  if (player) {
    if (m_Vital == "Health") {
      shown = Fraction(player->Health.Current(), player->Health.MaxHealth());
    } else if (m_Vital == "Stamina") {
      shown = Fraction(player->Stamina.Get(), STAT_MAX);
    } else if (m_Vital == "Thirst") {
      shown = Fraction(player->Thirst.Get(), STAT_MAX);
    } else if (m_Vital == "Hunger") {
      shown = Fraction(player->Hunger.Get(), STAT_MAX);
    } else if (!m_Reported) {
      // Set before logging, as this branch would otherwise write the same error on every update.
      m_Reported = true;
      VitalsBarLog().ErrF("\"{0}\": unknown vital \"{1}\" (expected Health, Stamina, Thirst or Hunger)",
                          Object().Name(), m_Vital);
    }
  }
  // Writes only on a change, so an unchanged vital leaves the image alone.
  if (fill->FillAmount() != shown) fill->SetFillAmount(shown);
}

DROVANEL_COMPONENT(VitalsBar);
void VitalsBar::Register(ComponentRegistry& registry) {
  registry.Register<VitalsBar>("VitalsBar").Field("m_Vital", &VitalsBar::m_Vital).Field("m_Fill", &VitalsBar::m_Fill);
}

}  // namespace drovanel
