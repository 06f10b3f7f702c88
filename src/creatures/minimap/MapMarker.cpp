/*
 * Gives a world object an image on the mini-map. Start builds the image under the map's marker
 * group and checks the marker in; from then on the map drives it through show, hide, setLocalPos
 * and setOpacity, which do nothing without an image. OnDestroy checks the marker out and destroys
 * the image, which is a separate object and not a child of the marked one.
 */
#include "creatures/minimap/MapMarker.h"

#include "core/log/ClassLogger.h"
#include "creatures/minimap/MapCanvasController.h"
#include "creatures/minimap/MapMarkerFields.h"
#include "creatures/minimap/MapParts.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(MapMarkerLog, "MapMarker");
}  // namespace

DROVANEL_COMPONENT(MapMarker);

void MapMarker::Register(ComponentRegistry& registry) {
  auto type = registry.Register<MapMarker>("MapMarker");
  AddMapMarkerFields(type);
}

void MapMarker::Start() {
  // A missing sprite is only logged; the image is still made and registered.
  if (markerSprite.empty()) MapMarkerLog().Err(" Please, specify the marker sprite.");
  MapCanvasController* map = MapCanvasController::Instance();
  MarkerGroup* group = map ? map->GetMarkerGroup() : nullptr;
  // Without a map (or one without its marker group) there is nowhere to draw: no image is made,
  // and the object this marker is on is left alone.
  if (!group) return;
  GameObject& image = GetWorld().CreateObject("Marker", &group->Object());
  RectTransform& rect = RectTransform::Ensure(image);
  Image& picture = image.AddComponent<Image>();
  picture.SetSprite(markerSprite);
  picture.SetRaycastTarget(false);
  // Anchors and pivot at the centre make anchored position (0, 0) the middle of the group, which
  // is the origin setLocalPos offsets are measured from.
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({markerSize, markerSize});
  image.GetTransform().SetLocalScale({1, 1, 1});
  image.GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
  // Starts hidden so that it does not appear at the centre before the map has placed it.
  image.SetActive(false);
  markerImage = &picture;
  map->checkIn(Object());
}

void MapMarker::OnDestroy() {
  // Uses Existing, not Instance, so that taking down a scene without a map reports nothing.
  if (MapCanvasController* map = MapCanvasController::Existing()) map->checkOut(*this);
  if (Image* image = markerImage.Get()) GetWorld().Destroy(image->Object());
  markerImage = nullptr;
}

Image* MapMarker::MarkerImage() const { return markerImage.Get(); }

Vector3 MapMarker::getPosition() const { return GetTransform().Position(); }

bool MapMarker::isVisible() const {
  const Image* image = markerImage.Get();
  return image && image->Object().ActiveSelf();
}

void MapMarker::hide() {
  if (Image* image = markerImage.Get()) image->Object().SetActive(false);
}

void MapMarker::show() {
  if (Image* image = markerImage.Get()) image->Object().SetActive(true);
}

void MapMarker::setLocalPos(const Vector3& position) {
  if (Image* image = markerImage.Get())
    if (RectTransform* rect = image->Object().GetComponent<RectTransform>())
      rect->SetAnchoredPosition({position.x, position.y});
}

void MapMarker::setOpacity(float opacity) {
  if (Image* image = markerImage.Get()) image->SetColor({1, 1, 1, opacity});
}

}  // namespace drovanel
