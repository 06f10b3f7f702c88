#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovanel {

class World;

// The texts the player reads, by key, in the languages the game ships: one terms file per
// language among the built-in resources ("terms/<language>.json", a document
// {"language": "English", "terms": {"key": "text", ...}}). One per world, reached through
// Localizer::Of(world) (loaded from the content folder on first use) or through the free
// functions of Localization.h, which ask the current world's.
//
// Failures are contained: a terms file that is not JSON, or has values of the wrong type, gets
// one logged error naming the file and what was wrong, and its sound terms are kept. A key with
// no text in the current language answers the key itself (a label never goes blank) and is
// logged once per key and language. Before any terms were added every key passes through
// unlogged (there is nothing it could be missing from).
class Localizer {
 public:
  using ListenerId = uint64_t;
  // The language the game starts in when its terms are there.
  static constexpr const char* DEFAULT_LANGUAGE = "English";
  // Where the terms live among the built-in resources.
  static constexpr const char* TERMS_FOLDER = "terms";

  // The world's localizer, loaded from the content folder's terms when first asked for.
  static Localizer& Of(World& world);
  // The current world's, or null when there is no current world.
  static Localizer* Current();

  // Reads every "*.json" of `folder` in name order (AddTerms each). A missing folder is logged
  // and leaves the localizer as it was. Answers the number of files whose terms were all sound.
  int32_t LoadFolder(const std::string& folder);
  // Adds the terms of one document; `fileName` names it in the error. Later terms of a language
  // replace earlier ones with the same key. The first language added becomes the current one
  // unless the default language is added too (before a language was chosen). Answers whether the document was wholly
  // sound.
  bool AddTerms(std::string_view text, std::string_view fileName);

  // The text of `key` in the current language, or the key itself (see above); an empty key
  // answers "" unlogged.
  std::string Localize(std::string_view key);
  // The text, or null when the current language has none; nothing is logged.
  const std::string* Find(std::string_view key) const;
  bool HasLanguage(std::string_view name) const;

  const std::string& CurrentLanguage() const { return _current; }
  // Every language with terms, in name order.
  std::vector<std::string> Languages() const;
  // Switches to the language named `name` (exactly as its terms file names it) and tells the
  // listeners. An unknown name is a logged error and changes nothing (false). Choosing the
  // current language again tells nobody.
  bool SetLanguage(std::string_view name);

  // `listener` is called after every change of language, in the order they were added.
  ListenerId AddLanguageChangedListener(std::function<void()> listener);
  void RemoveLanguageChangedListener(ListenerId id);

 private:
  using Terms = std::map<std::string, std::string, std::less<>>;
  void NotifyLanguageChanged();

  std::map<std::string, Terms, std::less<>> _languages;
  std::string _current;
  bool _chosen = false;                                            // SetLanguage was called
  std::set<std::pair<std::string, std::string>> _reportedMissing;  // (language, key)
  std::vector<std::pair<ListenerId, std::function<void()>>> _listeners;
  ListenerId _nextListener = 1;
};

}  // namespace drovanel
