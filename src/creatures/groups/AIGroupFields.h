/*
 * Holds the one list of serialized fields that the plain group and the polygon group both
 * register, so that their scene data stays alike.
 */
#pragma once
// How scene data sets a creature group's fields; included by the .cpp files that register groups.
#include <string>
#include <vector>

#include "creatures/groups/AIGroup.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

template <class T>
void AddGroupFields(ComponentTypeBuilder<T>& type) {
  // The strings are the keys that scene data uses, so renaming one breaks existing scenes. Types
  // are spelled out because, for a T derived from AIGroup, &T::m_GroupColor is a pointer to a
  // member of AIGroup, not of T.
  type.template Field<Color>("m_GroupColor", &T::m_GroupColor)
      .template Field<bool>("m_EnableSpawning", &T::m_EnableSpawning)
      .template Field<bool>("m_MakeAgentsChildren", &T::m_MakeAgentsChildren)
      .template Field<std::vector<std::string>>("m_Templates", &T::m_Templates)
      .template Field<float>("m_GroupRadius", &T::m_GroupRadius)
      .template Field<int32_t>("m_MinCount", &T::m_MinCount)
      .template Field<int32_t>("m_MaxCount", &T::m_MaxCount)
      .template Field<int32_t>("m_LimitLevel", &T::m_LimitLevel)
      .template Field<AIGroup::SpawnMode>("m_SpawnMode", &T::m_SpawnMode)
      .template Field<float>("m_SpawnInterval", &T::m_SpawnInterval)
      .template Field<float>("m_LastUpdateTime", &T::m_LastUpdateTime)
      .template Field<int32_t>("m_PopulationCap", &T::m_PopulationCap);
}

}  // namespace drovanel
