/*
 * Runs one `prefs` command on the store file in the data folder. It settles the folder, makes sure
 * the file or folder can serve the verb, opens the store behind a PrefsStorage, carries out the
 * verb and then saves. Reading verbs open the store read-only, and an edit counts as done when
 * Save has succeeded. Values go to standard output and complaints to standard error, so a script
 * can take the output as it is.
 */
#include "main/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <variant>

#include "game/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/Files.h"
#include "platform/system/AppInfo.h"
#include "storage/PrefsStorage.h"

namespace drovanel {

namespace {

constexpr const char* PREFS_STORE_FILE = "prefs.db";

// std::to_chars without a precision gives the shortest text that reads back as the same value,
// whatever the locale: the float 0.1 prints as 0.1, where std::to_string would give 0.100000.
template <class T>
std::string Shortest(T value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

std::string Show(const StoredValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using X = std::decay_t<decltype(x)>;
        // A string is passed through with no quotes or escapes, which is what lets `get` print the
        // bare value.
        if constexpr (std::is_same_v<X, std::string>)
          return x;
        else
          return Shortest(x);
      },
      v);
}

// from_chars stops at the first character it can't use, so `ptr == end` is what demands that the
// whole text is the number: "12abc" stops after 12 and is refused. Leading spaces and a plus sign
// are refused too. A value out of range sets `ec`: "3000000000" fails as int32_t and passes as
// int64_t.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars reads "inf" and "nan" as valid floating-point numbers; they are turned down here.
  if constexpr (std::is_floating_point_v<T>) {
    if (ec == std::errc() && ptr == end && !std::isfinite(out)) return false;
  }
  return ec == std::errc() && ptr == end && !text.empty();
}

int PrefsUsage() {
  std::cerr << "usage: drovanel prefs [--data-dir DIR] list | get KEY | set KEY TYPE VALUE | delete KEY\n"
               "       TYPE is one of int, long, float, double, bool, string\n";
  return 2;
}

// The stored type a "set" of `type` writes; nullopt for an unknown type name.
std::optional<StoredType> StoredTypeOf(const std::string& type) {
  // Since bool shares Int, setting a bool over a key that holds an int is no change of type and
  // needs no --force.
  if (type == "int" || type == "bool") return StoredType::Int;
  if (type == "long") return StoredType::Long;
  if (type == "float") return StoredType::Float;
  if (type == "double") return StoredType::Double;
  if (type == "string") return StoredType::String;
  return std::nullopt;
}

const char* Article(const std::string& typeName) { return typeName == "int" ? "an " : "a "; }

// A value of another type in place of the stored one would be read back by the game as missing
// (and reset), so a change of type must be asked for.
bool TypeChangeAllowed(const PrefsStorage& prefs, const std::string& key, const std::string& type, bool force) {
  const std::optional<StoredValue> stored = prefs.Store().Get(key);
  const std::optional<StoredType> wanted = StoredTypeOf(type);
  // A new key has nothing to lose, and an unknown type name is let through so that Set answers it
  // with the usage text. With int 5 stored, a "string" is refused unless `force`, while "int" or
  // "bool" passes.
  if (!stored || !wanted || TypeOf(*stored) == *wanted || force) return true;
  const std::string held = TypeName(TypeOf(*stored));
  std::cerr << "The key \"" << key << "\" holds " << Article(held) << held << " (" << Show(*stored) << "), not "
            << Article(type) << type << ": set it as " << Article(held) << held << ", or add --force to store "
            << Article(type) << type << " in its place\n";
  return false;
}

// Parses before it touches the store, so a bad value leaves the key as it was. Answers 0, or 2 for
// a bad value or an unknown type.
int Set(PrefsStorage& prefs, const std::string& key, const std::string& type, const std::string& text) {
  auto bad = [&] {
    std::cerr << "\"" << text << "\" is not a " << type << " value\n";
    return 2;
  };
  if (type == "int") {
    int32_t v;
    if (!ParseWhole(text, v)) return bad();
    prefs.SetInt(key, v);
  } else if (type == "long") {
    int64_t v;
    if (!ParseWhole(text, v)) return bad();
    prefs.SetLong(key, v);
  } else if (type == "float") {
    float v;
    if (!ParseWhole(text, v)) return bad();
    prefs.SetFloat(key, v);
  } else if (type == "double") {
    double v;
    if (!ParseWhole(text, v)) return bad();
    prefs.SetDouble(key, v);
  } else if (type == "bool") {
    // The spelling is exact: "True" or "yes" is a bad value.
    if (text == "true" || text == "1")
      prefs.SetBool(key, true);
    else if (text == "false" || text == "0")
      prefs.SetBool(key, false);
    else
      return bad();
  } else if (type == "string") {
    // Text needs no parsing, so an empty string can be stored as well.
    prefs.SetString(key, text);
  } else {
    return PrefsUsage();
  }
  return 0;
}

