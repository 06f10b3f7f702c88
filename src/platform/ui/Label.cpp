#include "platform/ui/Label.h"

#include <cmath>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void Label::SetFontSize(float size) {
  if (std::isfinite(size) && size > 0) _fontSize = size;
}

void Label::SetAlignment(TextAnchor alignment) {
  if (static_cast<int>(alignment) < 0 || static_cast<int>(alignment) > static_cast<int>(TextAnchor::LowerRight)) {
    Console::Write(Console::Level::Warning, "Label on \"" + Name() + "\": unknown alignment, keeping the current one");
    return;
  }
  _alignment = alignment;
}

void Label::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Label>("Label");
  AddGraphicFields(type);
  type.Field("text", &Label::_text).Setter("fontSize", &Label::SetFontSize).Setter("alignment", &Label::SetAlignment);
}

}  // namespace drovanel
