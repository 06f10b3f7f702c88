/*
 * Stores a label's text, size and alignment, marking the layout dirty only when a value really
 * changes. The scene fields go through the same setters.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiTree.h"

namespace drovanel {

void Label::SetText(std::string text) {
  // Setting the same text again, say every frame, costs a comparison and no new layout.
  if (text == _text) return;
  _text = std::move(text);
  ui_detail::MarkLayoutDirty(*this);
}

void Label::SetFontSize(float size) {
  // The old size also stays when the new one is refused, so the stored size remains finite and
  // positive.
  if (!std::isfinite(size) || size <= 0 || size == _fontSize) return;
  _fontSize = size;
  ui_detail::MarkLayoutDirty(*this);
}

void Label::SetAlignment(TextAnchor alignment) {
  if (static_cast<int>(alignment) < 0 || static_cast<int>(alignment) > static_cast<int>(TextAnchor::LowerRight)) {
    Console::Write(Console::Level::Warning, "Label on \"" + Name() + "\": unknown alignment, keeping the current one");
    return;
  }
  if (alignment == _alignment) return;
  _alignment = alignment;
  ui_detail::MarkLayoutDirty(*this);
}

void Label::Register(ComponentRegistry& registry) {
  auto type = registry.Register<Label>("Label");
  AddGraphicFields(type);
  type.Setter("text", &Label::SetText)
      .Setter("fontSize", &Label::SetFontSize)
      .Setter("alignment", &Label::SetAlignment);
}

}  // namespace drovanel
