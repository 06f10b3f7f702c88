/*
 * Tints a creature's map image by its state: the base Start makes the image, then the living
 * colour is set and a death listener added, which repaints it.
 */
#include "creatures/minimap/AIMapMarker.h"

#include "creatures/minimap/MapMarkerFields.h"
#include "entities/EntityEventHandler.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace drovanel {

DROVANEL_COMPONENT(AIMapMarker);

void AIMapMarker::Register(ComponentRegistry& registry) {
  auto type = registry.Register<AIMapMarker>("AIMapMarker");
  AddMapMarkerFields(type);
  type.Field("m_AIMarkerColor", &AIMapMarker::m_AIMarkerColor)
      .Field("m_DeadAIMarkerColor", &AIMapMarker::m_DeadAIMarkerColor);
}

void AIMapMarker::Start() {
  MapMarker::Start();
  // Null when the base Start found no marker group; the death listener is added all the same.
  if (Image* image = MarkerImage()) image->SetColor(m_AIMarkerColor);
  EntityEventHandler* hub = GetComponent<EntityEventHandler>();
  m_AIEventHandler = hub;
  if (hub) _deathListener = hub->Death.AddListener([this] { On_Death(); });
}

void AIMapMarker::On_Death() {
  if (Image* image = MarkerImage()) image->SetColor(m_DeadAIMarkerColor);
}

void AIMapMarker::OnDestroy() {
  // The listener captures this marker, so it has to leave the hub before the marker goes.
  if (EntityEventHandler* hub = m_AIEventHandler.Get()) hub->Death.RemoveListener(_deathListener);
  MapMarker::OnDestroy();
}

}  // namespace drovanel
