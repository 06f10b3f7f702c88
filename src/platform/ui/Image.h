#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace drovanel {

class ComponentRegistry;

// A picture on the screen: a sprite (by name; none draws a plain rectangle) tinted by a colour,
// optionally drawn only in part (`Filled`: fill amount 0..1, horizontally from the left or right,
// vertically from the bottom or top, or radially), optionally keeping the sprite's proportions.
// `Sliced` pictures keep their border (`spriteBorder` pixels of the sprite on every side, drawn at
// the canvas's scale) and stretch only the middle, so rounded windows and buttons stay round at
// any size.
class Image : public Graphic {
  DROVANEL_COMPONENT_CLASS(Image, Graphic)
 public:
  enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  friend DROVANEL_ENUM_NAMES(ImageType, Simple, Sliced, Tiled, Filled)
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  friend DROVANEL_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
  ImageType Type() const { return _type; }
  void SetType(ImageType t);
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m);
  float FillAmount() const { return _fillAmount; }
  // Always kept within 0..1; a value that is not a number leaves the amount as it was.
  void SetFillAmount(float amount);
  // Where filling starts: for horizontal fills 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
  // radial fills 0..3 = bottom, right, top, left edge.
  int32_t FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int32_t origin);
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  float SpriteBorder() const { return _spriteBorder; }
  // Negative or not a number: no border.
  void SetSpriteBorder(float pixels);
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

  static void Register(ComponentRegistry& registry);

 private:
  std::string _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  float _fillAmount = 1;
  int32_t _fillOrigin = 0;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
  float _spriteBorder = 0;
};

}  // namespace drovanel
