/*
 * Turns the item database's JSON text into an immutable ItemDatabase plus a list of error
 * messages, dropping the parts that are unsound and keeping the rest. One Parser handles one text
 * in two passes: the first reads categories, items, properties and recipes while gathering item
 * names, workstations and recipe references; the second checks what could not be judged until
 * every name was known. Only then are the surviving items moved into the database. LoadResource
 * puts file lookup and a cache by located file in front of this, and gives back an empty database
 * when the file cannot be found or read.
 */
#include "items/ItemDatabaseLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "core/log/ClassLogger.h"
#include "items/ItemCategory.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemProperty.h"
#include "platform/json/ContentDocument.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Resources.h"

namespace drovanel {
namespace {

using ItemProperty::Type;
using json::Json;
using json::Quoted;
using json::SameIgnoringCase;

DROVANEL_LOGGER_AS(ItemDatabaseLoaderLog, "ItemDatabase");

// Property names the game reads, with the kind it reads them as. Presence-only properties
// ("Can Consume", "Is Placeable" ...) may be of any kind and are not listed.
const std::map<std::string, Type, std::less<>>& KnownKinds() {
  // A kind here takes precedence over the file's own catalogue: ReadCatalogue refuses an entry
  // that contradicts it, and ExpectedKind looks here first. A name the game starts reading as a
  // particular kind belongs in this table, otherwise a wrongly typed property of that name passes
  // the check.
  static const std::map<std::string, Type, std::less<>> kinds = {
      {"Durability", Type::Float},        {"Unlock Level", Type::Int},        {"Learn Points", Type::Int},
      {"Thirst Change", Type::RandomInt}, {"Hunger Change", Type::RandomInt}, {"Health Change", Type::RandomInt},
      {"Consume Sound", Type::Sound},     {"ConsumeResult", Type::String},    {"Defense", Type::Int},
      {"MaxDistance", Type::Float},       {"MaxAngle", Type::Float},          {"Magazine", Type::IntRange},
      {"Burn Time", Type::Float},         {"Fuel Time", Type::Float},
  };
  return kinds;
}

// The keys each kind of property may carry besides "name" and "type".
std::vector<std::string_view> ValueKeys(Type type) {
  // Must agree with FillValue: a key that FillValue reads but this list lacks makes ReadProperty
  // reject the property as having an unknown key. Keys listed here may still be optional, such as
  // "current" of a Float or "value" of a range.
  switch (type) {
    case Type::None:
      return {};
    case Type::Bool:
    case Type::Int:
    case Type::String:
    case Type::Sound:
      return {"value"};
    case Type::Float:
      return {"value", "current"};
    case Type::IntRange:
    case Type::FloatRange:
      return {"value", "min", "max"};
    case Type::RandomInt:
    case Type::RandomFloat:
      return {"min", "max"};
  }
  return {};
}

// A recipe as read, before its item names can be checked.
struct PendingItem {
  // Stays editable until both passes are over; Run then moves it into the final ItemData.
  ItemData::Authored data;
  // Equal to the item's name and therefore unique among kept items, since duplicates are dropped
  // on reading. CheckReferences relies on that when it finds bad recipes by label.
  std::string label;                      // how messages name the item
  std::string category;                   // for the default icon
  // Runs parallel to data.PropertyValues, so whatever adds or erases an entry in one must do the
  // same in the other. The text keeps the position in the file, which differs from the index here
  // once an earlier property has been left out.
  std::vector<std::string> propertyKeys;  // where each property value was authored
  // This flag and the next record that the key was present, even if its recipe was then rejected.
  // CheckReferences uses them to avoid reporting the same item a second time for having no recipe.
  bool recipeAuthored = false;
  bool madableAuthored = false;
};

// Holds the state of one run. The names, workstations, catalogue and references pile up during
// reading and are not reset, so each text needs a Parser of its own.
class Parser {
 public:
  explicit Parser(std::string_view file)
      : _file(file), _doc(_file, [](const std::string& message) { ItemDatabaseLoaderLog().Err(message); }) {}

