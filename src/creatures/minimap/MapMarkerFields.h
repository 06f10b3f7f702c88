#pragma once
// How scene data sets a map marker's fields; included by the .cpp files that register markers.
#include <string>

#include "creatures/minimap/MapMarker.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

template <class T>
void AddMapMarkerFields(ComponentTypeBuilder<T>& type) {
  type.template Field<std::string>("markerSprite", &T::markerSprite)
      .template Field<float>("markerSize", &T::markerSize)
      .template Field<bool>("isActive", &T::isActive)
      .template Field<bool>("isPermanent", &T::isPermanent);
}

}  // namespace drovanel
