/*
 * Bounds an image's fill and names the image and label fields that the registry exposes.
 */
#include <cmath>
#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {

void Image::SetFillAmount(float amount) {
  // std::clamp would let NaN through, so it is dropped and the old amount stays; 1.5 becomes 1.
  if (std::isnan(amount)) return;
  _fillAmount = std::clamp(amount, 0.f, 1.f);
}

void Image::Register(ComponentRegistry& registry) {
  // fillAmount goes through its setter so values from the registry are clamped too.
  registry.Register<Image>("Image")
      .Field("sprite", &Image::_sprite)
      .Field("color", &Image::_color)
      .Field("type", &Image::_type)
      .Field("fillMethod", &Image::_fillMethod)
      .Setter("fillAmount", &Image::SetFillAmount);
}

void Label::Register(ComponentRegistry& registry) {
  registry.Register<Label>("Label")
      .Field("text", &Label::_text)
      .Field("color", &Label::_color)
      .Field("fontSize", &Label::_fontSize);
}

}  // namespace drovanel
