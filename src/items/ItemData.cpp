/*
 * Moves an authored description into an item definition and looks up its default property values.
 * Id and category are not taken from the author: they keep their defaults until ItemDatabase
 * assigns them.
 */
#include "items/ItemData.h"

#include <utility>

namespace drovanel {

ItemData::ItemData(Authored authored)
    : m_Name(std::move(authored.Name)),
      m_DisplayName(std::move(authored.DisplayName)),
      m_Icon(std::move(authored.Icon)),
      m_ToolIcon(std::move(authored.ToolIcon)),
      m_WorldObject(std::move(authored.WorldObject)),
      m_Descriptions(std::move(authored.Descriptions)),
      m_StackSize(authored.StackSize),
      m_PropertyValues(std::move(authored.PropertyValues)),
      m_IsBuildable(authored.IsBuildable),
      m_IsCraftable(authored.IsCraftable),
      m_IsMadable(authored.IsMadable),
      m_Recipe(std::move(authored.Recipe)),
      m_MadableRecipe(std::move(authored.MadableRecipe)),
      m_MadableRecipes(std::move(authored.MadableRecipes)) {}

// The pointer refers to a value owned by this definition's list, so it must not outlive the
// definition.
const ItemProperty::Value* ItemData::FindPropertyValue(std::string_view name) const {
  const auto* found = ItemProperty::FindIn(m_PropertyValues, name);
  return found ? found->get() : nullptr;
}

}  // namespace drovanel
