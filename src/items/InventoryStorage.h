#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemRecords.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class ItemHolder;

// Keeps the player's belongings across restarts: the pocket, the bag, the worn clothing and the
// tools are written as four JSON texts into the device store when the game pauses or quits, and
// read back on the game scene's first frame. One per game scene, reachable as I().
//
// Each text is an array with one ItemDto per holder that holds an item, in holder order. A saved
// item goes back into the slot it was saved from when that slot exists and is free, otherwise
// into its container by the ordinary stacking rule. A text is never trusted: what is not sound
// (not JSON, not an array, wrong types, unknown items or containers, items the slot does not
// take, counts out of range, property lists of different lengths) is skipped or corrected,
// reported in one error per text, and the rest still loads.
class InventoryStorage : public Component {
 public:
  static constexpr const char* POCKET_KEY = "pocket_inventory";
  static constexpr const char* BAG_KEY = "bag_inventory";
  static constexpr const char* CLOTH_KEY = "cloth_inventory";
  static constexpr const char* TOOLS_KEY = "tools_inventory";

  // What restoring one text did.
  struct LoadReport {
    int32_t Restored = 0;  // records that went into a holder (maybe corrected)
    int32_t Skipped = 0;   // records left out
    bool Readable = true;  // false: the text as a whole was unusable and nothing was restored
    // One line per record that was skipped or corrected ("[2] unknown item \"Ghost\"").
    std::vector<std::string> Problems;
  };

  static void Register(ComponentRegistry& registry);
  static InventoryStorage* I();

  // Writes the four texts. A drag under way is ended first, so that its item is saved; a text
  // whose screen is missing is left as it was. Nothing is written before Load ran.
  void Save();
  // Reads and restores the four texts (pocket, bag, cloth, tools), then re-equips the main
  // tool at the end of the second frame. Runs on the component's first frame.
  void Load();
  bool Loaded() const { return _loaded; }

  // One record per holder that holds an item, in order.
  static std::vector<ItemDto> GetItemDtos(const std::vector<std::shared_ptr<ItemHolder>>& holders);
  // The records as the saved JSON text.
  static std::string ToText(const std::vector<ItemDto>& records);
  // Restores one saved text into the containers its records name; `key` names the text in the
  // one error logged when something was not sound. An empty text restores nothing.
  LoadReport LoadAndPopulate(const std::string& json, std::string_view key = "inventory");

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine C_EquipMainTool();
  static void EndDrags();

  bool _isInstance = false;
  bool _loaded = false;
};

}  // namespace drovanel