// Inspection reads the file as it lies and changes nothing in the folder; edits open it for
// writing, but never on top of a damaged store (the game's start recovers that one from a backup).
std::unique_ptr<KeyValueStore> OpenForCommand(const std::string& path, bool inspect) {
  StoreOpenOptions options;
  options.readOnly = inspect;
  return KeyValueStore::Open(path, options);
}

// Tells the user why the store was turned down and answers exit code 1. The hint about the next
// start is added just for the two conditions it applies to.
int Unusable(const KeyValueStore& store) {
  std::cerr << "The store " << store.Path() << " can't be used: it is " << ConditionName(store.Condition()) << " ("
            << store.ConditionReason() << "). Nothing was changed.";
  if (store.Condition() == StoreCondition::Damaged || store.Condition() == StoreCondition::Empty)
    std::cerr << " The next start of the game moves it aside and restores the newest backup (drovanel backups list).";
  std::cerr << "\n";
  return 1;
}

}  // namespace

int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, bool force) {
  if (args.empty()) return PrefsUsage();
  const std::string folder = dataDir.empty() ? AppInfo::ChosenPersistentDataPath() : dataDir;
  const std::string path = folder + "/" + PREFS_STORE_FILE;
  const std::string& verb = args[0];
  const bool inspect = verb == "list" || verb == "get";
  // Looking at a store that isn't there must not leave an empty one (or its folder) behind.
  if (verb != "set" && !files::Exists(path)) {
    std::cerr << "There is no store in " << folder << " (no " << PREFS_STORE_FILE
              << "): nothing has been saved there\n";
    return 1;
  }
  // Only an edit needs a folder it can write in; a read-only store can still be looked at.
  if (!inspect) {
    if (std::optional<std::string> problem = DataFolderProblem(folder)) {
      std::cerr << "The folder " << folder << " " << *problem << "\n";
      return 1;
    }
  }
  // Set before the store is opened, so that whoever asks AppInfo for the folder from here on gets
  // the one `path` was built from, also when --data-dir named it.
  AppInfo::SetPersistentDataPath(folder);
  PrefsStorage prefs(OpenForCommand(path, inspect));
  // Two conditions pass although the store isn't persistent: ReadOnly, which suits an inspection,
  // and Missing, which a first `set` meets because the check above lets it go on without a file.
  if (!prefs.Store().IsPersistent() && prefs.Store().Condition() != StoreCondition::ReadOnly &&
      prefs.Store().Condition() != StoreCondition::Missing)
    return Unusable(prefs.Store());
  int code = 0;
  // The argument counts are exact, so a verb with too few or too many arguments falls through to
  // the usage text.
  if (verb == "list" && args.size() == 1) {
    for (const std::string& key : prefs.Store().Keys()) {
      auto v = prefs.Store().Get(key);
      if (v) std::cout << key << "\t" << TypeName(TypeOf(*v)) << "\t" << Show(*v) << "\n";
    }
  } else if (verb == "get" && args.size() == 2) {
    auto v = prefs.Store().Get(args[1]);
    if (!v) {
      std::cerr << "no key \"" << args[1] << "\"\n";
      return 1;
    }
    std::cout << Show(*v) << "\n";
  } else if (verb == "set" && args.size() == 4) {
    // Asked before Set, so a refused change of type leaves the stored value alone.
    if (!TypeChangeAllowed(prefs, args[1], args[2], force)) return 2;
    code = Set(prefs, args[1], args[2], args[3]);
  } else if (verb == "delete" && args.size() == 2) {
    // Checked first so that a mistyped key is reported with code 1 instead of passing for a
    // deletion.
    if (!prefs.HasKey(args[1])) {
      std::cerr << "no key \"" << args[1] << "\"\n";
      return 1;
    }
    prefs.DeleteKey(args[1]);
  } else {
    return PrefsUsage();
  }
  // A failed Set keeps its code 2 and skips the save. `list` and `get` come through here with code
  // 0 as well, so Save's answer decides their exit code too.
  if (code == 0 && !prefs.Save()) {
    std::cerr << "The change could not be written to " << path << "\n";
    return 1;
  }
  return code;
}

}  // namespace drovanel
