/*
 * Applies visibility, colour and spacing to four arm images, looking each one up through its
 * reference on every call so that a missing arm does not stop the others.
 */
#include "hud/DynamicCrosshair.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {

void Place(const Ref<Image>& arm, const Vector2& position) {
  Image* image = arm.Get();
  if (!image) return;
  if (RectTransform* rect = image->GetComponent<RectTransform>()) rect->SetAnchoredPosition(position);
}

}  // namespace

void DynamicCrosshair::SetActive(bool active) {
  for (const Ref<Image>* arm : {&m_Left, &m_Right, &m_Down, &m_Up})
    if (Image* image = arm->Get()) image->Object().SetActive(active);
}

void DynamicCrosshair::SetColor(const Color& color) {
  for (const Ref<Image>* arm : {&m_Left, &m_Right, &m_Down, &m_Up})
    if (Image* image = arm->Get()) image->SetColor(color);
}

void DynamicCrosshair::SetDistance(float distance) {
  // Stored even when arms are missing, because CrosshairData reads it back as the starting point
  // of its next easing step.
  m_Distance = distance;
  Place(m_Left, {-distance, 0});
  Place(m_Right, {distance, 0});
  Place(m_Down, {0, -distance});
  Place(m_Up, {0, distance});
}

}  // namespace drovanel
