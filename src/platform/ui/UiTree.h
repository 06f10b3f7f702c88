#pragma once
// Shared by the widgets, the event system and the draw list: where each widget lies on the
// screen, worked out from the canvas down. Not for game code.
#include <functional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace drovanel {

class Canvas;
class Component;
class GameObject;
class World;

namespace ui_detail {

// A widget's place: its own units to screen pixels, and its rectangle in its own units.
struct Node {
  glm::mat3 toScreen{1.f};
  Vector2 rectMin{0, 0};
  Vector2 rectMax{0, 0};
  bool underCanvas = false;

  Vector2 Size() const { return rectMax - rectMin; }
};

Vector2 Apply(const glm::mat3& m, const Vector2& p);
// False when the matrix squashes the plane to nothing.
bool Invertible(const glm::mat3& m);

Node RootNode(const Canvas& canvas);
// The node of `child` given its parent's node.
Node ChildNode(const Node& parent, const GameObject& child);
// The node of any object, through its parent chain. Outside every canvas the chain starts from
// an empty rectangle at the screen's origin.
Node NodeOf(const GameObject& object);

// The top of the canvas chain above (or at) `object`, null when there is none.
Canvas* RootCanvasOf(const GameObject& object);
bool IsRootCanvas(const Canvas& canvas);
// Active, enabled root canvases, lowest sorting order first, then in creation order.
std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world);

// What a widget inherits from above while the tree is walked in draw order.
struct VisitState {
  Node node;
  float alpha = 1;             // the canvas groups' alphas, multiplied
  bool blocksRaycasts = true;  // every canvas group above lets hits through
  bool clipped = false;        // a mask above cuts drawing and hits to `clip` (screen pixels)
  Rect clip;
};
// Calls `visit` for every active object under the active root canvases, in draw order: canvases by
// sorting order, each object before its children, children in sibling order.
void VisitInDrawOrder(const World& world, const std::function<void(GameObject&, const VisitState&)>& visit);
// The screen corners of a node's rectangle (bottom-left, top-left, top-right, bottom-right) and
// their bounding box.
void ScreenCorners(const Node& node, Vector2 out[4]);
Rect ScreenBounds(const Node& node);
// Whether a screen point lies inside the node's (possibly turned) rectangle.
bool Contains(const Node& node, const Vector2& screenPoint);

// Lays out the root canvases of the world whose widgets changed since they were last laid out
// (Canvas::IsLayoutDirty): every active layout group under them, parents before children.
void UpdateLayouts(const World& world);
// Runs every active layout group at or below `root`, parents before children, changed or not.
void UpdateLayoutsBelow(GameObject& root);
// Something that layout reads changed on `component`'s object: the outermost canvas above it will
// be laid out again before it is next drawn or hit. Nothing when the component is under no canvas
// or not yet on an object.
void MarkLayoutDirty(const Component& component);

}  // namespace ui_detail
}  // namespace drovanel
