#pragma once
// How a loot line of a resource reads from a scene or template.
#include "platform/scene/ComponentRegistry.h"
#include "world/MineableObject.h"

namespace drovanel {

template <>
struct FieldConvert<MineableLoot> {
  static bool From(const FieldValue& v, const FieldContext& ctx, MineableLoot& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    MineableLoot read = out;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      const std::string& name = v.memberNames[i];
      const FieldValue& m = v.memberValues[i];
      bool ok = false;
      if (name == "itemName")
        ok = FieldConvert<std::string>::From(m, ctx, read.itemName);
      else if (name == "minAmount")
        ok = FieldConvert<int32_t>::From(m, ctx, read.minAmount);
      else if (name == "maxAmount")
        ok = FieldConvert<int32_t>::From(m, ctx, read.maxAmount);
      else if (name == "spawnChance")
        ok = FieldConvert<float>::From(m, ctx, read.spawnChance);
      if (!ok) return false;  // an unknown member or a wrong type
    }
    out = read;
    return true;
  }
};

}  // namespace drovanel