  // Reads everything first, checks references second and builds last. The checks have to come
  // before the build because they edit the pending items, whose data is moved away when the
  // ItemData objects are made.
  ItemDatabaseLoader::Result Run(std::string_view text) {
    const std::optional<Json> document =
        _doc.ReadObject(text, {"itemProperties", "categories"}, "the item database is empty");
    // ReadObject gave no document, so the result is an empty but non-null database along with the
    // errors gathered so far.
    if (!document) return Finish({}, {});

    std::vector<ItemProperty::Definition> catalogue;
    if (const Json* list = json::Find(*document, "itemProperties")) ReadCatalogue(*list, catalogue);

    std::vector<std::pair<std::string, std::vector<PendingItem>>> categories;
    const Json* list = json::Find(*document, "categories");
    if (!list) {
      Error(_file + ": key \"categories\": missing; the item database is empty");
    } else if (!list->is_array()) {
      Error(_file + ": key \"categories\": expected array, got " + std::string(json::KindName(*list)));
    } else {
      // Goes through every category even when some are rejected, so one run reports as many
      // problems as it can.
      for (size_t c = 0; c < list->size(); ++c) ReadCategory((*list)[c], c, categories);
    }

    CheckReferences(categories);

    std::vector<ItemCategory> built;
    built.reserve(categories.size());
    for (auto& [name, items] : categories) {
      std::vector<ItemData> definitions;
      definitions.reserve(items.size());
      for (PendingItem& item : items) definitions.emplace_back(std::move(item.data));
      built.emplace_back(name, std::move(definitions));
    }
    return Finish(std::move(built), std::move(catalogue));
  }

 private:
  void Error(std::string message) { _doc.Error(std::move(message)); }
  void ItemError(const std::string& item, std::string_view key, std::string_view problem) {
    Error(_file + ": item " + Quoted(item) + ", key " + Quoted(key) + ": " + std::string(problem));
  }

  ItemDatabaseLoader::Result Finish(std::vector<ItemCategory> categories,
                                    std::vector<ItemProperty::Definition> catalogue) {
    // Each way out of Run ends here once, because the errors are taken out of the document and
    // handed to the result.
    ItemDatabaseLoader::Result result;
    result.Database = std::make_shared<const ItemDatabase>(std::move(categories), std::move(catalogue));
    result.Errors = _doc.TakeErrors();
    return result;
  }

  // Reports every member of `object` whose key is not among `allowed`.
  template <class Message>
  void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, Message message) {
    // Builds the vector explicitly so that the overload below is chosen; it lets callers pass a
    // braced list of keys.
    CheckKeys(object, std::vector<std::string_view>(allowed), message);
  }
  template <class Message>
  void CheckKeys(const Json& object, const std::vector<std::string_view>& allowed, Message message) {
    _doc.CheckKeys(object, allowed, message);
  }

  // Strips "<path>: " from a conversion error, which names the key itself.
  static std::string Detail(const json::JsonError& e, std::string_view path) {
    // The second substr is reached only if the text starts with the whole path, so its start
    // position cannot lie beyond the end. With path "stackSize", a text "stackSize: wrong type"
    // becomes "wrong type"; a text without that prefix is returned whole. ItemError adds the key
    // itself, which would otherwise appear twice.
    std::string_view what = e.what();
    if (what.substr(0, path.size()) == path && what.substr(path.size(), 2) == ": ") what.remove_prefix(path.size() + 2);
    return std::string(what);
  }

  // Reads `key` of an item's object with `convert` (a json::As* function); reports a wrong type.
  template <class T, class Convert>
  bool ReadItemKey(const Json& object, std::string_view key, const std::string& item, const std::string& path, T& out,
                   Convert convert) {
    // Returns false both for a missing key and for a wrong type, and leaves `out` untouched in
    // either case, as the conversion throws before the assignment. Callers can therefore preset a
    // default, or apply one when they get false.
    const Json* v = json::Find(object, key);
    if (!v) return false;
    try {
      out = convert(*v, path);
      return true;
    } catch (const json::JsonError& e) {
      ItemError(item, path, Detail(e, path));
      return false;
    }
  }

