#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class MeshRenderer;

// Slides the main texture of a renderer's material (lava, a stream): every physics step while
// `scroll` is on, the offset is (game time x horizontal speed, game time x vertical speed), so
// switching it off freezes the picture and on again jumps to where the time has it. The renderer
// is _renderer, or the one on this object. The material scrolled is the renderer's own copy.
class UVScroller : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  float horizontalScrollSpeed = 0.25f;
  float verticalScrollSpeed = 0.25f;
  bool scroll = true;
  Ref<MeshRenderer> _renderer;

 protected:
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace drovanel
