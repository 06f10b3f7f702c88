/*
 * Turns records into JSON text and back for the types that are loaded or saved on their own.
 * Reading parses the text, fills a copy through config_json::Fill and then moves the copy over the
 * record; writing builds an ordered JSON value and dumps it. The work sits in two private
 * templates, and the public overloads merely select the record type.
 */
#include "config/GameStateJson.h"

#include <exception>
#include <utility>

#include "config/RecordJson.h"

namespace drovanel {
namespace {

json::Json ParseOrThrow(std::string_view text) {
  std::string error;
  std::optional<json::Json> parsed = json::Parse(text, &error);
  if (!parsed) throw json::JsonError("(document): not JSON: " + error);
  // Dereferencing the optional gives an lvalue, so without the move the whole parsed tree would be
  // copied.
  return std::move(*parsed);
}

// Fills a copy and commits it only when the whole text was read.
template <class R>
void FillCommitted(R& record, std::string_view text) {
  const json::Json document = ParseOrThrow(text);
  // Starting from the present record rather than an empty one is what lets absent members keep
  // their values. Fill writes members one after another, so a throw halfway leaves only this copy
  // partly changed.
  R filled = record;
  config_json::Fill(filled, document, "");
  record = std::move(filled);
}

template <class R>
std::string Dump(const R& record) {
  // Text set by code (not read from JSON) may hold bad UTF-8; it must not stop a save.
  return config_json::ToJson(record).dump(-1, ' ', false, json::OrderedJson::error_handler_t::replace);
}

}  // namespace

void FillFromJsonText(GameStateDto& record, std::string_view text) { FillCommitted(record, text); }
void FillFromJsonText(SimpleItemDto& record, std::string_view text) { FillCommitted(record, text); }
void FillFromJsonText(SimpleItemChanceDto& record, std::string_view text) {
  FillCommitted(record, text);
}
void FillFromJsonText(ItemDto& record, std::string_view text) { FillCommitted(record, text); }
void FillFromJsonText(FloatPropertyItemDto& record, std::string_view text) {
  FillCommitted(record, text);
}

std::string ToJsonText(const GameStateDto& record) { return Dump(record); }
std::string ToJsonText(const SimpleItemDto& record) { return Dump(record); }
std::string ToJsonText(const SimpleItemChanceDto& record) { return Dump(record); }
std::string ToJsonText(const ItemDto& record) { return Dump(record); }
std::string ToJsonText(const FloatPropertyItemDto& record) { return Dump(record); }

// The record needs no restoring in the catch block, because FillFromJsonText assigns to it only as
// its last step.
bool TryFillFromJsonText(GameStateDto& record, std::string_view text, std::string* error) {
  try {
    FillFromJsonText(record, text);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace drovanel
