/*
 * Checks an image's settings before storing them and registers its scene fields. Fields with a
 * rule to keep are registered through their setters, so values set that way meet the same checks;
 * the sprite name and the two switches are bound directly.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void Image::SetType(ImageType t) {
  if (static_cast<int>(t) < 0 || static_cast<int>(t) > static_cast<int>(ImageType::Filled)) {
    Console::Write(Console::Level::Warning, "Image on \"" + Name() + "\": unknown image type, keeping the current one");
    return;
  }
  _type = t;
}

void Image::SetFillMethod(FillMethod m) {
  if (static_cast<int>(m) < 0 || static_cast<int>(m) > static_cast<int>(FillMethod::Radial360)) {
    Console::Write(Console::Level::Warning,
                   "Image on \"" + Name() + "\": unknown fill method, keeping the current one");
    return;
  }
  _fillMethod = m;
}

void Image::SetFillAmount(float amount) {
  // Clamping would let a NaN through, since its comparisons are all false; infinities do clamp, to
  // 0 or 1.
  if (std::isnan(amount)) return;
  _fillAmount = std::clamp(amount, 0.f, 1.f);
}

void Image::SetSpriteBorder(float pixels) { _spriteBorder = std::isfinite(pixels) && pixels > 0 ? pixels : 0; }

// The range is the same for every fill method, so a horizontal fill can also hold 2 or 3.
void Image::SetFillOrigin(int32_t origin) { _fillOrigin = std::clamp(origin, 0, 3); }

void Image::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Image>("Image");
  AddGraphicFields(type);
  type.Field("sprite", &Image::_sprite)
      .Setter("type", &Image::SetType)
      .Setter("fillMethod", &Image::SetFillMethod)
      .Setter("fillAmount", &Image::SetFillAmount)
      .Setter("fillOrigin", &Image::SetFillOrigin)
      .Field("fillClockwise", &Image::_fillClockwise)
      .Field("preserveAspect", &Image::_preserveAspect)
      .Setter("spriteBorder", &Image::SetSpriteBorder);
}

}  // namespace drovanel
