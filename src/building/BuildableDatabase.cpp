/*
 * Reads the list of buildables from JSON and answers lookups by name. LoadBuiltIn fetches the
 * resource text and passes it to LoadFromText together with a test for existing templates;
 * LoadFromText judges entry by entry and keeps the sound ones in document order. Faults go through
 * Report, to the log and, when the caller gave one, to a list. A document that fails as a whole
 * gives an empty database, so callers handle it like one with no entries.
 */
#include "building/BuildableDatabase.h"

#include <set>

#include "core/log/ClassLogger.h"
#include "platform/json/Json.h"
#include "platform/system/Resources.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(BuildableDatabaseLog, "BuildableDatabase");

void Report(std::vector<std::string>* errors, std::string message) {
  // Logged first, because the message is moved into the list afterwards.
  BuildableDatabaseLog().Err(message);
  if (errors) errors->push_back(std::move(message));
}
}  // namespace

// A linear scan. The pointer leads into the database's own vector, so it must not outlive the
// database or be kept across an assignment to it.
const BuildableDto* BuildableDatabase::Find(std::string_view name) const {
  for (const BuildableDto& dto : m_buildableDtos)
    if (dto.m_name == name) return &dto;
  return nullptr;
}

std::string BuildableDatabase::GetPieceTemplate(std::string_view name) const {
  const BuildableDto* dto = Find(name);
  return dto ? dto->m_buildableObject : std::string();
}

std::string BuildableDatabase::GetIcon(std::string_view name) const {
  const BuildableDto* dto = Find(name);
  return dto ? dto->m_icon : std::string();
}

BuildableDatabase BuildableDatabase::LoadFromText(std::string_view text, std::string_view fileName,
                                                  const std::function<bool(const std::string&)>& templateExists,
                                                  std::vector<std::string>* errors) {
  const std::string file(fileName);
  std::string parseError;
  const std::optional<json::Json> document = json::Parse(text, &parseError);
  // Text that does not parse is reported with the parser's error; valid JSON of another kind, such
  // as a list, is reported with that kind.
  if (!document || !document->is_object()) {
    Report(errors, file + ": not a JSON object (" + (document ? std::string(json::KindName(*document)) : parseError) +
                       "); nothing can be built");
    return {};
  }
  const json::Json* list = json::Find(*document, "buildables");
  if (!list || !list->is_array()) {
    Report(errors, file + ": \"buildables\" must be a list; nothing can be built");
    return {};
  }
  std::vector<BuildableDto> entries;
  std::set<std::string> names;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string path = json::Join("buildables", i);
    const json::Json& entry = (*list)[i];
    if (!entry.is_object()) {
      Report(errors,
             file + ": " + path + ": expected object, got " + std::string(json::KindName(entry)) + "; left out");
      continue;
    }
    BuildableDto dto;
    bool sound = true;
    for (const auto& [key, value] : entry.items()) {
      // The try sits inside the loop, so an entry with two values of the wrong type has both
      // reported before it is left out. An unknown key is reported too but does not cost the
      // entry.
      try {
        const std::string at = json::Join(path, key);
        if (key == "name")
          dto.m_name = json::AsString(value, at);
        else if (key == "isCraftable")
          dto.m_isCraftable = json::AsBool(value, at);
        else if (key == "icon")
          dto.m_icon = json::AsString(value, at);
        else if (key == "template")
          dto.m_buildableObject = json::AsString(value, at);
        else {
          Report(errors, file + ": " + at + ": unknown key; ignored");
        }
      } catch (const json::JsonError& e) {
        Report(errors, file + ": " + e.what() + "; entry left out");
        sound = false;
      }
    }
    if (!sound) continue;
    if (dto.m_name.empty()) {
      Report(errors, file + ": " + path + ": no \"name\"; left out");
      continue;
    }
    // An entry with only the name "Wall" gets the template "Wall". This has to come before the
    // existence test, which would otherwise be asked about an empty name.
    if (dto.m_buildableObject.empty()) dto.m_buildableObject = dto.m_name;
    // Entries rejected above never reach this set, so a faulty entry does not block a later sound
    // one of the same name.
    if (!names.insert(dto.m_name).second) {
      Report(errors, file + ": " + path + ": \"" + dto.m_name + "\" is listed twice; the second is left out");
      continue;
    }
    // An empty function skips the test, and then each template name is accepted.
    if (templateExists && !templateExists(dto.m_buildableObject)) {
      Report(errors, file + ": " + path + ": the template \"" + dto.m_buildableObject + "\" of \"" + dto.m_name +
                         "\" does not exist; it cannot be built");
      continue;
    }
    entries.push_back(std::move(dto));
  }
  return BuildableDatabase(std::move(entries));
}

BuildableDatabase BuildableDatabase::LoadBuiltIn() {
  const std::string path(RESOURCE_PATH);
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    BuildableDatabaseLog().ErrF("The buildable database \"{0}\" was not found; nothing can be built", path);
    return {};
  }
  // The template "Wall" is looked up as "templates/Wall".
  return LoadFromText(*text, path,
                      [](const std::string& name) { return Resources::Locate("templates/" + name).has_value(); });
}

}  // namespace drovanel
