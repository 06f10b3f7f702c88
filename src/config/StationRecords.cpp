#include "config/StationRecords.h"

#include "config/RecordJson.h"

namespace drovanel {
namespace {

template <class R>
std::string Text(const R& record) {
  return config_json::ToJson(record).dump();
}

// Each key is read into a copy on its own, so one key of the wrong type costs only that key.
template <class R>
bool Read(std::string_view text, R& record, std::vector<std::string>& problems) {
  std::string error;
  const std::optional<json::Json> document = json::Parse(text, &error);
  if (!document) {
    problems.push_back("not JSON: " + error);
    return false;
  }
  if (!document->is_object()) {
    problems.push_back("expected an object, got " + std::string(json::KindName(*document)));
    return false;
  }
  for (auto it = document->begin(); it != document->end(); ++it) {
    // null is how the document writes a value that was never there (an empty slot, a station
    // never stamped): the record keeps its default.
    if (it.value().is_null()) continue;
    json::Json single = json::Json::object();
    single[it.key()] = it.value();
    R copy = record;
    try {
      config_json::Fill(copy, single, "");
      record = std::move(copy);
    } catch (const json::JsonError& e) {
      problems.push_back(e.what());
    }
  }
  return true;
}

}  // namespace

std::string StationRecordText(const SmeltingStationDto& record) { return Text(record); }
std::string StationRecordText(const OneItemDto& record) { return Text(record); }
std::string StationRecordText(const AnvilDto& record) { return Text(record); }
bool ReadStationRecord(std::string_view text, SmeltingStationDto& record, std::vector<std::string>& problems) {
  return Read(text, record, problems);
}
bool ReadStationRecord(std::string_view text, OneItemDto& record, std::vector<std::string>& problems) {
  return Read(text, record, problems);
}
bool ReadStationRecord(std::string_view text, AnvilDto& record, std::vector<std::string>& problems) {
  return Read(text, record, problems);
}

}  // namespace drovanel
