#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace drovanel::testing {

// The name of a parameterised test's case made from any text, so that a test is listed by what it
// tries rather than by the raw bytes of its parameter: letters and digits are kept, every run of
// anything else becomes one "_" (GoogleTest accepts nothing else), and "Empty" stands for no text.
std::string CaseName(std::string_view text);
// CaseName(text) after the case's position, for tables whose texts may repeat or be empty:
// (3, "inGameConfig.pointsPerLevel") -> "3_inGameConfig_pointsPerLevel".
std::string NumberedCaseName(size_t index, std::string_view text);

}  // namespace drovanel::testing
