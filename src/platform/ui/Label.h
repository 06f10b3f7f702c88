#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace drovanel {

class ComponentRegistry;

// Text on the screen, placed in its object's rectangle by its alignment. The font size is in
// canvas units. A new text, font size or alignment marks the canvas for layout.
class Label : public Graphic {
  DROVANEL_COMPONENT_CLASS(Label, Graphic)
 public:
  const std::string& Text() const { return _text; }
  void SetText(std::string text);
  float FontSize() const { return _fontSize; }
  // Sizes that are not numbers or not above zero are ignored.
  void SetFontSize(float size);
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment);

  static void Register(ComponentRegistry& registry);

 private:
  std::string _text;
  float _fontSize = 24;
  TextAnchor _alignment = TextAnchor::UpperLeft;
};

}  // namespace drovanel
