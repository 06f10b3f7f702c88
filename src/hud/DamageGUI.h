#pragma once
#include <cstdint>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "hud/ImageFader.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class RectTransform;
struct HealthEventData;

// Feedback of the player losing health: a blood overlay as strong as the blow (a loss of 30
// aims at full strength), and for blows from a point in the world an indicator around the
// screen centre pointing towards where the blow came from while it fades.
class DamageGUI : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  // The player's approved health changes; healing shows nothing.
  void On_HealthChanged(const HealthEventData& data);

  ImageFader& BloodScreenFader() { return m_BloodScreenFader; }
  ImageFader& IndicatorFader() { return m_IndicatorFader; }
  void SetIndicator(RectTransform* indicator);
  const Vector3& LastHitPoint() const { return m_LastHitPoint; }
  // Degrees about the screen's forward axis from the view direction to the last hit point
  // (0 ahead, negative to the right, 180 behind); 0 when either lies straight up or down.
  float IndicatorAngle();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlaceIndicator();

  ImageFader m_BloodScreenFader;
  ImageFader m_IndicatorFader;
  Ref<RectTransform> m_IndicatorRT;
  int32_t m_IndicatorDistance = 128;
  Vector3 m_LastHitPoint{0};

  Ref<PlayerEventHandler> m_ConnectedPlayer;
  ListenerId m_HealthListener = 0;
};

}  // namespace drovanel
