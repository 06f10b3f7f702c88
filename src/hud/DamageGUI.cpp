/*
 * Turns health losses into screen feedback. Start subscribes to the player's health changes; each
 * loss starts the blood fade and, when it has a hit point, stores that point and starts the
 * indicator fade. Update keeps re-placing the indicator until its fade ends, so it follows the
 * player's turning and moving.
 */
#include "hud/DamageGUI.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "entities/PlayerEventHandler.h"
#include "hud/HudFields.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {
const Vector3 UP{0, 1, 0};

// The direction on the ground plane, normalized; nullopt for one straight up or down.
std::optional<Vector3> Flat(const Vector3& v) {
  const Vector3 flat(v.x, 0, v.z);
  const float length = glm::length(flat);
  // Written as a negated comparison so that a NaN length is refused too, not only one too short to
  // divide by.
  if (!(length > 1e-6f)) return std::nullopt;
  return flat / length;
}
}  // namespace

DROVANEL_COMPONENT(DamageGUI);
void DamageGUI::Register(ComponentRegistry& registry) {
  registry.Register<DamageGUI>("DamageGUI")
      .Field("m_BloodScreenFader", &DamageGUI::m_BloodScreenFader)
      .Field("m_IndicatorFader", &DamageGUI::m_IndicatorFader)
      .Field("m_IndicatorRT", &DamageGUI::m_IndicatorRT)
      .Field("m_IndicatorDistance", &DamageGUI::m_IndicatorDistance);
}

void DamageGUI::SetIndicator(RectTransform* indicator) { m_IndicatorRT = indicator; }

void DamageGUI::Start() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  m_ConnectedPlayer = player;
  m_HealthListener = player->ChangeHealth.AddListener(this, &DamageGUI::On_HealthChanged);
}

void DamageGUI::OnDestroy() {
  if (PlayerEventHandler* player = m_ConnectedPlayer.Get()) player->ChangeHealth.RemoveListener(m_HealthListener);
  m_ConnectedPlayer.Reset();
}

void DamageGUI::On_HealthChanged(const HealthEventData& data) {
  // The negated form also drops a NaN change, along with healing and zero.
  if (!(data.Delta < 0)) return;
  // The value keeps its sign: a loss of 15 passes -0.5.
  m_BloodScreenFader.DoFadeCycle(*this, data.Delta / 30.f);
  // A hit point of exactly zero stands for a blow without a place, so the indicator and the last
  // point stay untouched.
  if (data.HitPoint != Vector3(0.0f)) {
    m_LastHitPoint = data.HitPoint;
    m_IndicatorFader.DoFadeCycle(*this, 1);
    // Placed at once, so the indicator does not start out at the angle of an earlier blow.
    PlaceIndicator();
  }
}

float DamageGUI::IndicatorAngle() {
  PlayerEventHandler* player = Player();
  if (!player) return 0;
  Vector3 look = player->LookDirection.Get();
  // A zero look direction has no heading, so the body's forward direction stands in.
  if (look == Vector3(0.0f)) look = player->GetTransform().Forward();
  const std::optional<Vector3> from = Flat(look);
  const std::optional<Vector3> to = Flat(m_LastHitPoint - player->GetTransform().Position());
  if (!from || !to) return 0;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
  // clamp prevents that.
  const float angle = glm::degrees(std::acos(std::clamp(glm::dot(*from, *to), -1.f, 1.f)));
  // acos gives only 0 to 180, so the side comes from the cross product. Looking along (0, 0, 1),
  // it is (-1, 0, 0); a hit towards (1, 0, 0) gives a dot of -1 and so -90.
  return glm::dot(glm::cross(*from, UP), *to) < 0 ? -angle : angle;
}

void DamageGUI::PlaceIndicator() {
  RectTransform* indicator = m_IndicatorRT.Get();
  if (!indicator) return;
  Transform& t = indicator->GetTransform();
  t.SetLocalEulerAngles(Vector3(0, 0, IndicatorAngle()));
  // The rotated up vector puts the indicator on a circle around its anchor: at -90 degrees it is
  // (1, 0), which with a distance of 128 gives (128, 0).
  const Vector3 up = t.LocalRotation() * UP;
  indicator->SetAnchoredPosition(Vector2(up.x, up.y) * static_cast<float>(m_IndicatorDistance));
}

void DamageGUI::Update() {
  if (m_IndicatorFader.Fading()) PlaceIndicator();
}

}  // namespace drovanel