  void ReadCatalogue(const Json& list, std::vector<ItemProperty::Definition>& out) {
    if (!list.is_array()) {
      Error(_file + ": key \"itemProperties\": expected array, got " + std::string(json::KindName(list)));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = json::Join("itemProperties", i);
      const Json& entry = list[i];
      // Find is called only on objects; anything else leaves both pointers null and falls into the
      // single error below.
      const Json* name = entry.is_object() ? json::Find(entry, "name") : nullptr;
      const Json* type = entry.is_object() ? json::Find(entry, "type") : nullptr;
      if (!name || !name->is_string() || !type || !type->is_string()) {
        Error(_file + ": key " + Quoted(at) + ": expected {\"name\": text, \"type\": kind}");
        continue;
      }
      // An extra key is reported but the entry is still used, unlike in ReadProperty, where an
      // extra key costs the whole property.
      CheckKeys(entry, {"name", "type"}, [&](const std::string& key) {
        return _file + ": key " + Quoted(json::Join(at, key)) + ": unknown key";
      });
      const std::optional<Type> kind = ItemProperty::ParseType(type->get<std::string>());
      if (!kind) {
        Error(_file + ": key " + Quoted(json::Join(at, "type")) + ": unknown property kind " +
              Quoted(type->get<std::string>()));
        continue;
      }
      const std::string& propertyName = name->get_ref<const std::string&>();
      // Refusing a contradiction here keeps the catalogue offered to authors in line with the
      // kinds that item properties are checked against. For example, "Durability" listed as Int is
      // reported and left out, since it is read as Float.
      const auto known = KnownKinds().find(propertyName);
      if (known != KnownKinds().end() && known->second != *kind) {
        Error(_file + ": key " + Quoted(json::Join(at, "type")) + ": " + Quoted(propertyName) + " is read as " +
              std::string(ItemProperty::TypeName(known->second)) + ", not " +
              std::string(ItemProperty::TypeName(*kind)));
        continue;
      }
      // If a name is listed twice, the later kind is the one used for checking, while the list for
      // authors receives both entries.
      _catalogue[propertyName] = *kind;
      out.emplace_back(propertyName, *kind);
    }
  }

  void ReadCategory(const Json& category, size_t index,
                    std::vector<std::pair<std::string, std::vector<PendingItem>>>& out) {
    const std::string at = json::Join("categories", index);
    if (!category.is_object()) {
      Error(_file + ": key " + Quoted(at) + ": expected object, got " + std::string(json::KindName(category)));
      return;
    }
    std::string name;
    const Json* nameJson = json::Find(category, "name");
    // Without a name the whole category is skipped, its items unread. Their names are then not
    // registered, so recipes elsewhere that need them are reported as naming unknown items.
    if (!nameJson || !nameJson->is_string() || nameJson->get_ref<const std::string&>().empty()) {
      Error(_file + ": key " + Quoted(json::Join(at, "name")) + ": expected the category's name (text)");
      return;
    }
    name = nameJson->get<std::string>();
    CheckKeys(category, {"name", "items"}, [&](const std::string& key) {
      return _file + ": category " + Quoted(name) + ", key " + Quoted(key) + ": unknown key";
    });
    std::vector<PendingItem> items;
    const Json* list = json::Find(category, "items");
    // A missing "items" key is no error, and a wrong type is reported; in both cases the category
    // is kept with no items.
    if (list && !list->is_array()) {
      Error(_file + ": category " + Quoted(name) + ", key \"items\": expected array, got " +
            std::string(json::KindName(*list)));
    } else if (list) {
      for (size_t i = 0; i < list->size(); ++i) {
        std::optional<PendingItem> item = ReadItem((*list)[i], name, i);
        if (item) items.push_back(std::move(*item));
      }
    }
    out.emplace_back(std::move(name), std::move(items));
  }

