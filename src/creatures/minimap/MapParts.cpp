/*
 * Implements the mini-map's parts, whose main work is InnerMap's radius: the map controller reads
 * it to lay markers out, while MapArrow just takes the turn it is given.
 */
#include "creatures/minimap/MapParts.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

DROVANEL_COMPONENT(InnerMap);
DROVANEL_COMPONENT(MapArrow);
DROVANEL_COMPONENT(MarkerGroup);

void InnerMap::Register(ComponentRegistry& registry) { registry.Register<InnerMap>("InnerMap"); }
void MapArrow::Register(ComponentRegistry& registry) { registry.Register<MapArrow>("MapArrow"); }
void MarkerGroup::Register(ComponentRegistry& registry) { registry.Register<MarkerGroup>("MarkerGroup"); }

RectTransform* InnerMap::Rect() const { return GetComponent<RectTransform>(); }

float InnerMap::getMapRadius() const {
  const RectTransform* rect = Rect();
  if (!rect) return 0;
  // The rectangle's first corner in its own space, measured from its pivot.
  const Vector2 size = rect->Size();
  // The smaller side decides: size 100 by 80 with a central pivot gives corner (-50, -40) and
  // radius 40. The pivot counts too: at (0.25, 0.5) the corner is (-25, -40) and the radius 25.
  const Vector2 corner = -rect->Pivot() * size;
  return std::min(std::fabs(corner.x), std::fabs(corner.y));
}

void MapArrow::rotate(const Quaternion& rotation) { GetTransform().SetLocalRotation(rotation); }

RectTransform* MarkerGroup::MarkerGroupRect() const { return GetComponent<RectTransform>(); }

}  // namespace drovanel
