/*
 * Turns a label's markup into coloured runs in one pass, with a stack of colours whose top is the
 * one in force. Characters gather in a buffer that is flushed before the colour changes, so a run
 * has one colour and is never empty. A tag that isn't known, or a colour that can't be read, is
 * kept as ordinary characters.
 */
#include "platform/render/RichText.h"

#include <cctype>
#include <optional>
#include <utility>

namespace drovanel {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseColor(std::string value) {
  // A lone quote is both front and back, hence the check for two characters.
  if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value[0] == '#') {
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    // Alpha stays 1 when there are six digits.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
      const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // The digits "80" give 8 * 16 + 0 = 128, about 0.502.
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  static const std::pair<const char*, Color> NAMES[] = {
      {"white", {1, 1, 1, 1}},           {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},        {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
  };
  for (auto& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, color] : NAMES)
    if (value == name) return color;
  return std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, const Color& base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  std::string current;
  auto flush = [&] {
    // Reads the top of the stack, so it must run before a push or pop.
    if (!current.empty()) runs.push_back({std::move(current), stack.back()});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string::npos) {
        const std::string tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag.rfind("color=", 0) == 0) {
          if (std::optional<Color> c = ParseColor(tag.substr(6))) {
            flush();
            // Multiplied by the base's alpha, not the outer tag's: nested alphas don't add up.
            // Base alpha 0.5 and a tag's 0.5 give 0.25.
            stack.push_back({c->r, c->g, c->b, c->a * base.a});
          } else {
            known = false;
          }
        } else if (tag == "/color") {
          flush();
          // The base colour is never popped, so a stray closing tag changes nothing.
          if (stack.size() > 1) stack.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                   tag.rfind("size=", 0) == 0) {
          // one font and one size per label
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // Takes one character and looks again from the next: "<<b>x" gives "<x".
    current += text[i++];
  }
  flush();
  return runs;
}

}  // namespace drovanel
