/*
 * Reads a text as a JSON object and collects what is wrong with it. A text that fails to parse or
 * is not an object ends the read with null, while unknown keys are reported and the object is
 * still returned. Problems pass through Error, which logs and stores them.
 */
#include "platform/json/ContentDocument.h"

namespace drovanel::json {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds A to Z by hand, so the result does not depend on the locale and other bytes must match
  // exactly.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::optional<Json> ContentDocument::ReadObject(std::string_view text, const std::vector<std::string_view>& allowed,
                                                std::string_view consequence) {
  std::string parseError;
  std::optional<Json> document = Parse(text, &parseError);
  if (!document) {
    Error(_file + ": not a JSON document (" + parseError + "); " + std::string(consequence));
    return std::nullopt;
  }
  if (!document->is_object()) {
    Error(_file + ": expected a JSON object, got " + std::string(KindName(*document)) + "; " + std::string(consequence));
    return std::nullopt;
  }
  CheckKeys(*document, allowed, [&](const std::string& key) { return _file + ": key " + Quoted(key) + ": unknown key"; });
  return document;
}

void ContentDocument::Error(std::string message) {
  // Logging comes first because the next line moves the message away.
  if (_log) _log(message);
  _errors.push_back(std::move(message));
}

}  // namespace drovanel::json
