#pragma once
#include <string>

#include "platform/render/RenderStats.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/UiDrawList.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace drovanel {

struct GpuTexture;

class Window;

// Draws the screen's widgets (a UiDrawList) with Dear ImGui's draw lists and fonts: pictures as
// their sprite (content PNG: NAME.png, sprites/, icons/ or textures/NAME.png) or, without one, a
// flat quad in the item's colour, filled in part as the item says; texts in their rectangle by
// their alignment, wrapped at its width, with colour markup.
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(Window& window, std::string* error);
  // Draws over what is in the bound framebuffer of `width` x `height` pixels.
  void Render(const UiDrawList& list, int width, int height, RenderStats& stats);

 private:
  void DrawQuad(ImDrawList& dl, const UiDrawItem& item, float height);
  // A sliced picture: corners kept, edges stretched one way, the middle both ways.
  void DrawSliced(ImDrawList& dl, const UiDrawItem& item, const GpuTexture& texture, float height);
  void DrawText(ImDrawList& dl, const UiDrawItem& item, float height);
  ImFont* FontFor(float size) const;

  Window* _window = nullptr;
  int _listener = 0;
  ImGuiContext* _context = nullptr;
  ImFont* _small = nullptr;  // baked at a small size, sharp for ordinary labels
  ImFont* _large = nullptr;  // baked larger, for titles
  bool _backendsReady = false;
  TextureCache _sprites{TextureCache::Wrap::Clamp};
};

}  // namespace drovanel
