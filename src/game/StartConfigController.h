#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace drovanel {

class CharacterUIController;
class ComponentRegistry;
class InventoryUIController;
class ItemData;
class ItemDatabase;
struct SimpleItemDto;

// Hands out the starting items on a player's very first game: at the end of the game scene's
// first frame, every "startItems" entry but the last goes into the inventory, and the last one
// into the hand (the "Main Tool" slot) when that slot takes it; a last entry that is not a tool
// goes into the inventory too (logged), so nothing is saved where the next start would refuse
// it. An entry naming no known item, or with a count below 1, is left out with one logged error.
// The first-time flag is cleared once that is done, so later starts hand out nothing.
class StartConfigController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // The hand-out itself (the routine runs it at the end of the first frame). Answers whether
  // it handed anything out.
  bool GiveStartItems();

 protected:
  void Start() override;

 private:
  Routine C_GiveStartItems();
  // The entry's item, or null (logged) when it can't be handed out.
  static const ItemData* Checked(const ItemDatabase* database, const SimpleItemDto& entry, size_t index);
  // Puts the item in the hand, the part beyond one stack into the inventory; false when the
  // hand does not take it.
  static bool GiveToHand(CharacterUIController& character, const ItemData& data, int32_t count);
  static void GiveToInventory(InventoryUIController& inventory, const std::string& name, int32_t count);
};

}  // namespace drovanel
