#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics/CameraShake.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Plays camera shakes on its object: each added shake offsets the object's local position and
// rotation while it lasts, summed over the shakes running.
//
// A shake is a one-shot: its strength rises from 0 to 1 over FadeInTime, then falls back to 0
// over FadeOutTime, and it is dropped once faded out. While it runs it moves the object by
// strength x Magnitude x noise x PositionInfluence (metres) and turns it by the same noise x
// RotationInfluence (degrees, about the local X, Y and Z axes), where the noise is a smooth random
// wave in [-1, 1] per axis that changes Roughness times a second. At most MAX_SHAKES run at once;
// a new one beyond that replaces the oldest.
//
// The offset sits on top of the object's rest pose, whatever other code does with the object:
// the rest pose is put back at the start of every frame (before any component's update), so
// mouse look or animation work on the pose without the shake and never fold it in; the shake is
// laid on again after the frame's updates (LateUpdate). When the last shake ends, or the
// component is disabled, the rest pose stays exactly as it was. Time is the game's scaled frame
// time, so a paused game holds its shakes. The noise is seeded (SetSeed, field "m_Seed"), so a
// run repeats exactly.
class CameraShaker : public Component {
 public:
  static constexpr int32_t MAX_SHAKES = 16;

  ~CameraShaker() override;

  static void Register(ComponentRegistry& registry);

  // Starts a shake. A shake with a magnitude, an influence or a time that is not a finite number
  // is refused (logged); negative times count as 0, and a shake with no time at all has no effect.
  void AddShake(const CameraShakeInstance& shake);

  // Shakes running now.
  int32_t ShakeCount() const { return _count; }
  // The offset laid on the rest pose after this frame's updates: metres, and degrees about X, Y, Z.
  const Vector3& PositionOffset() const { return _positionOffset; }
  const Vector3& RotationOffset() const { return _rotationOffset; }

  // Restarts the noise from `seed` (0: a seed drawn from this component's id when it wakes).
  void SetSeed(int64_t seed);

  // Advances the running shakes by `seconds` and sums their offset (what LateUpdate does with
  // the frame time before laying the offset on the pose).
  void Advance(float seconds);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  struct Running {
    CameraShakeInstance shake;
    float age = 0;
    Vector3 noisePosition{0};  // where on its noise wave each axis is
  };
  // Puts the rest pose back when the pose is still the one this shaker set.
  void RestorePose();
  void ApplyPose();
  void Unhook();

  int64_t _seed = 0;
  Random _random{0};
  std::array<Running, MAX_SHAKES> _shakes{};
  int32_t _count = 0;
  Vector3 _positionOffset{0};
  Vector3 _rotationOffset{0};
  // The pose under the offset, and the pose this shaker last wrote (only while `_applied`).
  Vector3 _restPosition{0};
  Quaternion _restRotation{1, 0, 0, 0};
  Vector3 _appliedPosition{0};
  Quaternion _appliedRotation{1, 0, 0, 0};
  bool _applied = false;
  int _hook = -1;
};

}  // namespace drovanel
