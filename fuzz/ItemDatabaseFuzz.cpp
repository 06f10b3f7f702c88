// Fuzzes the item database loader with arbitrary text: it must never crash or throw, and what it
// keeps must be sound: ids contiguous in database order, names unique, every recipe naming
// known items in positive amounts, craftable and madable items having their recipes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "platform/log/Console.h"

#include "FuzzCheck.h"

namespace {

using drovanel::fuzz::Check;

void CheckRecipe(const drovanel::ItemDatabase& db, const drovanel::Recipe* recipe) {
  if (!recipe) return;
  Check(recipe->Duration() >= 0);
  for (const auto& required : recipe->RequiredItems()) {
    Check(required.Amount() >= 1);
    Check(db.FindItemByName(required.Name()) != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  drovanel::fuzz::QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = drovanel::ItemDatabaseLoader::LoadFromText(text, "fuzz.json");
  Check(result.Database != nullptr);
  const drovanel::ItemDatabase& db = *result.Database;

  std::set<std::string> names, workstations;
  int32_t id = 0;
  for (const auto& category : db.Categories()) {
    for (const auto& item : category.Items()) {
      Check(item.Id() == id++);
      Check(item.Category() == category.Name());
      Check(names.insert(item.Name()).second);
      Check(item.StackSize() >= 1);
      Check(db.FindItemById(item.Id()) == &item);
      Check(!item.IsCraftable() || item.Recipe() != nullptr);
      CheckRecipe(db, item.Recipe());
      CheckRecipe(db, item.MadableRecipe());
      if (item.MadableRecipe()) workstations.insert(item.MadableRecipe()->Workstation());
      for (const auto& recipe : item.MadableRecipes()) {
        if (!recipe) continue;
        CheckRecipe(db, &*recipe);
        workstations.insert(recipe->Workstation());
      }
      for (const auto& value : item.PropertyValues()) Check(value != nullptr);
    }
  }
  Check(id == db.GetItemCount());
  for (const std::string& station : workstations)
    for (const auto& entry : db.GetInputElements(station)) Check(db.FindItemByName(entry.outputName) != nullptr);
  Check(db.GetAllCraftableItemsByLevel().size() <= db.GetAllCraftableItemNames().size());
  return 0;
}
