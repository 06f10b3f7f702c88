#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

// A line of text on the screen.
class Label : public Component {
 public:
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }

  static void Register(class ComponentRegistry& registry);

 private:
  std::string _text;
  Color _color{1, 1, 1, 1};
  float _fontSize = 24;
};

}  // namespace drovanel
