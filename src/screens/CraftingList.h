#pragma once
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BlueprintSlot;
class ComponentRegistry;
class CraftingMenu;
class ItemData;
class RecipeInspector;

// The recipe list of a station's crafting window: one entry ("Recipe Slot (NAME)") per
// craftable item, grouped by item category, showing the groups of the category selected in the
// menu. A tap on an entry inspects its item.
class CraftingList : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Message<> RecipesGenerated;

  // The item category of each group and whether it is shown.
  struct Group {
    std::string Category;
    Ref<GameObject> Object;
  };
  const std::vector<Group>& Groups() const { return _groups; }
  std::vector<BlueprintSlot*> Entries() const;
  void ShowCategories(const std::vector<std::string>& categories);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Generate();

  Ref<CraftingMenu> m_Menu;
  Ref<RecipeInspector> m_Inspector;
  Ref<GameObject> m_ListParent;
  std::string m_RecipeSlotTemplate = "BlueprintSlot";
  std::vector<Group> _groups;
  std::vector<Ref<BlueprintSlot>> _entries;
  ListenerId _menuListener = 0;
};

}  // namespace drovanel
