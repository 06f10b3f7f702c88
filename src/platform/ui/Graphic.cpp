/*
 * Multiplies colour, tint and group transparency channel by channel; the groups above affect alpha
 * only.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"

namespace drovanel {

Color Graphic::DrawColor() const {
  const float alpha = CanvasGroup::EffectiveAlpha(Object());
  return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * alpha};
}

}  // namespace drovanel
