#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemProperty.h"
#include "items/Recipe.h"

namespace drovanel {

// One kind of item (a resource, tool, weapon, piece of clothing, food, building plan, piece of
// furniture). Definitions are built once when the item database loads and never change; every
// live item (SavableItem) points back to its definition and copies its property values.
class ItemData {
 public:
  // What an author writes for an item; the database assigns Id and Category.
  struct Authored {
    std::string Name;
    std::string DisplayName;  // a localisation term or plain text
    std::string Icon;         // image path
    std::string ToolIcon;     // image path used where the item is the equipped tool
    std::string WorldObject;  // template spawned when the item is dropped
    std::vector<std::string> Descriptions;  // templates; "{0}" is the first property's text
    int32_t StackSize = 1;
    ItemProperty::ValueList PropertyValues;
    bool IsBuildable = false;
    bool IsCraftable = false;
    bool IsMadable = false;
    std::optional<drovanel::Recipe> Recipe;
    std::optional<drovanel::Recipe> MadableRecipe;
    std::vector<std::optional<drovanel::Recipe>> MadableRecipes;  // per workstation; gaps allowed
  };

  ItemData() = default;
  explicit ItemData(Authored authored);

  const std::string& Name() const { return m_Name; }
  const std::string& DisplayName() const { return m_DisplayName; }
  int32_t Id() const { return m_Id; }
  void SetId(int32_t id) { m_Id = id; }
  const std::string& Category() const { return m_Category; }
  void SetCategory(std::string category) { m_Category = std::move(category); }
  const std::string& Icon() const { return m_Icon; }
  const std::string& ToolIcon() const { return m_ToolIcon; }
  const std::string& WorldObject() const { return m_WorldObject; }
  const std::vector<std::string>& Descriptions() const { return m_Descriptions; }
  int32_t StackSize() const { return m_StackSize; }
  // Default values, copied into every new item. Nothing changes them at run time.
  const ItemProperty::ValueList& PropertyValues() const { return m_PropertyValues; }
  bool IsBuildable() const { return m_IsBuildable; }
  bool IsCraftable() const { return m_IsCraftable; }
  bool IsMadable() const { return m_IsMadable; }
  // Hand-crafting recipe; null when none was authored.
  const drovanel::Recipe* Recipe() const { return m_Recipe ? &*m_Recipe : nullptr; }
  // Default workstation recipe; null when none was authored.
  const drovanel::Recipe* MadableRecipe() const { return m_MadableRecipe ? &*m_MadableRecipe : nullptr; }
  const std::vector<std::optional<drovanel::Recipe>>& MadableRecipes() const { return m_MadableRecipes; }

  // The first default value named exactly `name`, or null.
  const ItemProperty::Value* FindPropertyValue(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return FindPropertyValue(name) != nullptr; }

 private:
  std::string m_Name;
  std::string m_DisplayName;
  int32_t m_Id = 0;
  std::string m_Category;
  std::string m_Icon;
  std::string m_ToolIcon;
  std::string m_WorldObject;
  std::vector<std::string> m_Descriptions;
  int32_t m_StackSize = 1;
  ItemProperty::ValueList m_PropertyValues;
  bool m_IsBuildable = false;
  bool m_IsCraftable = false;
  bool m_IsMadable = false;
  std::optional<drovanel::Recipe> m_Recipe;
  std::optional<drovanel::Recipe> m_MadableRecipe;
  std::vector<std::optional<drovanel::Recipe>> m_MadableRecipes;
};

}  // namespace drovanel
