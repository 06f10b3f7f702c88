/*
 * Sets a material's texture offset on every physics step directly from the game clock, so no
 * offset is stored and no error builds up between steps.
 */
#include "world/scenery/UVScroller.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"

namespace drovanel {

DROVANEL_COMPONENT(UVScroller);
void UVScroller::Register(ComponentRegistry& registry) {
  registry.Register<UVScroller>("UVScroller")
      .Field("horizontalScrollSpeed", &UVScroller::horizontalScrollSpeed)
      .Field("verticalScrollSpeed", &UVScroller::verticalScrollSpeed)
      .Field("scroll", &UVScroller::scroll)
      .Field("_renderer", &UVScroller::_renderer);
}

void UVScroller::Awake() {
  // A renderer already set in the field wins; the one on this object is only the fallback.
  if (!_renderer) _renderer = GetComponent<MeshRenderer>();
}

void UVScroller::FixedUpdate() {
  MeshRenderer* renderer = _renderer.Get();
  if (!scroll || !renderer) return;
  const float time = GetWorld().GetClock().Time();
  // At a speed of 0.25 the offset reaches 1, one whole tile, after 4 seconds.
  renderer->GetMaterial().SetMainTextureOffset(Vector2(time * horizontalScrollSpeed, time * verticalScrollSpeed));
}

}  // namespace drovanel
