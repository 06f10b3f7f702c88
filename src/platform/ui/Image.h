#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

// A picture on the screen: a sprite tinted by a colour, optionally drawn only in part
// (fill amount 0..1, horizontally from the left, vertically from the bottom, or radially).
class Image : public Component {
 public:
  enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
  const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  ImageType Type() const { return _type; }
  void SetType(ImageType t) { _type = t; }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  float FillAmount() const { return _fillAmount; }
  // Always kept within 0..1; a value that is not a number leaves the amount as it was.
  void SetFillAmount(float amount);

  static void Register(class ComponentRegistry& registry);

 private:
  std::string _sprite;
  Color _color{1, 1, 1, 1};
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  float _fillAmount = 1;
};

}  // namespace drovanel
