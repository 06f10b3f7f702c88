#pragma once
// The configuration document and the item records as JSON text.
//
// FillFromJsonText: the text must be a JSON object. Members present replace the record's
// members with newly built values, members absent keep theirs, unknown keys are ignored, keys
// match exactly first and then without regard to letter case, and types are strict (3.9 or true
// is not an int). On any failure it throws std::runtime_error whose text names the key path and
// what was expected, and the record is left exactly as it was.
//
// ToJsonText: compact JSON with the keys in declared order.
#include <string>
#include <string_view>

#include "config/GameStateDto.h"

namespace drovanel {

void FillFromJsonText(GameStateDto& record, std::string_view text);
void FillFromJsonText(SimpleItemDto& record, std::string_view text);
void FillFromJsonText(SimpleItemChanceDto& record, std::string_view text);
void FillFromJsonText(ItemDto& record, std::string_view text);
void FillFromJsonText(FloatPropertyItemDto& record, std::string_view text);

std::string ToJsonText(const GameStateDto& record);
std::string ToJsonText(const SimpleItemDto& record);
std::string ToJsonText(const SimpleItemChanceDto& record);
std::string ToJsonText(const ItemDto& record);
std::string ToJsonText(const FloatPropertyItemDto& record);

// As FillFromJsonText, but answers false (and fills `error`) instead of throwing.
bool TryFillFromJsonText(GameStateDto& record, std::string_view text, std::string* error = nullptr);

}  // namespace drovanel
