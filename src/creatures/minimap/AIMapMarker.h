#pragma once
#include "core/hub/ListenerList.h"
#include "creatures/minimap/MapMarker.h"

namespace drovanel {

class EntityEventHandler;

// A creature's mark on the mini-map: red while it lives, green once it died (the map repaints
// markers white while it fades them, so the colours show only with fading off). The marker goes
// with the body.
class AIMapMarker : public MapMarker {
 public:
  Color m_AIMarkerColor{1, 0, 0, 1};
  Color m_DeadAIMarkerColor{0, 1, 0, 1};

  AIMapMarker() { markerSize = 6.5f; }
  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void On_Death();
  Ref<EntityEventHandler> m_AIEventHandler;
  ListenerId _deathListener = 0;
};

}  // namespace drovanel
