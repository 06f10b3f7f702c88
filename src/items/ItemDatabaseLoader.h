#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

class ItemDatabase;

// Reads the item database from its JSON text and checks it.
//
// Document: {"itemProperties": [{"name", "type"}...], "categories": [{"name", "items": [item...]}]}.
// Item: "name", "displayName", "icon", "toolIcon", "worldObject", "descriptions", "stackSize",
// "isBuildable", "isCraftable", "isMadable", "properties" (a list, in order, of {"name", "type",
// and per kind "value" / "current" / "min" / "max"}), "recipe", "madableRecipe", "madableRecipes"
// (recipes: {"duration", "workstation", "requiredItems": [{"name", "amount"}]}). The icon
// defaults to "icons/<category>/<name>" and the tool icon to the icon.
//
// Every problem is logged as one error naming the file, the item and the key (a duplicate name,
// a recipe or property naming an unknown item, a property of the wrong kind for its name, a
// value of the wrong JSON type, an unknown key), and loading goes on without the unsound part:
// a duplicate definition, a bad property or a bad recipe is left out, the rest of the item
// stays. Ids are assigned in database order after that. Nothing here throws.
class ItemDatabaseLoader {
 public:
  // Where the game's database lives among the built-in resources.
  static constexpr std::string_view RESOURCE_PATH = "items/ItemDatabase";

  struct Result {
    std::shared_ptr<const ItemDatabase> Database;  // never null
    std::vector<std::string> Errors;               // as logged, in document order
  };

  // Builds a database from `text`; `fileName` names the document in the messages. Text that is
  // not JSON, or not an object, gives an empty database and one error.
  static Result LoadFromText(std::string_view text, std::string_view fileName);

  // The database of the built-in resource at `path`, loaded on first request and shared by every
  // later request for the same resource. A missing file gives an empty database and a logged
  // error (and is tried again on the next request).
  static std::shared_ptr<const ItemDatabase> LoadResource(const std::string& path);
  static std::shared_ptr<const ItemDatabase> BuiltIn() { return LoadResource(std::string(RESOURCE_PATH)); }

  // Forgets the databases loaded so far (tests that switch content folders).
  static void ClearCache();
};

}  // namespace drovanel