  std::optional<PendingItem> ReadItem(const Json& object, const std::string& category, size_t index) {
    // Used in messages only until the item's own name is known. The index counts from 0, so the
    // first item of category Tools is "#0 of category Tools".
    const std::string fallbackLabel = "#" + std::to_string(index) + " of category " + category;
    if (!object.is_object()) {
      Error(_file + ": item " + Quoted(fallbackLabel) + ": expected object, got " +
            std::string(json::KindName(object)));
      return std::nullopt;
    }
    const Json* nameJson = json::Find(object, "name");
    if (!nameJson || !nameJson->is_string() || nameJson->get_ref<const std::string&>().empty()) {
      ItemError(fallbackLabel, "name", "expected the item's name (text); the item is left out");
      return std::nullopt;
    }
    PendingItem item;
    item.category = category;
    item.data.Name = nameJson->get<std::string>();
    item.label = item.data.Name;
    const std::string& label = item.label;
    // Registers the name at once. From here on the item is returned whatever its other keys
    // contain, so each name in _names belongs to an item that is kept, and the second pass can
    // treat membership as proof that the item exists. Names that differ only in case count as
    // different.
    if (!_names.insert(item.data.Name).second) {
      ItemError(label, "name", "duplicate item name; the first definition is kept and this one is left out");
      return std::nullopt;
    }

    CheckKeys(object,
              {"name", "displayName", "icon", "toolIcon", "worldObject", "descriptions", "stackSize", "isBuildable",
               "isCraftable", "isMadable", "properties", "recipe", "madableRecipe", "madableRecipes"},
              [&](const std::string& key) {
                return _file + ": item " + Quoted(label) + ", key " + Quoted(key) + ": unknown key";
              });

    ItemData::Authored& a = item.data;
    ReadItemKey(object, "displayName", label, "displayName", a.DisplayName, json::AsString);
    // Also applies when "icon" has the wrong type, after that has been reported. An item Torch in
    // category Tools gets "icons/Tools/Torch". The tool icon falls back to this one, so the icon
    // has to be settled first.
    if (!ReadItemKey(object, "icon", label, "icon", a.Icon, json::AsString))
      a.Icon = "icons/" + category + "/" + a.Name;
    if (!ReadItemKey(object, "toolIcon", label, "toolIcon", a.ToolIcon, json::AsString)) a.ToolIcon = a.Icon;
    ReadItemKey(object, "worldObject", label, "worldObject", a.WorldObject, json::AsString);
    if (const Json* list = json::Find(object, "descriptions")) {
      if (!list->is_array()) {
        ItemError(label, "descriptions", "expected array, got " + std::string(json::KindName(*list)));
      } else {
        for (size_t i = 0; i < list->size(); ++i) {
          std::string text;
          if (ReadElement((*list)[i], label, json::Join("descriptions", i), text)) {
            a.Descriptions.push_back(std::move(text));
          }
        }
      }
    }
    int32_t stackSize = 1;
    if (ReadItemKey(object, "stackSize", label, "stackSize", stackSize, json::AsInt32)) {
      // A wrong type leaves the preset 1, and a value such as 0 is reported and replaced by 1, so
      // the stored stack size is at least 1.
      if (stackSize < 1) {
        ItemError(label, "stackSize", "expected at least 1, got " + std::to_string(stackSize) + "; 1 is used");
        stackSize = 1;
      }
    }
    a.StackSize = stackSize;
    ReadItemKey(object, "isBuildable", label, "isBuildable", a.IsBuildable, json::AsBool);
    ReadItemKey(object, "isCraftable", label, "isCraftable", a.IsCraftable, json::AsBool);
    ReadItemKey(object, "isMadable", label, "isMadable", a.IsMadable, json::AsBool);

    if (const Json* list = json::Find(object, "properties")) {
      if (!list->is_array()) {
        ItemError(label, "properties", "expected array, got " + std::string(json::KindName(*list)));
      } else {
        for (size_t i = 0; i < list->size(); ++i) {
          const std::string at = json::Join("properties", i);
          // A rejected property returns null and has already been reported. The ones after it move
          // up by one in PropertyValues, while `at` keeps naming the place in the file.
          auto value = ReadProperty((*list)[i], label, at);
          if (!value) continue;
          // The key is built before the value is moved on the next line, since it needs the
          // property's name.
          item.propertyKeys.push_back(at + " (" + value->Name() + ")");
          a.PropertyValues.push_back(std::move(value));
        }
      }
    }

    if (const Json* recipe = json::Find(object, "recipe")) {
      item.recipeAuthored = true;
      a.Recipe = ReadRecipe(*recipe, label, "recipe");
    }
    if (const Json* recipe = json::Find(object, "madableRecipe")) {
      item.madableAuthored = true;
      a.MadableRecipe = ReadRecipe(*recipe, label, "madableRecipe");
    }
    // Positions matter in this list: ReadRecipe records its references under the path made from
    // index i, and CheckReferences rebuilds that path from the index in MadableRecipes. Skipping
    // an entry would make it reset the wrong recipe.
    if (const Json* list = json::Find(object, "madableRecipes")) {
      item.madableAuthored = true;
      if (!list->is_array()) {
        ItemError(label, "madableRecipes", "expected array, got " + std::string(json::KindName(*list)));
      } else {
        for (size_t i = 0; i < list->size(); ++i) {
          const Json& entry = (*list)[i];
          if (entry.is_null()) {
            a.MadableRecipes.emplace_back(std::nullopt);  // an empty entry is allowed and passed over
            continue;
          }
          // A recipe that is not sound becomes an empty entry, so entries keep their positions.
          a.MadableRecipes.push_back(ReadRecipe(entry, label, json::Join("madableRecipes", i)));
        }
      }
    }
    // A property named after a workstation says what the item becomes there, so workstation names
    // decide how properties are checked. They may come from items further down the file, which is
    // why that check waits for the second pass. A name stays collected even if its recipe is later
    // dropped for an unknown item.
    if (a.MadableRecipe && !a.MadableRecipe->Workstation().empty())
      _workstations.insert(a.MadableRecipe->Workstation());
    for (const auto& recipe : a.MadableRecipes)
      if (recipe && !recipe->Workstation().empty()) _workstations.insert(recipe->Workstation());
    return item;
  }

