/*
 * Every late frame compares the main camera's height with the water at its position, moves a 0..1
 * amount towards the answer and scales the tint's alpha on the Image by it. Start finds that Image
 * first and hides it at once, as the amount begins at 0.
 */
#include "world/UnderwaterView.h"

#include <algorithm>

#include "core/IWaterQuery.h"
#include "core/log/LogManager.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace drovanel {

namespace {

ILog& UnderwaterViewLog() {
  static ILog& log = LogManager::GetLogger("UnderwaterView");
  return log;
}

}  // namespace

void UnderwaterView::Start() {
  _image = GetComponent<Image>();
  if (!_image) {
    UnderwaterViewLog().ErrF("{0}: UnderwaterView needs an Image on its object; the view is not tinted under water",
                             Name());
    SetEnabled(false);
    return;
  }
  Show();
}

bool UnderwaterView::CameraUnderwater() const {
  const Camera* camera = Camera::Main(GetWorld());
  const IWaterQuery* water = GetWorld().Services().Find<IWaterQuery>();
  if (!camera || !water) return false;
  const Vector3 eye = camera->GetTransform().Position();
  // The water may also return a sample for a point above its surface, so the height still has to
  // be compared.
  const std::optional<WaterSample> sample = water->WaterAt(eye);
  return sample && eye.y < sample->surfaceHeight;
}

void UnderwaterView::LateUpdate() {
  _underwater = CameraUnderwater();
  const float dt = GetWorld().GetClock().DeltaTime();
  // With a fade time of 0.25 s, a frame of 0.05 s moves the amount by 0.2; a fade time of 0 or
  // less switches fully in one frame.
  const float step = m_FadeTime > 0 ? dt / m_FadeTime : 1.f;
  const float before = _amount;
  _amount = std::clamp(_amount + (_underwater ? step : -step), 0.f, 1.f);
  if (_amount != before) Show();
}

void UnderwaterView::Show() {
  Image* image = _image.Get();
  if (!image) return;
  image->SetColor(Color{m_Tint.r, m_Tint.g, m_Tint.b, m_Tint.a * _amount});
  image->SetEnabled(_amount > 0);
}

DROVANEL_COMPONENT(UnderwaterView);
void UnderwaterView::Register(ComponentRegistry& registry) {
  registry.Register<UnderwaterView>("UnderwaterView")
      .Field("m_Tint", &UnderwaterView::m_Tint)
      .Field("m_FadeTime", &UnderwaterView::m_FadeTime);
}

}  // namespace drovanel
