/*
 * Drives one crosshair from the player's state. The owner calls SetActive when the crosshair
 * should appear or vanish and Update once per frame while it is the current one. Both branch on
 * the type: the dynamic kind passes the work to its four arms, the simple kind to its image.
 */
#include "hud/CrosshairData.h"

#include <algorithm>
#include <cmath>

#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

// How fast the arms follow the movement: the share of the way covered per second.
constexpr float ARM_FOLLOW_RATE = 10;

void CrosshairData::SetActive(bool active) {
  if (m_Type == CrosshairType::Dynamic) {
    m_Crosshair.SetActive(active);
    return;
  }
  Image* image = m_Image.Get();
  if (!image) return;
  image->SetEnabled(active);
  // The picture and size are set on hiding too, so whichever crosshair is shown last decides what
  // a shared image looks like.
  image->SetSprite(m_Sprite);
  if (RectTransform* rect = image->GetComponent<RectTransform>()) rect->SetSizeDelta(m_Size);
}

bool CrosshairData::IsOnTarget(const PlayerEventHandler& player) {
  const auto& raycast = player.RaycastData.Get();
  if (raycast && raycast->ObjectIsHitBox()) return true;
  return player.Aim.Active() && player.AimTarget.Get().Get() != nullptr;
}

float CrosshairData::TargetDistance(const PlayerEventHandler& player) const {
  if (player.Crouch.Active()) return m_CrouchDistance;
  if (player.Walk.Active()) return m_WalkDistance;
  if (player.Run.Active()) return m_RunDistance;
  if (player.Jump.Active()) return m_JumpDistance;
  return m_IdleDistance;
}

void CrosshairData::Update(const PlayerEventHandler& player, float deltaTime) {
  const Color& color = IsOnTarget(player) ? m_OnEntityColor : m_NormalColor;
  if (m_Type == CrosshairType::Dynamic) {
    m_Crosshair.SetColor(color);
    // A long frame (a hitch, a loaded game) lands on the target rather than past it.
    const float t = std::clamp(deltaTime * ARM_FOLLOW_RATE, 0.f, 1.f);
    // Each frame covers a share of the remaining way: at 0.02 s t is 0.2, so going from 32 to 48
    // gives 35.2, then 37.76. From 0.1 s on, t is 1.
    const float from = m_Crosshair.Distance();
    const float to = TargetDistance(player);
    // Clamping lets NaN through; jumping to the target then keeps NaN out of the stored distance,
    // where later frames would carry it on.
    m_Crosshair.SetDistance(std::isfinite(t) ? from + (to - from) * t : to);
    return;
  }
  if (Image* image = m_Image.Get()) image->SetColor(color);
}

}  // namespace drovanel
