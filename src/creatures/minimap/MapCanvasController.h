#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class InnerMap;
class MapArrow;
class MapMarker;
class MarkerGroup;
class RectTransform;

// The HUD's radar: a circle centred on the player in which every registered marker is drawn at
// its direction and scaled distance from the player (height does not count). Markers beyond
// radarDistance are hidden, or, with hiding off, drawn at the edge and faded out towards
// maxRadarDistance (down to minimalOpacity); a permanent marker stays at the edge in full.
// Either the arrow in the middle turns with the player's heading or, with rotateMap, the map
// itself. Without a player named, the world's player is followed. One per world; its layout is three children:
// InnerMap, MapArrow, and MarkerGroup under InnerMap.
class MapCanvasController : public Component {
 public:
  Ref<GameObject> playerTransform;
  float radarDistance = 10;
  bool hideOutOfRadius = true;
  bool useOpacity = true;
  float maxRadarDistance = 10;
  bool rotateMap = false;
  float scale = 1;
  float minimalOpacity = 0.3f;

  static void Register(ComponentRegistry& registry);

  // The world's map, or null (reported) when there is none.
  static MapCanvasController* Instance();
  // The map if there is one, without reporting its absence.
  static MapCanvasController* Existing();

  void checkIn(GameObject& markerObject);
  void checkOut(GameObject& markerObject);
  void checkOut(const MapMarker& marker);
  // Sets isActive of the marker registered for `markerObject`; nothing when none is.
  void SetMarkerActive(GameObject& markerObject, bool active);
  // Distance between the player and `other` in the horizontal plane.
  float distanceToPlayer(const Vector3& other) const;
  // Places every registered marker for the player where it stands (the frame's step).
  void UpdateMarkers();

  MarkerGroup* GetMarkerGroup() const;
  float InnerMapRadius() const { return innerMapRadius; }
  size_t MarkerCount() const { return m_Markers.size(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The player field, or the world's player when it names none.
  bool FindPlayer();
  void UpdateMarker(MapMarker& marker, const Vector3& player);

  Ref<RectTransform> mapRect;
  Ref<InnerMap> innerMap;
  Ref<MapArrow> mapArrow;
  Ref<MarkerGroup> markerGroup;
  float innerMapRadius = 0;
  std::vector<Ref<MapMarker>> m_Markers;
};

}  // namespace drovanel
