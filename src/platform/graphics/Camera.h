#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/ui/Rect.h"

namespace drovanel {

class ComponentRegistry;

// A view into the world from its object's position along its forward (+Z) axis, with +Y up.
// It draws into `ViewportRect` (fractions of the screen, origin bottom-left); cameras draw by
// `Depth`, lowest first, each drawing only the layers in its culling mask.
//
// Coordinates: screen points are pixels from the bottom-left corner of the screen; viewport
// points are fractions of the camera's rectangle (0..1); the z of both is the distance from the
// camera along its forward axis, in metres. Rays start at the camera's position.
class Camera : public Component {
 public:
  ~Camera() override;

  // What is drawn behind everything: the sky, a plain colour, nothing (keeping the colours of a
  // camera drawn before, only the depth cleared), or nothing at all.
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
  friend DROVANEL_ENUM_NAMES(ClearFlags, Skybox, SolidColor, Depth, Nothing)

      // Vertical angle of view in degrees, kept within 1..179; a value that is not a number is ignored.
      float FieldOfView() const {
    return _fieldOfView;
  }
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return _near; }
  void SetNearClipPlane(float metres);
  float FarClipPlane() const { return _far; }
  void SetFarClipPlane(float metres);
  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
  // Half the height of the view in metres, for an orthographic camera.
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float metres);
  ClearFlags GetClearFlags() const { return _clearFlags; }
  void SetClearFlags(ClearFlags flags);
  const Color& BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
  const Rect& ViewportRect() const { return _rect; }
  // Cut to the screen (0..1 on both axes).
  void SetViewportRect(const Rect& r);
  float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  // Layers drawn: bit n for layer n (all by default).
  int32_t CullingMask() const { return _cullingMask; }
  void SetCullingMask(int32_t mask) { _cullingMask = mask; }
  // Lit by a light set of its own that turns with the camera (a key light from above and behind,
  // even ambient light, no fog, no shadow, no lamps) instead of the scene's: for what is held in
  // front of the eyes (the hands and the tool in them), which should look the same in every
  // frame wherever the player stands and looks.
  bool FixedLighting() const { return _fixedLighting; }
  void SetFixedLighting(bool fixed) { _fixedLighting = fixed; }

  // The camera's rectangle on the current screen, in pixels.
  Rect PixelRect() const;
  float Aspect() const;

  Matrix4 WorldToCameraMatrix() const;
  // OpenGL-style clip space (depth -1 at the near plane, +1 at the far plane).
  Matrix4 ProjectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // The ray from the camera through a point of the view (z ignored). An orthographic camera's
  // rays start on its own plane and run along its forward axis.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  // The camera tagged "MainCamera" that is active and enabled, else the active camera of lowest
  // depth; null when the world has none. Without a world: the current world.
  static Camera* Main(const World& world);
  static Camera* Main();
  // Active, enabled cameras by depth (ties: creation order).
  static std::vector<Camera*> AllCameras(const World& world);

  // The enabled Camera components of `world` (active objects only), in the order they were enabled.
  static std::vector<Camera*> AllEnabled(const World& world);

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _fieldOfView = 60;
  float _near = 0.3f;
  float _far = 1000;
  bool _orthographic = false;
  float _orthographicSize = 5;
  ClearFlags _clearFlags = ClearFlags::Skybox;
  Color _backgroundColor{0.19f, 0.3f, 0.47f, 1};
  Rect _rect{0, 0, 1, 1};
  float _depth = 0;
  bool _fixedLighting = false;
  LayerMask _cullingMask{-1};
};

}  // namespace drovanel
