/*
 * Keeps the screen size and scaling settings of a canvas and derives its scale factor from them on
 * each call, so no cached factor can go stale. Size and both point conversions go through that
 * factor. The setters refuse unusable values and mark the layout dirty only on a real change;
 * LateUpdate then lays the tree out once, however many changes came before it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/UiTree.h"

namespace drovanel {

namespace {
bool PositiveFinite(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

void Canvas::SetScreenSize(const Vector2& pixels) {
  // Zero is accepted here, and ScaleFactor copes with it. The equality test matters because a size
  // set again every frame would otherwise force a layout every frame.
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 0 || pixels.y < 0 || pixels == _screenSize)
    return;
  _screenSize = pixels;
  ui_detail::MarkLayoutDirty(*this);
}

void Canvas::SetScaleMode(ScaleMode mode) {
  // An enum can hold a number outside its named values, for instance one cast from loaded data.
  if (mode != ScaleMode::ConstantPixelSize && mode != ScaleMode::ScaleWithScreenSize) {
    Console::Write(Console::Level::Warning, "Canvas \"" + Name() + "\": unknown scale mode, keeping the current one");
    return;
  }
  if (mode == _scaleMode) return;
  _scaleMode = mode;
  ui_detail::MarkLayoutDirty(*this);
}

void Canvas::SetReferenceResolution(const Vector2& pixels) {
  // Both sides must be above zero, because ScaleFactor divides by them and takes a logarithm.
  if (!PositiveFinite(pixels.x) || !PositiveFinite(pixels.y) || pixels == _referenceResolution) return;
  _referenceResolution = pixels;
  ui_detail::MarkLayoutDirty(*this);
}

void Canvas::SetMatchWidthOrHeight(float match) {
  // Compares the clamped value, so setting 1.5 when the match is already 1 does not cause a
  // layout.
  if (!std::isfinite(match) || std::clamp(match, 0.f, 1.f) == _matchWidthOrHeight) return;
  _matchWidthOrHeight = std::clamp(match, 0.f, 1.f);
  ui_detail::MarkLayoutDirty(*this);
}

void Canvas::SetConstantScaleFactor(float factor) {
  if (!PositiveFinite(factor) || factor == _constantScaleFactor) return;
  _constantScaleFactor = factor;
  ui_detail::MarkLayoutDirty(*this);
}

float Canvas::ScaleFactor() const {
  if (_scaleMode == ScaleMode::ConstantPixelSize) return _constantScaleFactor;
  if (!PositiveFinite(_screenSize.x) || !PositiveFinite(_screenSize.y)) return 1;
  // Blend in log space, so that a screen twice as wide and half as high comes out even.
  const float logW = std::log2(_screenSize.x / _referenceResolution.x);
  // For a 2560x360 screen against 1280x720, the logs are 1 and -1; a match of 0.5 gives 0, so the
  // factor is 1, where a plain average of 2 and 0.5 would give 1.25.
  const float logH = std::log2(_screenSize.y / _referenceResolution.y);
  const float factor = std::exp2(logW + (logH - logW) * _matchWidthOrHeight);
  return PositiveFinite(factor) ? factor : 1;
}

Vector2 Canvas::Size() const { return _screenSize / ScaleFactor(); }

bool Canvas::IsRootCanvas() const { return ui_detail::IsRootCanvas(*this); }

Canvas* Canvas::RootCanvas() {
  Canvas* root = ui_detail::RootCanvasOf(Object());
  return root ? root : this;
}

Vector2 Canvas::ScreenToCanvasPoint(const Vector2& screenPoint) const {
  // On a 1280x720 screen with factor 2, the corner (1280, 720) becomes (320, 180).
  return (screenPoint - _screenSize * 0.5f) / ScaleFactor();
}

Vector2 Canvas::CanvasToScreenPoint(const Vector2& canvasPoint) const {
  return canvasPoint * ScaleFactor() + _screenSize * 0.5f;
}

// What a layout pass changes below the canvas raises the mark again; the pass itself leaves
// nothing to redo (parents are placed before their children), so the mark is cleared after it.
void Canvas::UpdateLayouts() {
  ui_detail::UpdateLayoutsBelow(Object());
  _layoutDirty = false;
}

void Canvas::LateUpdate() {
  // A nested canvas skips this even when marked, since its root lays out everything below.
  if (_layoutDirty && IsRootCanvas()) UpdateLayouts();
}

void Canvas::SetScreenSizeOfAll(const World& world, const Vector2& pixels) {
  for (Canvas* c : world.FindObjectsOfType<Canvas>(true)) c->SetScreenSize(pixels);
}

void Canvas::Register(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas")
      .Setter("screenSize", &Canvas::SetScreenSize)
      .Setter("scaleMode", &Canvas::SetScaleMode)
      .Setter("referenceResolution", &Canvas::SetReferenceResolution)
      .Setter("matchWidthOrHeight", &Canvas::SetMatchWidthOrHeight)
      .Setter("scaleFactor", &Canvas::SetConstantScaleFactor)
      .Setter("sortingOrder", &Canvas::SetSortingOrder);
}

}  // namespace drovanel
