#include "screens/CraftingList.h"

#include <algorithm>

#include "core/log/ClassLogger.h"
#include "items/HandRecipe.h"
#include "items/InventoryController.h"
#include "items/ItemCategory.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "screens/BlueprintSlot.h"
#include "screens/CraftingMenu.h"
#include "screens/RecipeInspector.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(CraftingListLog, "CraftingList");

}  // namespace

DROVANEL_COMPONENT(CraftingList);
void CraftingList::Register(ComponentRegistry& registry) {
  registry.Register<CraftingList>("CraftingList")
      .Field("m_Menu", &CraftingList::m_Menu)
      .Field("m_Inspector", &CraftingList::m_Inspector)
      .Field("m_ListParent", &CraftingList::m_ListParent)
      .Field("m_RecipeSlotTemplate", &CraftingList::m_RecipeSlotTemplate);
}

std::vector<BlueprintSlot*> CraftingList::Entries() const {
  std::vector<BlueprintSlot*> entries;
  for (const Ref<BlueprintSlot>& ref : _entries)
    if (BlueprintSlot* slot = ref.Get()) entries.push_back(slot);
  return entries;
}

void CraftingList::Start() {
  Generate();
  if (CraftingMenu* menu = m_Menu.Get()) {
    _menuListener = menu->SelectedCategory.AddChangeListener([this, menu] {
      const CraftingCategory* selected = menu->SelectedCategory.Get().Get();
      ShowCategories(selected ? selected->CorrespondingCategories() : std::vector<std::string>{});
    });
    const CraftingCategory* selected = menu->SelectedCategory.Get().Get();
    if (selected) ShowCategories(selected->CorrespondingCategories());
  }
}

void CraftingList::OnDestroy() {
  if (CraftingMenu* menu = m_Menu.Get()) menu->SelectedCategory.RemoveChangeListener(_menuListener);
}

void CraftingList::Generate() {
  const InventoryController* controller = InventoryController::Instance();
  const ItemDatabase* database = controller ? controller->Database() : nullptr;
  if (!database) return;
  GameObject* parent = m_ListParent ? m_ListParent.Get() : &Object();
  for (const ItemCategory& category : database->Categories()) {
    GameObject* group = nullptr;
    for (const ItemData& item : category.Items()) {
      if (!item.IsCraftable()) continue;
      if (std::string problem = HandRecipeProblem(item); !problem.empty()) {
        CraftingListLog().ErrF("The recipe of {0} is left out: {1}", item.Name(), problem);
        continue;
      }
      if (!group) {
        group = &GetWorld().CreateObject(category.Name(), parent);
        group->AddComponent<RectTransform>();
        _groups.push_back({category.Name(), group});
      }
      GameObject* built = GetWorld().Scenes().Instantiate(m_RecipeSlotTemplate, group);
      BlueprintSlot* slot = built ? built->GetComponentInChildren<BlueprintSlot>(true) : nullptr;
      if (!slot) {
        CraftingListLog().ErrF("The recipe slot template {0} has no BlueprintSlot", m_RecipeSlotTemplate);
        if (built) built->Destroy();
        return;
      }
      built->SetName("Recipe Slot (" + item.Name() + ")");
      slot->Show(item);
      slot->PointerUp.AddListener([this, &item](const BlueprintPointerEvent&) {
        if (RecipeInspector* inspector = m_Inspector.Get()) inspector->Inspect(&item);
      });
      _entries.emplace_back(slot);
    }
  }
  RecipesGenerated.Send();
}

void CraftingList::ShowCategories(const std::vector<std::string>& categories) {
  for (const Group& group : _groups)
    if (GameObject* object = group.Object.Get())
      object->SetActive(std::find(categories.begin(), categories.end(), group.Category) != categories.end());
}

}  // namespace drovanel