  // One element of a list read as text.
  bool ReadElement(const Json& element, const std::string& item, const std::string& path, std::string& out) {
    try {
      out = json::AsString(element, path);
      return true;
    } catch (const json::JsonError& e) {
      ItemError(item, path, Detail(e, path));
      return false;
    }
  }

  std::shared_ptr<ItemProperty::Value> ReadProperty(const Json& object, const std::string& item,
                                                    const std::string& at) {
    if (!object.is_object()) {
      ItemError(item, at, "expected object, got " + std::string(json::KindName(object)) + "; the property is left out");
      return nullptr;
    }
    const Json* nameJson = json::Find(object, "name");
    const Json* typeJson = json::Find(object, "type");
    if (!nameJson || !nameJson->is_string() || nameJson->get_ref<const std::string&>().empty()) {
      ItemError(item, json::Join(at, "name"), "expected the property's name (text); the property is left out");
      return nullptr;
    }
    const std::string name = nameJson->get<std::string>();
    // Adds the property's name to its position, so a message about "Durability" carries "
    // (Durability)" after the index and the author need not count entries.
    const std::string named = at + " (" + name + ")";
    std::optional<Type> type;
    if (!typeJson) {
      ItemError(item, json::Join(named, "type"), "missing; the property is left out");
      return nullptr;
    }
    // The assignment inside the condition runs only for text, and past this block `type` is sure
    // to hold a value.
    if (!typeJson->is_string() || !(type = ItemProperty::ParseType(typeJson->get<std::string>()))) {
      ItemError(item, json::Join(named, "type"),
                "expected one of None, Bool, Int, IntRange, RandomInt, Float, "
                "FloatRange, RandomFloat, String, Sound, got " +
                    typeJson->dump() + "; the property is left out");
      return nullptr;
    }
    std::vector<std::string_view> allowed = ValueKeys(*type);
    allowed.push_back("name");
    allowed.push_back("type");
    // The message callback runs for each unknown key, so it doubles as the signal that one was
    // found. All unknown keys are reported before the property is dropped.
    bool unknownKey = false;
    CheckKeys(object, allowed, [&](const std::string& key) {
      unknownKey = true;
      return _file + ": item " + Quoted(item) + ", key " + Quoted(json::Join(named, key)) + ": unknown key for a " +
             std::string(ItemProperty::TypeName(*type)) + " property";
    });
    if (unknownKey) return nullptr;

    auto value = std::make_shared<ItemProperty::Value>(name, *type);
    try {
      FillValue(*value, *type, object, named);
    } catch (const json::JsonError& e) {
      // The error text from FillValue already begins with the quoted path, so it is placed
      // straight after "key " and ItemError, which would add a key of its own, is not used.
      Error(_file + ": item " + Quoted(item) + ", key " + std::string(e.what()) + "; the property is left out");
      return nullptr;
    }
    return value;
  }

