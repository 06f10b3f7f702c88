#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Image;
class ItemContainer;
class ItemData;
class Label;
class RequiredItemSlot;

// The detail panel of a station's crafting window: the inspected recipe's inputs for the
// desired amount against what the window's container holds, the total time ("ETA: {0}s"), and
// the buttons that change the amount and place the order (InventoryController::CraftItem).
class RecipeInspector : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  void Inspect(const ItemData* item);
  // Places the order when the container holds the inputs of every unit; true when accepted.
  bool Try_StartCrafting();
  void TryIncreaseAmount();
  void TryDecreaseAmount();
  void Refresh();

  const ItemData* InspectedItem() const { return m_InspectedItem; }
  int32_t DesiredAmount() const { return m_CurrentDesiredAmount; }
  const std::string& EtaText() const { return _etaText; }
  void SetInventory(ItemContainer* inventory);
  void SetMaxCraftAmount(int32_t max) { m_MaxCraftAmount = max; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<ItemContainer> m_Inventory;
  int32_t m_MaxCraftAmount = 10;
  const ItemData* m_InspectedItem = nullptr;
  int32_t m_CurrentDesiredAmount = 1;
  Ref<Label> m_ItemName;
  Ref<Label> m_Description;
  Ref<Image> m_Icon;
  std::vector<Ref<RequiredItemSlot>> m_RequiredItems;
  Ref<Label> m_TotalTime;
  Ref<Label> m_DesiredAmount;
  Ref<Button> m_CraftButton;
  Ref<Button> m_IncreaseButton;
  Ref<Button> m_DecreaseButton;
  std::string _etaText;
  std::vector<std::pair<Ref<Button>, int32_t>> _buttonListeners;
};

}  // namespace drovanel
