#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace drovanel::logtext {

// Outside text (a server's answer, a decrypted cache, a file someone else wrote) reaches the log
// only through these, so that it can neither start a line of its own nor drive the terminal.

// How much of a piece of outside text a log line quotes, in bytes of the original.
constexpr size_t QUOTE_LIMIT = 200;

// The text with every byte that could end a line or talk to a terminal written as an escape:
// "\n", "\r", "\t", "\x1b" and the like for the C0 controls and DEL, "\u0085" for the C1 controls
// and the Unicode line, paragraph and direction controls, and "\xff" for each byte that is not
// part of well-formed UTF-8 (stray continuation bytes, overlong forms, surrogates, truncated
// sequences). Everything else, well-formed UTF-8 included, is kept as it is; a backslash stays a
// backslash, so escaping text that was escaped already changes nothing.
std::string Escape(std::string_view text);

// Escape() of at most the first `limit` bytes, cut before a character rather than inside one;
// a cut text ends with "... (N bytes)", N being the length of the whole text.
std::string Quote(std::string_view text, size_t limit = QUOTE_LIMIT);

}  // namespace drovanel::logtext