  // Members of a property by kind. Throws JsonError "<key>: <problem>" on a wrong type.
  static void FillValue(ItemProperty::Value& value, Type type, const Json& object, const std::string& at) {
    // Throws for a missing key, so the cases below can use the result directly. Optional keys are
    // tested with Find before this is called.
    const auto need = [&](std::string_view key) -> const Json& {
      const Json* v = json::Find(object, key);
      if (!v) throw json::JsonError(Quoted(json::Join(at, key)) + ": missing");
      return *v;
    };
    const auto path = [&](std::string_view key) { return Quoted(json::Join(at, key)); };
    // Refuses infinities and NaN. The range checks below depend on it, because a comparison with
    // NaN is false and `min > max` would let it through.
    const auto finite = [&](std::string_view key) {
      const float f = json::AsFloat(need(key), path(key));
      if (!std::isfinite(f)) throw json::JsonError(path(key) + ": expected a finite number");
      return f;
    };
    switch (type) {
      case Type::None:
        break;
      case Type::Bool:
        value.SetValue(type, json::AsBool(need("value"), path("value")));
        break;
      case Type::Int: {
        const int32_t v = json::AsInt32(need("value"), path("value"));
        // The one authored number fills both arguments: "value" 5 gives Int(5, 5).
        value.SetValue(type, ItemProperty::Int(v, v));
        break;
      }
      case Type::Float: {
        const float v = finite("value");
        // Without "current" the property starts at its full value: "value" 100 alone gives
        // Float(100, 100), and with "current" 40 it gives Float(40, 100).
        const float current = json::Find(object, "current") ? finite("current") : v;
        value.SetValue(type, ItemProperty::Float(current, v));
        break;
      }
      case Type::IntRange: {
        const int32_t min = json::AsInt32(need("min"), path("min")), max = json::AsInt32(need("max"), path("max"));
        if (min > max) throw json::JsonError(path("min") + ": expected min <= max");
        // A range without "value" starts at its upper end: min 0 and max 30 give IntRange(30, 0,
        // 30). Equal bounds are allowed. FloatRange follows the same rule.
        const int32_t v = json::Find(object, "value") ? json::AsInt32(need("value"), path("value")) : max;
        value.SetValue(type, ItemProperty::IntRange(v, min, max));
        break;
      }
      case Type::FloatRange: {
        const float min = finite("min"), max = finite("max");
        if (min > max) throw json::JsonError(path("min") + ": expected min <= max");
        const float v = json::Find(object, "value") ? finite("value") : max;
        value.SetValue(type, ItemProperty::FloatRange(v, min, max));
        break;
      }
      case Type::RandomInt: {
        const int32_t min = json::AsInt32(need("min"), path("min")), max = json::AsInt32(need("max"), path("max"));
        if (min > max) throw json::JsonError(path("min") + ": expected min <= max");
        value.SetValue(type, ItemProperty::RandomInt(min, max));
        break;
      }
      case Type::RandomFloat: {
        const float min = finite("min"), max = finite("max");
        if (min > max) throw json::JsonError(path("min") + ": expected min <= max");
        value.SetValue(type, ItemProperty::RandomFloat(min, max));
        break;
      }
      case Type::String:
      // Text and sounds are both stored as a string under their own kind. Whether a String names
      // an existing item is checked later, in CheckProperties.
      case Type::Sound: {
        const Json& v = need("value");
        if (!v.is_string()) {
          throw json::JsonError(path("value") + ": expected string, got " + std::string(json::KindName(v)));
        }
        value.SetValue(type, v.get<std::string>());
        break;
      }
    }
  }

  // All or nothing: a recipe lacking one ingredient would be cheaper than the author meant, so any
  // problem gives nullopt. "requiredItems" must be present but may be an empty list; a missing
  // duration counts as 1 and a missing workstation as empty text.
  std::optional<Recipe> ReadRecipe(const Json& object, const std::string& item, const std::string& at) {
    // The first problem leaves the whole recipe out; one message says so.
    const auto fail = [&](const std::string& key, const std::string& problem) {
      ItemError(item, key, problem + "; the recipe is left out");
      return std::nullopt;
    };
    if (!object.is_object()) return fail(at, "expected object, got " + std::string(json::KindName(object)));
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (std::string_view key : {"duration", "workstation", "requiredItems"})
        known = known || SameIgnoringCase(it.key(), key);
      if (!known) return fail(json::Join(at, it.key()), "unknown key");
    }
    int32_t duration = 1;
    std::string workstation;
    std::vector<RequiredItem> required;
    // Kept apart until the recipe is complete. If they went straight into _references, a recipe
    // rejected halfway would be reported again for its unknown item names.
    std::vector<Reference> references;
    // Always set to the path about to be read, before the conversion, because the catch block
    // below uses it both to name the key and to strip it from the error text.
    std::string key = at;
    try {
      key = json::Join(at, "duration");
      if (const Json* v = json::Find(object, "duration")) duration = json::AsInt32(*v, key);
      if (duration < 0) return fail(key, "expected 0 or more seconds, got " + std::to_string(duration));
      key = json::Join(at, "workstation");
      if (const Json* v = json::Find(object, "workstation")) workstation = json::AsString(*v, key);
      key = json::Join(at, "requiredItems");
      const Json* list = json::Find(object, "requiredItems");
      if (!list) return fail(key, "missing");
      if (!list->is_array()) return fail(key, "expected array, got " + std::string(json::KindName(*list)));
      const std::string listPath = key;
      for (size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        key = json::Join(listPath, i);
        if (!entry.is_object()) return fail(key, "expected object, got " + std::string(json::KindName(entry)));
        for (auto it = entry.begin(); it != entry.end(); ++it)
          if (!SameIgnoringCase(it.key(), "name") && !SameIgnoringCase(it.key(), "amount"))
            return fail(json::Join(key, it.key()), "unknown key");
        // A copy, since `key` is about to be overwritten with the paths of the entry's members.
        const std::string entryPath = key;
        key = json::Join(entryPath, "name");
        const Json* name = json::Find(entry, "name");
        if (!name) return fail(key, "missing");
        std::string itemName = json::AsString(*name, key);
        key = json::Join(entryPath, "amount");
        const Json* amountJson = json::Find(entry, "amount");
        if (!amountJson) return fail(key, "missing");
        const int32_t amount = json::AsInt32(*amountJson, key);
        if (amount < 1) return fail(key, "expected at least 1, got " + std::to_string(amount));
        // The name is copied into the reference first, because the next line moves it into the
        // ingredient list.
        references.push_back({item, json::Join(entryPath, "name"), itemName, at});
        required.emplace_back(std::move(itemName), amount);
      }
    } catch (const json::JsonError& e) {
      return fail(key, Detail(e, key));
    }
    _references.insert(_references.end(), references.begin(), references.end());
    return Recipe(duration, std::move(workstation), std::move(required));
  }

