/*
 * Holds a camera's view settings and converts points between the world, the viewport (0 to 1
 * across the camera's rectangle) and screen pixels, with z as the distance ahead of the camera.
 * The screen conversions go through the viewport ones, and the matrices are worked out at each
 * call from the transform, the settings and the current screen size, so nothing has to be
 * refreshed after a change. Enabled cameras stand in a shared list kept by OnEnable and OnDisable,
 * which AllCameras sorts by depth and Main searches.
 */
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/EnabledList.h"
#include "platform/graphics/GraphicsFields.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {}  // namespace

void Camera::SetFieldOfView(float degrees) {
  // The projection uses the tangent of half this angle, which grows without bound towards 180
  // degrees, so the range stops short of it.
  if (IsFinite(degrees)) _fieldOfView = std::clamp(degrees, 1.f, 179.f);
}

void Camera::SetNearClipPlane(float metres) {
  if (IsFinite(metres) && metres > 0) _near = metres;
}

void Camera::SetFarClipPlane(float metres) {
  if (IsFinite(metres) && metres > 0) _far = metres;
}

void Camera::SetOrthographicSize(float metres) {
  if (IsFinite(metres) && metres > 0) _orthographicSize = metres;
}

void Camera::SetClearFlags(ClearFlags flags) {
  if (static_cast<int>(flags) >= 1 && static_cast<int>(flags) <= 4) _clearFlags = flags;
}

void Camera::SetViewportRect(const Rect& r) {
  if (!IsFinite(r.x) || !IsFinite(r.y) || !IsFinite(r.width) || !IsFinite(r.height)) return;
  // The edges are clamped and not the size, so a part that sticks out is cut off: x = -0.25 with
  // width 1 becomes x = 0 with width 0.75.
  const float x0 = std::clamp(r.x, 0.f, 1.f), y0 = std::clamp(r.y, 0.f, 1.f);
  const float x1 = std::clamp(r.x + r.width, 0.f, 1.f), y1 = std::clamp(r.y + r.height, 0.f, 1.f);
  _rect = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Camera::PixelRect() const {
  const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return {_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h};
}

float Camera::Aspect() const {
  const Rect r = PixelRect();
  // An empty rectangle counts as square, which keeps a division by zero out of the projection.
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Matrix4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  // Built from position and rotation alone, so an object's scale does not stretch the view.
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
  // The two planes are set independently, so far may lie at or before near, which would break the
  // depth range. Near 10 with far 5 is projected with far 10.01.
  const float far = std::max(_far, _near * 1.001f);
  if (_orthographic) {
    // The size is half the visible height: size 5 at aspect 2 shows an area 20 wide and 10 high.
    const float h = _orthographicSize, w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, _near, far);
  }
  return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _near, far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1);
  const Vector4 clip = ProjectionMatrix() * view;
  // In perspective, w is the distance ahead, which is 0 in the camera's own plane. Behind the
  // camera it is negative and mirrors x and y, so callers should check that the returned z is
  // positive.
  const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
  float halfHeight = _orthographicSize;
  // Half the height seen at that distance: 90 degrees at z = 10 gives 10, so viewport y = 1 lies
  // 10 above the centre line.
  if (!_orthographic) halfHeight = std::tan(glm::radians(_fieldOfView) * 0.5f) * viewport.z;
  const Vector3 view(nx * halfHeight * Aspect(), ny * halfHeight, viewport.z);
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect r = PixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0.f, r.height > 0 ? (screen.y - r.y) / r.height : 0.f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Transform& t = GetTransform();
  Ray ray;
  if (_orthographic) {
    // Orthographic rays are parallel, so the viewport point moves the origin, in the camera's own
    // plane, and the direction stays the same.
    ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, 0});
    ray.direction = t.Forward();
  } else {
    ray.origin = t.Position();
    // Taken at distance 1, because at 0 every viewport point falls on the camera's position and
    // leaves no direction to normalize.
    ray.direction = glm::normalize(ViewportToWorldPoint({viewport.x, viewport.y, 1}) - ray.origin);
  }
  return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::vector<Camera*> Camera::AllCameras(const World& world) {
  std::vector<Camera*> cameras = AllEnabled(world);
  // The stable sort leaves cameras of equal depth in the order AllEnabled gave them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
  return cameras;
}

Camera* Camera::Main(const World& world) {
  std::vector<Camera*> cameras = AllCameras(world);
  // Of several tagged cameras the one with the lowest depth wins; without a tagged one, the lowest
  // depth of all does.
  for (Camera* c : cameras)
    if (c->Object().CompareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

Camera* Camera::Main() {
  const World* world = World::Current();
  return world ? Main(*world) : nullptr;
}

namespace {
EnabledList<Camera>& EnabledCameras() {
  // Created on first use, so it is ready whatever order static objects are set up in.
  static EnabledList<Camera> list;
  return list;
}
}  // namespace

std::vector<Camera*> Camera::AllEnabled(const World& world) { return EnabledCameras().For(world); }
void Camera::OnEnable() { EnabledCameras().Add(this); }
void Camera::OnDisable() { EnabledCameras().Remove(this); }
// Never left in the list, even if the world could not tell it it was going.
Camera::~Camera() { EnabledCameras().Remove(this); }

void Camera::Register(ComponentRegistry& registry) {
  // Members with checked values are registered through their setters, so values arriving by way of
  // the registry meet the same limits as those set in code.
  registry.Register<Camera>("Camera")
      .Setter("fieldOfView", &Camera::SetFieldOfView)
      .Setter("nearClipPlane", &Camera::SetNearClipPlane)
      .Setter("farClipPlane", &Camera::SetFarClipPlane)
      .Field("orthographic", &Camera::_orthographic)
      .Setter("orthographicSize", &Camera::SetOrthographicSize)
      .Setter("clearFlags", &Camera::SetClearFlags)
      .Field("backgroundColor", &Camera::_backgroundColor)
      .Setter("rect", &Camera::SetViewportRect)
      .Field("depth", &Camera::_depth)
      .Field("cullingMask", &Camera::_cullingMask)
      .Field("fixedLighting", &Camera::_fixedLighting);
}

}  // namespace drovanel
