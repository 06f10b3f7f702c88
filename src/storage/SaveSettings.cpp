/*
 * Turns the JSON content into checked settings and keeps them for later calls. Current loads the
 * text and hands it to FromText, which reads the keys over the built-in defaults and passes the
 * result through Problems. A failure at any of these steps gives the plain defaults, never a mix
 * of read and default values.
 */
#include "storage/SaveSettings.h"

#include <cmath>
#include <optional>

#include "core/AppServices.h"
#include "core/log/LogManager.h"
#include "platform/json/Json.h"
#include "platform/system/Resources.h"

namespace drovanel {
namespace {

constexpr const char* RESOURCE = "saves";

ILog& SaveSettingsLog() {
  static ILog& log = LogManager::GetLogger("SaveSettings");
  return log;
}

// Empty when the value is in range, both ends included: for autosaveSeconds 3600 passes and 3601
// gives a text. NaN and infinity give a text too.
std::string Range(const char* name, double value, double low, double high) {
  if (std::isfinite(value) && value >= low && value <= high) return {};
  return std::string(name) + " is " + std::to_string(value) + ", expected " + std::to_string(low) + " to " +
         std::to_string(high);
}

struct Holder {
  std::optional<SaveSettings> settings;
};

}  // namespace

std::vector<std::string> SaveSettings::Problems() const {
  std::vector<std::string> problems;
  for (std::string problem : {Range("autosaveSeconds", autosaveSeconds, 5, 3600),
                              Range("minimumSecondsBetweenCommits", minimumSecondsBetweenCommits, 0.1, 60),
                              Range("backupMinutes", backupMinutes, 1, 24 * 60),
                              Range("backupsKept", backupsKept, 1, 100), Range("backupDays", backupDays, 0, 366)})
    if (!problem.empty()) problems.push_back(std::move(problem));
  return problems;
}

SaveSettings SaveSettings::FromText(const std::string& text, std::string* error) {
  std::string parseError;
  const std::optional<json::Json> document = json::Parse(text, &parseError);
  if (!document || !document->is_object()) {
    *error = document ? "expected an object, got " + std::string(json::KindName(*document)) : "not JSON: " + parseError;
    return {};
  }
  SaveSettings read;
  try {
    json::Read(*document, "autosaveSeconds", read.autosaveSeconds, "");
    json::Read(*document, "minimumSecondsBetweenCommits", read.minimumSecondsBetweenCommits, "");
    json::Read(*document, "backupMinutes", read.backupMinutes, "");
    json::Read(*document, "backupsKept", read.backupsKept, "");
    json::Read(*document, "backupDays", read.backupDays, "");
  } catch (const json::JsonError& e) {
    *error = e.what();
    // A fresh object, since `read` may already hold the keys read before the throw.
    return {};
  }
  if (const std::vector<std::string> problems = read.Problems(); !problems.empty()) {
    *error = problems.front();
    for (size_t i = 1; i < problems.size(); ++i) *error += "; " + problems[i];
    return {};
  }
  return read;
}

const SaveSettings& SaveSettings::Current() {
  // A reference into the shared holder, so the assignment below is what later calls find. Defaults
  // taken after a failure are kept as well, so a bad file is neither read nor logged again.
  std::optional<SaveSettings>& settings = AppServices::Get<Holder>().settings;
  if (settings) return *settings;
  const std::optional<std::string> text = Resources::LoadText(RESOURCE);
  std::string error = text ? "" : "the file is missing";
  // FromText writes to `error` only when it fails, so an error still empty after this means the
  // file was used.
  settings = text ? FromText(*text, &error) : SaveSettings{};
  if (!error.empty())
    SaveSettingsLog().ErrF("The content file \"{0}\" can't be used ({1}); saving every {2} s of play, as built in",
                           RESOURCE, error, settings->autosaveSeconds);
  return *settings;
}

}  // namespace drovanel