  // Second pass, once every name is known: recipes and properties that name items, properties
  // whose kind does not fit their name, description placeholders.
  void CheckReferences(std::vector<std::pair<std::string, std::vector<PendingItem>>>& categories) {
    // One bad ingredient is enough to put a recipe in this set. Each unknown name still gets its
    // own message, so a recipe with two of them is reported twice and dropped once.
    std::set<std::pair<std::string, std::string>> badRecipes;  // (item, recipe path)
    for (const Reference& ref : _references) {
      if (_names.count(ref.target)) continue;
      ItemError(ref.item, ref.key, "unknown item " + Quoted(ref.target) + "; the recipe is left out");
      badRecipes.insert({ref.item, ref.recipe});
    }
    for (auto& [categoryName, items] : categories) {
      for (PendingItem& item : items) {
        ItemData::Authored& a = item.data;
        if (badRecipes.count({item.label, "recipe"})) a.Recipe.reset();
        if (badRecipes.count({item.label, "madableRecipe"})) a.MadableRecipe.reset();
        // Entries are reset in place, not erased, so that the paths of the following ones still
        // match their index.
        for (size_t i = 0; i < a.MadableRecipes.size(); ++i) {
          if (a.MadableRecipes[i] && badRecipes.count({item.label, json::Join("madableRecipes", i)})) {
            a.MadableRecipes[i].reset();
          }
        }
        // A recipe that was authored but left out has been reported already.
        if (a.IsCraftable && !a.Recipe) {
          if (!item.recipeAuthored)
            ItemError(item.label, "recipe", "a craftable item needs a recipe; the item is not craftable");
          a.IsCraftable = false;
        }
        const bool anyMadable =
            a.MadableRecipe || std::any_of(a.MadableRecipes.begin(), a.MadableRecipes.end(),
                                           [](const std::optional<Recipe>& r) { return r.has_value(); });
        // Either the default recipe or one filled entry in the list is enough; a list of empty
        // entries counts as none.
        if (a.IsMadable && !anyMadable) {
          if (!item.madableAuthored) {
            ItemError(item.label, "madableRecipe",
                      "a madable item needs a workstation recipe; the item is not madable");
          }
          a.IsMadable = false;
        }
        // Properties go first, because the placeholder check compares against the number of
        // properties that survive.
        CheckProperties(item);
        CheckDescriptions(item);
      }
    }
  }

  // The kind a property name must have: the game's table, then the file's catalogue, then any
  // workstation's name (String: the item it becomes there).
  std::optional<Type> ExpectedKind(const std::string& name) const {
    // The order decides when a name appears in several places: a workstation name that the
    // catalogue lists as Float is expected to be Float, not String. No result means the name is
    // free to be of any kind.
    if (auto it = KnownKinds().find(name); it != KnownKinds().end()) return it->second;
    if (auto it = _catalogue.find(name); it != _catalogue.end()) return it->second;
    if (_workstations.count(name)) return Type::String;
    return std::nullopt;
  }

