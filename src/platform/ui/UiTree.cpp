/*
 * Works out where UI widgets lie on the screen and walks them in drawing order. A root canvas
 * gives the first Node, and ChildNode derives each further one from its parent's, so a node's
 * matrix maps its own units straight to pixels. NodeOf does this for one object through its parent
 * chain, while VisitInDrawOrder carries the node down the tree together with alpha, raycast and
 * clip state. Layout is separate: MarkLayoutDirty flags the outermost canvas, and UpdateLayouts
 * later handles the flagged ones.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace drovanel::ui_detail {

Vector2 Apply(const glm::mat3& m, const Vector2& p) {
  glm::vec3 r = m * glm::vec3(p, 1.f);
  return {r.x, r.y};
}

// The 2x2 part decides alone, as the matrices built here are affine. A scale of 0 on one axis
// gives a determinant of 0 and fails; so do NaN and infinity.
bool Invertible(const glm::mat3& m) {
  float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  return std::isfinite(det) && std::abs(det) > 1e-12f;
}

namespace {
glm::mat3 Translate(const Vector2& t) {
  glm::mat3 m(1.f);
  m[2] = glm::vec3(t, 1.f);
  return m;
}

// The object's own turn about the screen's axis and its scale, taken from its Transform.
glm::mat3 TurnAndScale(const GameObject& object) {
  const Transform& t = object.GetTransform();
  const Vector3& s = t.LocalScale();
  Vector3 xAxis = t.LocalRotation() * Vector3(1, 0, 0);
  glm::mat3 m(1.f);
  // Near zero turn the identity is kept and the trigonometry skipped. A half turn also has y near
  // 0, so the sign of x tells it apart.
  if (std::abs(xAxis.y) > 1e-7f || xAxis.x < 0) {
    float angle = std::atan2(xAxis.y, xAxis.x);
    float c = std::cos(angle), sn = std::sin(angle);
    m[0] = glm::vec3(c, sn, 0);
    m[1] = glm::vec3(-sn, c, 0);
  }
  // Scaling the columns of the turn applies the scale first, along the object's own axes: a
  // quarter turn with scale (2, 1) makes column 0 (0, 2).
  m[0] *= s.x;
  m[1] *= s.y;
  return m;
}
}  // namespace

Node RootNode(const Canvas& canvas) {
  Node n;
  const float scale = canvas.ScaleFactor();
  const Vector2 screen = canvas.ScreenSize();
  const Vector2 size = canvas.Size();
  // Canvas units start at the screen's centre. With a 1920x1080 screen, scale 2 and size 960x540,
  // the corner (-480, -270) lands on pixel (0, 0).
  n.toScreen = Translate(screen * 0.5f);
  n.toScreen[0][0] = scale;
  n.toScreen[1][1] = scale;
  n.rectMin = -size * 0.5f;
  n.rectMax = size * 0.5f;
  n.underCanvas = true;
  return n;
}

Node ChildNode(const Node& parent, const GameObject& child) {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  // Without a RectTransform the object adds nothing: its children are placed in the parent's
  // rectangle, and its own turn and scale are ignored.
  if (!rt) return parent;
  const Vector2 parentSize = parent.Size();
  const Vector2 anchorMinPos = parent.rectMin + rt->AnchorMin() * parentSize;
  const Vector2 anchorMaxPos = parent.rectMin + rt->AnchorMax() * parentSize;
  // SizeDelta adds to the span between the anchors. In a parent 400 wide, anchors 0 and 1 with
  // delta -20 give a span of 400 and a width of 380; with pivot 0.5 the rectangle runs from -190
  // to 190.
  const Vector2 span = anchorMaxPos - anchorMinPos;
  const Vector2 size = span + rt->SizeDelta();
  const Vector2 pivotPos = anchorMinPos + span * rt->Pivot() + rt->AnchoredPosition();
  Node n;
  // The pivot becomes the node's origin, so turn and scale happen about it.
  n.toScreen = parent.toScreen * Translate(pivotPos) * TurnAndScale(child);
  n.rectMin = -rt->Pivot() * size;
  n.rectMax = (Vector2(1, 1) - rt->Pivot()) * size;
  n.underCanvas = parent.underCanvas;
  return n;
}

Canvas* RootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->Object().GetComponent<Canvas>()) root = c;
  return root;
}

bool IsRootCanvas(const Canvas& canvas) {
  for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
    if (t->Object().GetComponent<Canvas>()) return false;
  return true;
}

Node NodeOf(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) chain.push_back(&t->Object());
  // From the top: the outermost canvas gives the screen, everything below it is laid out inside.
  Node node;
  size_t start = chain.size();
  for (size_t i = chain.size(); i-- > 0;) {
    if (const Canvas* c = chain[i]->GetComponent<Canvas>()) {
      node = RootNode(*c);
      start = i;
      break;
    }
  }
  if (start == chain.size()) {
    start = chain.size();
    node = Node{};
  }
  // Entry start itself is skipped, as RootNode already placed it. With no canvas, start is the
  // chain's length and the whole chain is applied.
  for (size_t i = start; i-- > 0;) node = ChildNode(node, *chain[i]);
  return node;
}

std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (IsRootCanvas(*c)) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  return roots;
}

void ScreenCorners(const Node& node, Vector2 out[4]) {
  out[0] = Apply(node.toScreen, node.rectMin);
  out[1] = Apply(node.toScreen, {node.rectMin.x, node.rectMax.y});
  out[2] = Apply(node.toScreen, node.rectMax);
  out[3] = Apply(node.toScreen, {node.rectMax.x, node.rectMin.y});
}

Rect ScreenBounds(const Node& node) {
  Vector2 c[4];
  ScreenCorners(node, c);
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::FromMinMax(lo, hi);
}

bool Contains(const Node& node, const Vector2& screenPoint) {
  if (!Invertible(node.toScreen) || !std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return false;
  return Rect::FromMinMax(node.rectMin, node.rectMax).Contains(Apply(glm::inverse(node.toScreen), screenPoint));
}

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
  Vector2 lo = glm::max(a.Min(), b.Min());
  // Rectangles that don't meet give zero size, not a negative one: 0..10 and 20..30 give lo 20 and
  // hi 20.
  Vector2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
  return Rect::FromMinMax(lo, hi);
}

void Visit(GameObject& go, const VisitState& above, bool isRoot,
           const std::function<void(GameObject&, const VisitState&)>& visit) {
  if (!go.ActiveSelf() || go.IsDestroyPending()) return;
  VisitState state = above;
  if (!isRoot) {
    // A switched-off canvas inside another hides what it holds.
    if (const Canvas* c = go.GetComponent<Canvas>(); c && !c->Enabled()) return;
    state.node = ChildNode(above.node, go);
  }
  const std::vector<CanvasGroup*> groups = go.GetComponents<CanvasGroup>();
  // Resetting in a pass of its own drops the inherited values before any group here multiplies, so
  // the groups' order doesn't matter. Under alpha 0.5, groups of 0.8 and 0.5, one of them ignoring
  // parents, give 0.4. The clip is kept.
  for (const CanvasGroup* g : groups)
    if (g->Enabled() && g->IgnoreParentGroups()) {
      state.alpha = 1;
      state.blocksRaycasts = true;
    }
  for (const CanvasGroup* g : groups) {
    if (!g->Enabled()) continue;
    state.alpha *= g->Alpha();
    state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
  }
  // The mask is applied after the visit, so it cuts the children but not its own object.
  visit(go, state);
  if (const RectMask2D* mask = go.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
    // Clips are upright boxes, so a turned mask clips to its bounding box.
    const Rect bounds = ScreenBounds(state.node);
    state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
  }
  // A visitor may add or remove children; walk the ones there were by id.
  std::vector<ObjectId> children;
  for (const Transform* t : go.GetTransform().Children()) children.push_back(t->Object().Id());
  World& world = go.GetWorld();
  for (ObjectId id : children)
    if (GameObject* child = world.Resolve(id)) Visit(*child, state, false, visit);
}
}  // namespace

void VisitInDrawOrder(const World& world, const std::function<void(GameObject&, const VisitState&)>& visit) {
  for (Canvas* canvas : RootCanvasesInDrawOrder(world)) {
    VisitState state;
    state.node = RootNode(*canvas);
    Visit(canvas->Object(), state, true, visit);
  }
}

void UpdateLayoutsBelow(GameObject& root) {
  if (!root.ActiveSelf() || root.IsDestroyPending()) return;
  for (LayoutGroup* g : root.GetComponents<LayoutGroup>())
    if (g->Enabled()) g->ApplyLayout();
  // Children may be re-ordered by a layout's side effects; walk a copy.
  const std::vector<Transform*> children = root.GetTransform().Children();
  for (Transform* child : children) UpdateLayoutsBelow(child->Object());
}

void UpdateLayouts(const World& world) {
  for (Canvas* c : RootCanvasesInDrawOrder(world))
    if (c->IsLayoutDirty()) c->UpdateLayouts();
}

void MarkLayoutDirty(const Component& component) {
  if (!component.IsAttached()) return;
  Canvas* root = nullptr;
  for (const Transform* t = &component.GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->Object().GetComponent<Canvas>()) root = c;
  // The flag goes on the outermost canvas because UpdateLayouts checks root canvases alone.
  if (root) root->MarkLayoutDirty();
}

}  // namespace drovanel::ui_detail
