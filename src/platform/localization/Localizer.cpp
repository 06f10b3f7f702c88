/*
 * Keeps one table of terms per language and answers keys from the current language's table. Of
 * creates the world's instance and fills it through LoadFolder, which hands each file's text to
 * AddTerms. AddTerms also settles the current language until SetLanguage marks one as chosen.
 * Localize builds on Find, adding the fallback to the key and a warning. No lock guards this
 * state, so one instance must not be used from two threads at once.
 */
#include "platform/localization/Localizer.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"

namespace drovanel {
namespace {

// Problems spelled out in the one error of a terms file; the rest are counted.
constexpr size_t LISTED_PROBLEMS = 8;

void LogLocalizerError(const std::string& text) { Console::Write(Console::Level::Error, "Localizer: " + text); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The language a file without a usable "language" names: its file name without folder and
// extension ("terms/English.json" -> "English").
std::string LanguageFromFileName(std::string_view fileName) {
  return std::filesystem::path(std::string(fileName)).stem().string();
}

// With ten problems the first eight are joined by "; " and the list ends in "; and 2 more".
std::string ListProblems(const std::vector<std::string>& problems) {
  std::string list;
  for (size_t i = 0; i < problems.size() && i < LISTED_PROBLEMS; ++i) list += (i ? "; " : "") + problems[i];
  if (problems.size() > LISTED_PROBLEMS) list += "; and " + std::to_string(problems.size() - LISTED_PROBLEMS) + " more";
  return list;
}

}  // namespace

Localizer& Localizer::Of(World& world) {
  if (Localizer* existing = world.Services().Find<Localizer>()) return *existing;
  Localizer& localizer = world.Services().Emplace<Localizer>();
  const std::string folder = AppInfo::ContentPath() + "/" + TERMS_FOLDER;
  // A content pack without terms (the test packs) passes keys through, unlogged.
  std::error_code error;
  // The error_code overload answers false instead of throwing, and testing first avoids the error
  // LoadFolder would log for a missing folder.
  if (std::filesystem::is_directory(folder, error)) localizer.LoadFolder(folder);
  return localizer;
}

// The first call for a world may read its terms files, so it can cost far more than later ones.
Localizer* Localizer::Current() {
  World* world = World::Current();
  return world ? &Of(*world) : nullptr;
}

int32_t Localizer::LoadFolder(const std::string& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // An error partway through the listing counts against the whole folder: files already found are
  // dropped, so no partial set of languages gets loaded.
  if (error) {
    LogLocalizerError("the terms folder " + Quoted(folder) + " can't be read (" + error.message() +
                      "); no terms loaded from it");
    return 0;
  }
  // Directory order is unspecified. Sorting fixes which file wins when two give the same key of a
  // language, and which language comes first.
  std::sort(files.begin(), files.end());
  int32_t sound = 0;
  for (const std::filesystem::path& file : files) {
    const std::optional<std::string> text = files::ReadText(file.string());
    if (!text) {
      LogLocalizerError("the terms file " + Quoted(file.string()) +
                        " can't be read; its language keeps no terms from it");
      continue;
    }
    if (AddTerms(*text, file.string())) ++sound;
  }
  return sound;
}

// Trouble with the document's shape is logged at once and returns before any table is touched.
// Lesser trouble gathers in `problems` and is logged as one error at the end, with the good terms
// kept. The current language may change here without the listeners being told; only SetLanguage
// tells them.
bool Localizer::AddTerms(std::string_view text, std::string_view fileName) {
  std::string parseError;
  const std::optional<json::Json> document = json::Parse(text, &parseError);
  if (!document) {
    LogLocalizerError("the terms file " + Quoted(fileName) + " is not JSON (" + parseError +
                      "); no terms were taken from it");
    return false;
  }
  if (!document->is_object()) {
    LogLocalizerError("the terms file " + Quoted(fileName) + " must be an object {\"language\", \"terms\"}, not " +
                      std::string(json::KindName(*document)) + "; no terms were taken from it");
    return false;
  }
  std::vector<std::string> problems;
  std::string language;
  const json::Json* name = json::Find(*document, "language");
  // An empty name is refused like a missing one, because an empty _current stands for no language.
  if (name && name->is_string() && !name->get_ref<const std::string&>().empty()) {
    language = name->get<std::string>();
  } else {
    language = LanguageFromFileName(fileName);
    // Falling back to the file name counts as a problem, so such a file answers false even if all
    // its terms were taken.
    problems.push_back("\"language\": expected a name, got " + (name ? std::string(json::KindName(*name)) : "nothing") +
                       " (taken as " + Quoted(language) + " from the file name)");
  }
  const json::Json* terms = json::Find(*document, "terms");
  if (!terms || !terms->is_object()) {
    LogLocalizerError("the terms file " + Quoted(fileName) + ": \"terms\": expected an object of key: text, got " +
                      (terms ? std::string(json::KindName(*terms)) : "nothing") + "; no terms were taken from it");
    return false;
  }
  // Reached only once "terms" is known to be an object, so a rejected file adds no language. An
  // empty object still does, and HasLanguage then answers true for it.
  Terms& table = _languages[language];
  for (const auto& [key, value] : terms->items()) {
    if (!value.is_string()) {
      problems.push_back(Quoted(key) + ": expected a text, got " + std::string(json::KindName(value)));
    } else if (value.get_ref<const std::string&>().empty()) {
      // An empty text is not stored, so Localize shows the key instead of a blank; a text stored
      // earlier under that key stays.
      problems.push_back(Quoted(key) + ": the text is empty");
    } else {
      table[key] = value.get<std::string>();
    }
  }
  // Until a language is chosen the default one wins over whichever file came first.
  if (_current.empty() || (!_chosen && language == DEFAULT_LANGUAGE)) _current = language;
  if (!problems.empty()) {
    LogLocalizerError("the terms file " + Quoted(fileName) +
                      " is not sound, its other terms are kept: " + ListProblems(problems));
    return false;
  }
  return true;
}

// The set's emplace succeeds only the first time for a pair of language and key, which limits the
// warning to one. Its conditions run left to right, so a key asked for before any terms were added
// is not recorded and can still be reported later.
std::string Localizer::Localize(std::string_view key) {
  if (const std::string* text = Find(key)) return *text;
  // An empty key is a label with nothing to say (a text filled in later), not a missing term.
  if (!key.empty() && !_languages.empty() && _reportedMissing.emplace(_current, std::string(key)).second)
    Console::Write(Console::Level::Warning,
                   "Localizer: no " + _current + " text for " + Quoted(key) + "; the key is shown instead");
  return std::string(key);
}

// The pointer leads into the table. Adding other terms doesn't move it, but a later AddTerms with
// the same key changes the text behind it.
const std::string* Localizer::Find(std::string_view key) const {
  const auto language = _languages.find(_current);
  if (language == _languages.end()) return nullptr;
  const auto term = language->second.find(key);
  return term == language->second.end() ? nullptr : &term->second;
}

bool Localizer::HasLanguage(std::string_view name) const { return _languages.find(name) != _languages.end(); }

std::vector<std::string> Localizer::Languages() const {
  std::vector<std::string> names;
  names.reserve(_languages.size());
  for (const auto& [name, terms] : _languages) names.push_back(name);
  return names;
}

bool Localizer::SetLanguage(std::string_view name) {
  if (!HasLanguage(name)) {
    std::string known;
    for (const std::string& language : Languages()) known += (known.empty() ? "" : ", ") + language;
    LogLocalizerError("there is no language " + Quoted(name) + " (known: " + (known.empty() ? "none" : known) +
                      "); the language stays " + (_current.empty() ? "unset" : _current));
    return false;
  }
  // Set even when the language stays the same: choosing the current one pins it, so default terms
  // added later no longer take over.
  _chosen = true;
  if (name == _current) return true;
  // Must come before the notification, since listeners that call Localize expect the new language.
  _current = std::string(name);
  NotifyLanguageChanged();
  return true;
}

Localizer::ListenerId Localizer::AddLanguageChangedListener(std::function<void()> listener) {
  // Ids count up from 1 and are not reused, so removing an old id can't hit a newer listener.
  const ListenerId id = _nextListener++;
  _listeners.emplace_back(id, std::move(listener));
  return id;
}

void Localizer::RemoveLanguageChangedListener(ListenerId id) {
  std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

// If a listener calls SetLanguage itself, the inner round runs in full first; the outer one then
// goes on, and its remaining listeners are told again, reading the newest language.
void Localizer::NotifyLanguageChanged() {
  // A listener may add or remove listeners while being told: those told are the ones of the
  // moment of the change, minus any removed on the way.
  const std::vector<ListenerId> ids = [this] {
    std::vector<ListenerId> out;
    for (const auto& entry : _listeners) out.push_back(entry.first);
    return out;
  }();
  for (ListenerId id : ids) {
    // Searched afresh for each id, because the previous listener may have changed the vector and
    // made iterators into it invalid.
    auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == _listeners.end()) continue;
    // Called through a copy: a listener that removes itself would otherwise destroy the function
    // while it is still running.
    std::function<void()> call = it->second;
    // One failing listener must not keep the rest from hearing of the change.
    try {
      call();
    } catch (const std::exception& e) {
      LogLocalizerError(std::string("a listener of the language change failed: ") + e.what());
    } catch (...) {
      LogLocalizerError("a listener of the language change failed");
    }
  }
}

}  // namespace drovanel
