#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Image;

// Puts its object on the mini-map: on its first frame it makes a "Marker" image under the map's
// marker group and registers with the map, which places and fades the image every frame. When
// the scene has no map, only the marker's own image goes (the object it marks stays untouched).
// The image goes with the marker.
class MapMarker : public Component {
 public:
  std::string markerSprite;
  float markerSize = 6.5f;
  bool isActive = true;      // the map may show it
  bool isPermanent = false;  // shown at the map's edge when out of range

  static void Register(ComponentRegistry& registry);

  Vector3 getPosition() const;
  bool isVisible() const;
  void hide();
  void show();
  void setLocalPos(const Vector3& position);
  void setOpacity(float opacity);
  Image* MarkerImage() const;

 protected:
  void Start() override;
  void OnDestroy() override;

  Ref<Image> markerImage;
};

}  // namespace drovanel
