#pragma once
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "core/hub/Value.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Label;

// One category button of a station's crafting window: its name and the item categories it shows.
class CraftingCategory : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Message<Ref<CraftingCategory>> Selected;

  const std::string& DisplayName() const { return m_DisplayName; }
  const std::vector<std::string>& CorrespondingCategories() const { return m_CorrespondingCategories; }
  void Select() { Selected.Send(Ref<CraftingCategory>(this)); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::string m_DisplayName;
  std::vector<std::string> m_CorrespondingCategories;
  Ref<Button> m_Button;
  int32_t _clickListener = 0;
};

// The category bar of a station's crafting window: the CraftingCategory children, one selected
// at a time with the highlight behind it and its name shown.
class CraftingMenu : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Value<Ref<CraftingCategory>> SelectedCategory;

  void Select(CraftingCategory& category);
  const std::vector<Ref<CraftingCategory>>& Categories() const { return m_Categories; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  Ref<CraftingCategory> m_FirstSelected;
  std::string m_SelectionHighlight;  // template name; empty: no highlight
  Ref<Label> m_CategoryName;
  std::vector<Ref<CraftingCategory>> m_Categories;
  Ref<GameObject> m_SpawnedBackground;
};

}  // namespace drovanel
