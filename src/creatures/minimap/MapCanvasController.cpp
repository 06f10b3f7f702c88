/*
 * Draws the mini-map around the player. Awake finds the player and the map's child parts and
 * measures the drawing radius; markers add themselves through checkIn and leave through checkOut.
 * On each Update the heading turns either the arrow or the map, then UpdateMarkers drops dead
 * references and UpdateMarker hides, places or fades each remaining marker. Instance keeps the map
 * it finds in the world's services, so later calls need no scene search.
 */
#include "creatures/minimap/MapCanvasController.h"

#include <algorithm>
#include <cmath>

#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "creatures/minimap/MapMarker.h"
#include "creatures/minimap/MapParts.h"
#include "entities/PlayerEventHandler.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(MapCanvasControllerLog, "MapCanvasController");

// The world's note that its missing map was reported, so a scene of many markers says it once.
struct MissingMapReported {};

// The player's turn about the vertical axis, in degrees.
float Yaw(const Transform& t) {
  // Taking x before z measures the angle from +z: facing (0, 0, 1) gives 0 and facing (1, 0, 0)
  // gives 90.
  const Vector3 forward = t.Forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

Quaternion AboutScreenAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1)); }

}  // namespace

DROVANEL_COMPONENT(MapCanvasController);

void MapCanvasController::Register(ComponentRegistry& registry) {
  registry.Register<MapCanvasController>("MapCanvasController")
      .Field("playerTransform", &MapCanvasController::playerTransform)
      .Field("radarDistance", &MapCanvasController::radarDistance)
      .Field("hideOutOfRadius", &MapCanvasController::hideOutOfRadius)
      .Field("useOpacity", &MapCanvasController::useOpacity)
      .Field("maxRadarDistance", &MapCanvasController::maxRadarDistance)
      .Field("rotateMap", &MapCanvasController::rotateMap)
      .Field("scale", &MapCanvasController::scale)
      .Field("minimalOpacity", &MapCanvasController::minimalOpacity);
}

MarkerGroup* MapCanvasController::GetMarkerGroup() const { return markerGroup.Get(); }

MapCanvasController* MapCanvasController::Existing() { return FindService<MapCanvasController>(); }

MapCanvasController* MapCanvasController::Instance() {
  World* world = World::Current();
  if (!world) return nullptr;
  if (MapCanvasController* found = world->Services().Find<MapCanvasController>()) return found;
  const std::vector<MapCanvasController*> maps = world->FindObjectsOfType<MapCanvasController>(true);
  if (maps.empty()) {
    if (!world->Services().Find<MissingMapReported>()) {
      world->Services().Emplace<MissingMapReported>();
      Console::Write(Console::Level::Error,
                     "There is no MapCanvasController in the scene: add a mini-map to the user interface");
    }
    return nullptr;
  }
  // With several maps the first one found is used; once it is provided as the service, later calls
  // return early and do not log this again.
  if (maps.size() > 1) MapCanvasControllerLog().Err("You have more than one MapCanvasController in the scene.");
  world->Services().Provide<MapCanvasController>(maps.front());
  return maps.front();
}

bool MapCanvasController::FindPlayer() {
  if (playerTransform) return true;
  // A HUD built on its own cannot name the scene's player: the world's player stands in.
  if (PlayerEventHandler* player = LocateService<PlayerEventHandler>(true)) playerTransform = &player->Object();
  return static_cast<bool>(playerTransform);
}

void MapCanvasController::Awake() {
  if (!FindPlayer()) MapCanvasControllerLog().Err("You must specify the player transform");
  mapRect = GetComponent<RectTransform>();
  InnerMap* inner = GetComponentInChildren<InnerMap>(true);
  innerMap = inner;
  if (!inner) MapCanvasControllerLog().Err("InnerMap component is missing from children");
  mapArrow = GetComponentInChildren<MapArrow>(true);
  if (!mapArrow) MapCanvasControllerLog().Err("MapArrow component is missing from children");
  // Searched from the inner map, not from this object, so a group placed elsewhere under the map
  // counts as missing.
  markerGroup = inner ? inner->GetComponentInChildren<MarkerGroup>(true) : nullptr;
  if (!markerGroup) MapCanvasControllerLog().Err("MerkerGroup component is missing. It must be a child of InnerMap");
  // Measured once: resizing the inner rectangle later leaves markers laid out for the old radius.
  innerMapRadius = inner ? inner->getMapRadius() : 0;
}

