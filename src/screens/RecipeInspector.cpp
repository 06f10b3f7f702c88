/*
 * Shows one craftable item and orders it in a chosen amount. Inspect, the amount buttons and an
 * accepted order change m_InspectedItem or m_CurrentDesiredAmount and then call Refresh, which
 * redraws the whole panel from those two fields and the container's present counts. Labels, icon,
 * rows and buttons are references that may be empty, so each is tested before use. Start hooks the
 * buttons up and OnDestroy unhooks them.
 */
#include "screens/RecipeInspector.h"

#include <algorithm>

#include "items/CraftData.h"
#include "items/CraftingTexts.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/RequiredItemSlot.h"

namespace drovanel {

DROVANEL_COMPONENT(RecipeInspector);
void RecipeInspector::Register(ComponentRegistry& registry) {
  registry.Register<RecipeInspector>("RecipeInspector")
      .Field("m_Inventory", &RecipeInspector::m_Inventory)
      .Field("m_MaxCraftAmount", &RecipeInspector::m_MaxCraftAmount)
      .Field("m_ItemName", &RecipeInspector::m_ItemName)
      .Field("m_Description", &RecipeInspector::m_Description)
      .Field("m_Icon", &RecipeInspector::m_Icon)
      .Field("m_RequiredItems", &RecipeInspector::m_RequiredItems)
      .Field("m_TotalTime", &RecipeInspector::m_TotalTime)
      .Field("m_DesiredAmount", &RecipeInspector::m_DesiredAmount)
      .Field("m_CraftButton", &RecipeInspector::m_CraftButton)
      .Field("m_IncreaseButton", &RecipeInspector::m_IncreaseButton)
      .Field("m_DecreaseButton", &RecipeInspector::m_DecreaseButton);
}

// The rows are not redrawn here: they show the new container's counts from the next Refresh on.
void RecipeInspector::SetInventory(ItemContainer* inventory) { m_Inventory = inventory; }

void RecipeInspector::Start() {
  // Keeps each button with its listener's token, because the listener captures `this` and
  // OnDestroy must remove it before the panel is gone.
  auto wire = [this](const Ref<Button>& button, auto action) {
    if (Button* b = button.Get())
      _buttonListeners.emplace_back(button, b->OnClick().AddListener([this, action] { action(*this); }));
  };
  wire(m_CraftButton, [](RecipeInspector& self) { self.Try_StartCrafting(); });
  wire(m_IncreaseButton, [](RecipeInspector& self) { self.TryIncreaseAmount(); });
  wire(m_DecreaseButton, [](RecipeInspector& self) { self.TryDecreaseAmount(); });
  Refresh();
}

void RecipeInspector::OnDestroy() {
  for (const auto& [button, token] : _buttonListeners)
    if (Button* b = button.Get()) b->OnClick().RemoveListener(token);
}

// Keeps the pointer itself, so the item must outlive its time in the panel. Null empties the texts
// and hides the input rows.
void RecipeInspector::Inspect(const ItemData* item) {
  m_InspectedItem = item;
  m_CurrentDesiredAmount = 1;
  Refresh();
}

bool RecipeInspector::Try_StartCrafting() {
  const ItemData* item = m_InspectedItem;
  const ItemContainer* inventory = m_Inventory.Get();
  const Recipe* recipe = item ? item->Recipe() : nullptr;
  if (!recipe || !inventory) return false;
  const int32_t n = m_CurrentDesiredAmount;
  // Each input is checked for the whole order: with an amount of 2 and 3 units per craft, 5 held
  // refuses and 6 passes.
  for (const RequiredItem& input : recipe->RequiredItems())
    if (inventory->GetItemCount(input.Name()) < n * input.Amount()) return false;
  if (n < 1) return false;
  InventoryController* controller = InventoryController::Instance();
  // A refusal by the controller leaves the chosen amount as it was; only an accepted order sets it
  // back to 1.
  if (!controller || !controller->CraftItem.Try(CraftData{item, n})) return false;
  m_CurrentDesiredAmount = 1;
  Refresh();
  return true;
}

void RecipeInspector::TryIncreaseAmount() {
  ++m_CurrentDesiredAmount;
  Refresh();
}

void RecipeInspector::TryDecreaseAmount() {
  // From 1 it stays at 1. The inner max keeps the upper bound at 1 or more, since std::clamp needs
  // its bounds in order.
  m_CurrentDesiredAmount = std::clamp(m_CurrentDesiredAmount - 1, 1, std::max(m_MaxCraftAmount, 1));
  Refresh();
}

void RecipeInspector::Refresh() {
  const ItemData* item = m_InspectedItem;
  const Recipe* recipe = item ? item->Recipe() : nullptr;
  const int32_t n = std::max(m_CurrentDesiredAmount, 1);
  _etaText = recipe ? CraftingText("ETA: {0}s", std::to_string(recipe->Duration() * n)) : std::string();
  if (Label* label = m_TotalTime.Get()) label->SetText(_etaText);
  if (Label* label = m_DesiredAmount.Get()) label->SetText(std::to_string(m_CurrentDesiredAmount));
  if (Label* label = m_ItemName.Get()) label->SetText(item ? CraftingItemName(*item) : std::string());
  if (Image* icon = m_Icon.Get()) icon->SetSprite(item ? item->Icon() : std::string());
  if (Label* label = m_Description.Get()) {
    const std::string key = item ? item->Name() + "DescKey" : std::string();
    const std::string text = item ? Localize(key) : std::string();
    // Text equal to its key is taken as a missing translation, and the label stays blank rather
    // than showing the key.
    label->SetText(text == key ? std::string() : text);
  }
  const ItemContainer* inventory = m_Inventory.Get();
  const InventoryController* controller = InventoryController::Instance();
  const ItemDatabase* database = controller ? controller->Database() : nullptr;
  for (size_t i = 0; i < m_RequiredItems.size(); ++i) {
    RequiredItemSlot* row = m_RequiredItems[i].Get();
    if (!row) continue;
    const bool shown = recipe && i < recipe->RequiredItems().size();
    const RequiredItem* input = shown ? &recipe->RequiredItems()[i] : nullptr;
    // A row needs both an input at its index and that input's data. For a recipe of 2 inputs and 4
    // rows, rows 2 and 3 are hidden; without a controller or database all rows are.
    const ItemData* data = input && database ? database->FindItemByName(input->Name()) : nullptr;
    row->Object().SetActive(data != nullptr);
    if (data) row->Set(*data, input->Amount() * n, inventory ? inventory->GetItemCount(input->Name()) : 0);
  }
}

}  // namespace drovanel
