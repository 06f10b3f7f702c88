#include "platform/log/LogText.h"

#include <algorithm>
#include <cstdint>

namespace drovanel::logtext {
namespace {

constexpr char HEX[] = "0123456789abcdef";

// Length of the well-formed UTF-8 sequence at the start of `text` and its code point; 0 when
// the first byte does not begin one (RFC 3629: no overlong forms, no surrogates, nothing past
// U+10FFFF).
size_t Sequence(std::string_view text, uint32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  size_t length;
  uint8_t low = 0x80, high = 0xbf;  // the allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    codePoint = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    codePoint = lead & 0x0fu;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = byte(i);
    if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xbf)) return 0;
    codePoint = (codePoint << 6) | (next & 0x3fu);
  }
  return length;
}

// Characters that end a line or change the direction or meaning of what follows on a terminal.
bool IsControl(uint32_t c) {
  return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x200e || c == 0x200f || c == 0x2028 ||
         c == 0x2029 || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

void AppendByteEscape(std::string& out, uint8_t b) {
  out.append("\\x");
  out.push_back(HEX[b >> 4]);
  out.push_back(HEX[b & 0x0f]);
}

void AppendControl(std::string& out, uint32_t c) {
  switch (c) {
    case '\n':
      out.append("\\n");
      return;
    case '\r':
      out.append("\\r");
      return;
    case '\t':
      out.append("\\t");
      return;
    default:
      break;
  }
  if (c < 0x80) {
    AppendByteEscape(out, static_cast<uint8_t>(c));
    return;
  }
  out.append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(HEX[(c >> shift) & 0x0f]);
}

// Escapes `text` into `out` up to `limit` bytes of it; answers how many bytes were taken.
size_t EscapeInto(std::string& out, std::string_view text, size_t limit) {
  size_t at = 0;
  while (at < text.size()) {
    uint32_t codePoint = 0;
    const size_t length = Sequence(text.substr(at), codePoint);
    const size_t taken = length == 0 ? 1 : length;
    if (at + taken > limit) break;
    if (length == 0) {
      AppendByteEscape(out, static_cast<uint8_t>(text[at]));
    } else if (IsControl(codePoint)) {
      AppendControl(out, codePoint);
    } else {
      out.append(text.substr(at, length));
    }
    at += taken;
  }
  return at;
}

// Fast path: most log lines are plain printable ASCII.
bool IsPlain(std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x20 || c >= 0x7f) return false;
  }
  return true;
}

}  // namespace

std::string Escape(std::string_view text) {
  if (IsPlain(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  EscapeInto(out, text, text.size());
  return out;
}

std::string Quote(std::string_view text, size_t limit) {
  std::string out;
  out.reserve(std::min(text.size(), limit) + 24);
  const size_t taken = EscapeInto(out, text, limit);
  if (taken < text.size()) out.append("... (").append(std::to_string(text.size())).append(" bytes)");
  return out;
}

}  // namespace drovanel::logtext