void MapCanvasController::Update() {
  // A player that was missing in Awake is looked for again here on each frame until one is found.
  if (!playerTransform && !FindPlayer()) return;
  GameObject* player = playerTransform.Get();
  if (!player) return;
  const float yaw = Yaw(player->GetTransform());
  if (!rotateMap) {
    // Yaw grows clockwise seen from above, while a positive turn about the screen axis is
    // anticlockwise, hence the minus. Facing +x (yaw 90) turns the arrow by -90, from up to right,
    // where markers lying towards +x are drawn.
    if (MapArrow* arrow = mapArrow.Get()) arrow->rotate(AboutScreenAxis(-yaw));
  } else {
    // The plus sign brings what lies ahead to the top: facing +x, a marker drawn on the right is
    // carried up by the 90 degree turn.
    if (RectTransform* rect = mapRect.Get()) rect->GetTransform().SetLocalRotation(AboutScreenAxis(yaw));
    if (MapArrow* arrow = mapArrow.Get()) arrow->rotate(Quaternion(1, 0, 0, 0));
  }
  UpdateMarkers();
}

void MapCanvasController::UpdateMarkers() {
  GameObject* player = playerTransform.Get();
  if (!player) return;
  const Vector3 at = player->GetTransform().Position();
  // Must come before the loop, which dereferences each entry without a null check.
  std::erase_if(m_Markers, [](const Ref<MapMarker>& m) { return !m; });
  for (const Ref<MapMarker>& ref : m_Markers) UpdateMarker(*ref.Get(), at);
}

void MapCanvasController::UpdateMarker(MapMarker& marker, const Vector3& player) {
  const float radar = radarDistance * scale;
  if (!marker.isActive) {
    // isActive only says whether the map may show the marker; the image itself is switched off
    // here, on the next pass after the flag is cleared.
    if (marker.isVisible()) marker.hide();
    return;
  }
  const Vector3 position = marker.getPosition();
  const float d = glm::length(Vector2(position.x - player.x, position.z - player.z));
  float shown = d;
  float opacity = 1;
  if (d > radar) {
    // Beyond the radar the distance is clamped, so the marker sits on the edge in its true
    // direction. A permanent marker skips the hiding and fading below and keeps opacity 1.
    shown = radar;
    if (!marker.isPermanent) {
      if (hideOutOfRadius || d > maxRadarDistance * scale) {
        marker.hide();
        return;
      }
      if (useOpacity) {
        const float fade = maxRadarDistance * scale - radar;
        if (fade <= 0) {
          MapCanvasControllerLog().Err("Max radar distance should be bigger than radar distance");
          return;
        }
        // Falls in a straight line from 1 at the radar distance, but not below the minimum. With
        // radar 10, limit 20 and minimum 0.3, a marker at 15 gets 0.5, and one at 18 gets 0.3
        // instead of 0.2.
        opacity = std::max(1 - (d - radar) / fade, minimalOpacity);
      }
    }
  }
  if (!marker.isVisible()) marker.show();
  // World z becomes the map's vertical axis; height is left out.
  Vector3 direction(position.x - player.x, position.z - player.z, 0);
  const float length = glm::length(direction);
  direction = length > 1e-6f ? direction / length : Vector3(0);  // straight above the player: the centre
  const float ratio = radar > 0 ? shown / radar : 0;
  // Half the marker's size comes off the radius so that a marker at the edge does not stick out by
  // half its width. With radius 50, size 6 and a marker at half the radar distance, the offset is
  // 0.5 * 47 = 23.5.
  marker.setLocalPos(direction * ratio * (innerMapRadius - marker.markerSize / 2));
  if (useOpacity) marker.setOpacity(opacity);
}

void MapCanvasController::checkIn(GameObject& markerObject) {
  if (MapMarker* marker = markerObject.GetComponent<MapMarker>()) m_Markers.emplace_back(marker);
}

void MapCanvasController::checkOut(GameObject& markerObject) {
  if (const MapMarker* marker = markerObject.GetComponent<MapMarker>()) checkOut(*marker);
}

void MapCanvasController::checkOut(const MapMarker& marker) {
  // Erasing shifts the list, so this must not be called from inside the UpdateMarkers loop.
  std::erase_if(m_Markers, [&](const Ref<MapMarker>& m) { return !m || m.Get() == &marker; });
}

void MapCanvasController::SetMarkerActive(GameObject& markerObject, bool active) {
  for (const Ref<MapMarker>& ref : m_Markers)
    if (MapMarker* marker = ref.Get(); marker && &marker->Object() == &markerObject) {
      // Only the flag changes here; the image follows on the next UpdateMarkers.
      marker->isActive = active;
      return;
    }
}

float MapCanvasController::distanceToPlayer(const Vector3& other) const {
  const GameObject* player = playerTransform.Get();
  // Without a player the answer is 0, the same as for a point right at the player.
  if (!player) return 0;
  const Vector3 at = player->GetTransform().Position();
  return glm::length(Vector2(other.x - at.x, other.z - at.z));
}

}  // namespace drovanel
