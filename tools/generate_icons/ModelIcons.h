#pragma once
// Icons drawn from an item's own model by the game's renderer, offscreen: the item's view model
// (content/meshes/ViewModels/NAME.json, as held in the hand), else the template of its name (a
// station or a piece of furniture as placed in the world), else the island's own shape for it (a
// stone is the rock it is mined from, a log the palm's trunk), else nothing and the caller draws
// its stand-in. Every model is seen from the same side and height, lit by the same light set that
// turns with the camera and framed to fill the icon; long thin things lie across the diagonal.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace drovanel {
class ComponentRegistry;
class Renderer;
class Window;
}  // namespace drovanel

namespace icons {

class ModelIcons {
 public:
  ModelIcons();
  ~ModelIcons();
  ModelIcons(const ModelIcons&) = delete;
  ModelIcons& operator=(const ModelIcons&) = delete;

  // Opens an offscreen window of `pixels` x `pixels` (drawn larger than the icon and filtered
  // down, for smooth edges) on the content at `content`; false (and said why) without OpenGL.
  bool Open(const std::filesystem::path& content, int pixels);

  // The item's model, drawn `size` x `size`: straight RGBA, rows from the top, transparent
  // around the model; empty when the item has no model to draw.
  std::vector<unsigned char> Draw(const std::string& itemName, int size);

  // Where the model came from for the last Draw ("ViewModels/Knife", "template Campfire", ...).
  const std::string& LastSource() const { return _source; }

 private:
  std::filesystem::path _content;
  int _pixels = 256;
  std::unique_ptr<drovanel::Window> _window;
  std::unique_ptr<drovanel::Renderer> _renderer;
  std::unique_ptr<drovanel::ComponentRegistry> _registry;
  std::string _source;
};

}  // namespace icons
