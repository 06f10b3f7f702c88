#pragma once
// How scene data sets the loot records. Included by the .cpp files that register them.
//
//   "m_InitialItems": [{"m_CustomName": "Stone", "m_StackSize": 3}, {"m_Random": true}]
//   "m_Loot": [{"m_ItemName": "PlantFibre", "m_SpawnChance": 1, "m_MinAmount": 1, "m_MaxAmount": 1}]
//
// Members left out keep their defaults; an unknown member or a wrong type fails the whole field.
#include <string_view>

#include "platform/scene/ComponentRegistry.h"
#include "world/LootItem.h"

namespace drovanel {

namespace loot_fields {

template <class T, class Member>
bool ReadMembers(const FieldValue& v, const FieldContext& ctx, T& out, Member member) {
  if (v.kind != FieldValue::Kind::Object) return false;
  T read = out;
  for (size_t i = 0; i < v.memberNames.size(); ++i)
    if (!member(std::string_view(v.memberNames[i]), v.memberValues[i], ctx, read)) return false;
  out = read;
  return true;
}

template <class M>
bool Read(const FieldValue& v, const FieldContext& ctx, M& out) {
  return FieldConvert<M>::From(v, ctx, out);
}

}  // namespace loot_fields

template <>
struct FieldConvert<ItemToGenerate> {
  static bool From(const FieldValue& v, const FieldContext& ctx, ItemToGenerate& out) {
    return loot_fields::ReadMembers(
        v, ctx, out, [](std::string_view name, const FieldValue& m, const FieldContext& c, ItemToGenerate& read) {
          if (name == "m_Random") return loot_fields::Read(m, c, read.m_Random);
          if (name == "m_CustomName") return loot_fields::Read(m, c, read.m_CustomName);
          if (name == "m_StackSize") return loot_fields::Read(m, c, read.m_StackSize);
          return false;
        });
  }
};

template <>
struct FieldConvert<LootItem> {
  static bool From(const FieldValue& v, const FieldContext& ctx, LootItem& out) {
    return loot_fields::ReadMembers(
        v, ctx, out, [](std::string_view name, const FieldValue& m, const FieldContext& c, LootItem& read) {
          if (name == "m_ItemName") return loot_fields::Read(m, c, read.m_ItemName);
          if (name == "m_SpawnChance") return loot_fields::Read(m, c, read.m_SpawnChance);
          if (name == "m_MinAmount") return loot_fields::Read(m, c, read.m_MinAmount);
          if (name == "m_MaxAmount") return loot_fields::Read(m, c, read.m_MaxAmount);
          return false;
        });
  }
};

}  // namespace drovanel
