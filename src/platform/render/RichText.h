#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

// A run of text in one colour.
struct TextRun {
  std::string text;
  Color color;
};

// Splits a label's text at its markup: <color=NAME> or <color=#RRGGBB> / <color=#RRGGBBAA> ...
// </color> change the colour (nested tags return to the outer colour), <b>, <i> and <size=N> with
// their closing tags are dropped (one font, one size per label). Anything else in angle brackets
// stays as text. Runs take `base` where no tag says otherwise; a tag's colour keeps the base's
// alpha times its own.
std::vector<TextRun> ParseRichText(const std::string& text, const Color& base);

}  // namespace drovanel