  void CheckProperties(PendingItem& item) {
    ItemProperty::ValueList& values = item.data.PropertyValues;
    // The index advances only past a property that is kept; after an erase the next one has moved
    // into the same position.
    for (size_t i = 0; i < values.size();) {
      const ItemProperty::Value& value = *values[i];
      const std::string& key = item.propertyKeys[i];
      std::string problem;
      if (const std::optional<Type> expected = ExpectedKind(value.Name()); expected && *expected != value.Type()) {
        // The kind is tested before String() is read, since a property named after a workstation
        // may be of another kind if the catalogue says so.
        problem = "expected a " + std::string(ItemProperty::TypeName(*expected)) + " property, got " +
                  std::string(ItemProperty::TypeName(value.Type()));
      } else if (value.Type() == Type::String &&
                 (value.Name() == "ConsumeResult" || _workstations.count(value.Name())) &&
                 !_names.count(value.String())) {
        problem = "unknown item " + Quoted(value.String());
      }
      if (problem.empty()) {
        ++i;
        continue;
      }
      // Reported before erasing, because `key` refers to an element of the list that is about to
      // change.
      ItemError(item.label, key, problem + "; the property is left out");
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
      item.propertyKeys.erase(item.propertyKeys.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  // "{n}" in a description is the n-th property's text; one beyond the list can never be shown.
  void CheckDescriptions(PendingItem& item) {
    // Placeholders count from 0: with two properties, {0} and {1} are in range and {2} is
    // reported.
    const size_t properties = item.data.PropertyValues.size();
    auto& descriptions = item.data.Descriptions;
    for (size_t d = 0; d < descriptions.size(); ++d) {
      const std::string& text = descriptions[d];
      for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        size_t end = at + 1;
        size_t index = 0;
        bool digits = false;
        // Reads the digits after the brace, so "{12}" becomes 1 and then 12. Stopping once the
        // index reaches 1000 keeps a long run of digits from overflowing; the largest result is
        // 9999. A brace with no digit after it is ordinary text.
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && index < 1000) {
          index = index * 10 + static_cast<size_t>(text[end] - '0');
          digits = true;
          ++end;
        }
        if (digits && index >= properties) {
          ItemError(
              item.label, json::Join("descriptions", d),
              "refers to property {" + std::to_string(index) + "} but the item has " + std::to_string(properties));
          // One message per description is enough. The text itself is kept as written.
          break;
        }
      }
    }
  }

  // An item name used by a recipe, waiting for the second pass: the item that owns the recipe, the
  // path where the name stands, the name itself, and the recipe's path. The first and last
  // together form the key in badRecipes.
  struct Reference {
    std::string item, key, target, recipe;
  };

  // Must be declared before _doc, whose constructor receives it; members are initialised in order
  // of declaration.
  std::string _file;
  json::ContentDocument _doc;
  std::unordered_set<std::string> _names;
  std::set<std::string, std::less<>> _workstations;
  std::map<std::string, Type, std::less<>> _catalogue;
  std::vector<Reference> _references;
};

std::map<std::string, std::shared_ptr<const ItemDatabase>>& Cache() {
  // Allocated once and never deleted, so the map is still usable by code that runs during program
  // shutdown, whatever the order in which static objects are destroyed.
  static auto* cache = new std::map<std::string, std::shared_ptr<const ItemDatabase>>();
  return *cache;
}

}  // namespace

ItemDatabaseLoader::Result ItemDatabaseLoader::LoadFromText(std::string_view text, std::string_view fileName) {
  try {
    return Parser(fileName).Run(text);
  } catch (const std::exception& e) {
    // Nothing above should throw; if it does, the game still runs, without items.
    Result result;
    // Whatever was parsed before the exception is discarded with the Parser, so callers get this
    // one error and an empty database, never a null one.
    result.Errors.push_back(std::string(fileName) + ": could not be read (" + e.what() +
                            "); the item database is empty");
    ItemDatabaseLoaderLog().Err(result.Errors.back());
    result.Database = std::make_shared<const ItemDatabase>();
    return result;
  }
}

std::shared_ptr<const ItemDatabase> ItemDatabaseLoader::LoadResource(const std::string& path) {
  // Runs on every call, also for a cached database, because the cache is keyed by the file found
  // and not by the path asked for. Two paths that lead to the same file share one database.
  const std::optional<std::string> file = Resources::Locate(path);
  if (!file) {
    ItemDatabaseLoaderLog().ErrF(
        "The item database \"{0}\" was not found in the content folder {1}; the game has no items.", path,
        AppInfo::ContentPath());
    return std::make_shared<const ItemDatabase>();
  }
  auto& cache = Cache();
  if (const auto it = cache.find(*file); it != cache.end()) return it->second;
  const std::optional<std::string> text = Resources::LoadText(path);
  // Neither this failure nor a missing file is cached, so the next call tries again.
  if (!text) {
    ItemDatabaseLoaderLog().ErrF("The item database {0} could not be read; the game has no items.", *file);
    return std::make_shared<const ItemDatabase>();
  }
  // Only the database is kept here, not the error list. A file with some bad entries is cached
  // with the items that survived and is not parsed again until ClearCache.
  std::shared_ptr<const ItemDatabase> database = LoadFromText(*text, *file).Database;
  cache.emplace(*file, database);
  return database;
}

// Drops the cache's own references only. A database that a caller still holds lives on, together
// with the item pointers taken from it, while the next LoadResource reads the file anew and
// returns a different object.
void ItemDatabaseLoader::ClearCache() { Cache().clear(); }

}  // namespace drovanel
