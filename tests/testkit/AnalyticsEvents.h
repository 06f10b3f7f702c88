#pragma once
// The analytics events a test run wrote: the local provider's day files in the data folder.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "platform/json/Json.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsEventWriter.h"
#include "services/LocalAnalyticsProvider.h"

namespace drovanel::testing {

// Waits until the app's local analytics provider has written every event reported so far.
inline bool FlushAppAnalytics() {
  auto* local = dynamic_cast<LocalAnalyticsProvider*>(AppModel::AnController().Provider());
  return local && local->Writer().Flush(std::chrono::seconds(10));
}

// Every line of the day files under `dataDir`/analytics, parsed, oldest day first. A line that is
// not JSON is kept as a discarded value, so a test sees it.
inline std::vector<json::Json> ReadAnalyticsLines(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> days;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::path(dataDir) / "analytics", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("events-") && name.ends_with(".jsonl")) days.push_back(entry.path());
  }
  std::sort(days.begin(), days.end());
  std::vector<json::Json> lines;
  for (const fs::path& day : days) {
    std::ifstream in(day);
    for (std::string line; std::getline(in, line);) lines.push_back(json::Json::parse(line, nullptr, false));
  }
  return lines;
}

// The names of those events, in order.
inline std::vector<std::string> AnalyticsEventNames(const std::string& dataDir) {
  std::vector<std::string> names;
  for (const json::Json& line : ReadAnalyticsLines(dataDir))
    names.push_back(line.is_object() && line.contains("name") ? line["name"].get<std::string>() : "(not JSON)");
  return names;
}

}  // namespace drovanel::testing
