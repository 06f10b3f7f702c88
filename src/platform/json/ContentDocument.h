#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/Json.h"

namespace drovanel::json {

// `s` in double quotes, as problems name keys and values.
std::string Quoted(std::string_view s);
// Equal when letter case is ignored (ASCII).
bool SameIgnoringCase(std::string_view a, std::string_view b);

// One content document being read, and its problems: each is a line naming the file (and what in
// it is wrong), told to the log as it is found and kept for whoever asked for the document.
class ContentDocument {
 public:
  using Log = std::function<void(const std::string&)>;
  ContentDocument(std::string file, Log log) : _file(std::move(file)), _log(std::move(log)) {}

  const std::string& File() const { return _file; }

  // The text as one JSON object whose members are among `allowed` (letter case ignored). Not a
  // JSON document, or not an object: the problem ends with `consequence` ("the item database is
  // empty") and the answer is null. Unknown members are problems too, but the document is kept.
  std::optional<Json> ReadObject(std::string_view text, const std::vector<std::string_view>& allowed,
                                 std::string_view consequence);

  // Every member of `object` whose key is not among `allowed` is a problem, worded by `message(key)`.
  template <class Message>
  void CheckKeys(const Json& object, const std::vector<std::string_view>& allowed, Message message) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (std::string_view key : allowed) known = known || SameIgnoringCase(it.key(), key);
      if (!known) Error(message(it.key()));
    }
  }

  void Error(std::string message);
  // The problems so far, in the order they were found; the document keeps none of them.
  std::vector<std::string> TakeErrors() { return std::exchange(_errors, {}); }

 private:
  std::string _file;
  Log _log;
  std::vector<std::string> _errors;
};

}  // namespace drovanel::json
