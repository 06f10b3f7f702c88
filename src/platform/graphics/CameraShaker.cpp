#include "platform/graphics/CameraShaker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

// A well-mixed 64-bit value of a lattice point (the finaliser of splitmix64).
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The slope of the wave at a whole number, in [-1, 1].
float Gradient(int64_t lattice) {
  const auto bits = static_cast<uint32_t>(Mix(static_cast<uint64_t>(lattice)) >> 40);  // 24 bits
  return static_cast<float>(bits) * (2.f / 16777215.f) - 1.f;
}

// Smooth gradient noise along one axis, in [-1, 1]: 0 at every whole number, with a random
// slope there, blended by the quintic fade curve. With slopes of at most 1 the wave stays within
// half a unit of 0, so it is doubled to fill [-1, 1].
float SmoothNoise(float x) {
  const float cell = std::floor(x);
  const float f = x - cell;
  const auto i = static_cast<int64_t>(cell);
  const float a = Gradient(i) * f, b = Gradient(i + 1) * (f - 1);
  const float s = f * f * f * (f * (f * 6 - 15) + 10);
  return std::clamp(2 * (a + s * (b - a)), -1.f, 1.f);
}

// How strong a one-shot shake is at `age` seconds: up over the fade-in, down over the fade-out.
float Strength(const CameraShakeInstance& s, float age) {
  if (age < s.FadeInTime) return age / s.FadeInTime;
  const float out = age - s.FadeInTime;
  if (out >= s.FadeOutTime) return 0;
  return 1 - out / s.FadeOutTime;
}

// Far enough apart on the noise line that the axes of one shake, and different shakes, never
// share a stretch of wave; kept small enough that float steps stay fine.
constexpr float NOISE_START_RANGE = 4096;
constexpr float NOISE_PERIOD = 65536;
// Waves a second at most: far more than frames can show.
constexpr float MAX_ROUGHNESS = 1000;

}  // namespace

CameraShaker::~CameraShaker() { Unhook(); }

void CameraShaker::Register(ComponentRegistry& registry) {
  registry.Register<CameraShaker>("CameraShaker").Setter("m_Seed", &CameraShaker::SetSeed);
}

void CameraShaker::SetSeed(int64_t seed) {
  _seed = seed;
  _random = Random(static_cast<uint64_t>(seed));
}

void CameraShaker::Awake() {
  if (_seed == 0) {
    const ObjectId id = Id();
    _random = Random(Mix((static_cast<uint64_t>(id.generation) << 32) | id.index));
  }
}

void CameraShaker::AddShake(const CameraShakeInstance& shake) {
  if (!std::isfinite(shake.Magnitude) || !std::isfinite(shake.Roughness) || !std::isfinite(shake.FadeInTime) ||
      !std::isfinite(shake.FadeOutTime) || !IsFinite(shake.PositionInfluence) || !IsFinite(shake.RotationInfluence)) {
    Console::Write(Console::Level::Warning, "CameraShaker on '" + (IsAttached() ? Name() : std::string()) +
                                                "': a shake with a value that is not a number was left out");
    return;
  }
  Running run;
  run.shake = shake;
  run.shake.FadeInTime = std::max(shake.FadeInTime, 0.f);
  run.shake.FadeOutTime = std::max(shake.FadeOutTime, 0.f);
  run.shake.Roughness = std::min(std::abs(shake.Roughness), MAX_ROUGHNESS);
  if (run.shake.FadeInTime + run.shake.FadeOutTime <= 0) return;
  for (int axis = 0; axis < 3; ++axis) run.noisePosition[axis] = _random.Unit() * NOISE_START_RANGE;
  if (_count == MAX_SHAKES) {
    // The oldest gives way: the shakes stand oldest first.
    std::move(_shakes.begin() + 1, _shakes.end(), _shakes.begin());
    --_count;
  }
  _shakes[static_cast<size_t>(_count++)] = run;
}

void CameraShaker::Advance(float seconds) {
  _positionOffset = Vector3(0);
  _rotationOffset = Vector3(0);
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < _count; ++i) {
    Running run = _shakes[static_cast<size_t>(i)];
    run.age += seconds;
    if (run.age >= run.shake.FadeInTime + run.shake.FadeOutTime) continue;  // faded out
    run.noisePosition += Vector3(seconds * run.shake.Roughness);
    // Wrapped at a whole number, where the wave passes through 0: no jump, and the lattice
    // numbers stay far inside the range of integers.
    for (int axis = 0; axis < 3; ++axis)
      if (run.noisePosition[axis] >= NOISE_PERIOD)
        run.noisePosition[axis] = std::fmod(run.noisePosition[axis], NOISE_PERIOD);
    const float scale = Strength(run.shake, run.age) * run.shake.Magnitude;
    const Vector3 noise(SmoothNoise(run.noisePosition.x), SmoothNoise(run.noisePosition.y),
                        SmoothNoise(run.noisePosition.z));
    _positionOffset += noise * scale * run.shake.PositionInfluence;
    _rotationOffset += noise * scale * run.shake.RotationInfluence;
    _shakes[static_cast<size_t>(kept++)] = run;
  }
  _count = kept;
  // Shakes too strong for the range of numbers move nothing rather than fling the camera away.
  if (!IsFinite(_positionOffset) || !IsFinite(_rotationOffset)) {
    _positionOffset = Vector3(0);
    _rotationOffset = Vector3(0);
  }
}

void CameraShaker::OnEnable() {
  if (_hook < 0) _hook = GetWorld().AddFrameHook(World::FramePhase::BeginFrame, [this] { RestorePose(); });
}

void CameraShaker::OnDisable() {
  RestorePose();
  Unhook();
}

void CameraShaker::OnDestroy() {
  RestorePose();
  Unhook();
}

void CameraShaker::Unhook() {
  if (_hook < 0) return;
  if (IsAttached()) GetWorld().RemoveFrameHook(_hook);
  _hook = -1;
}

void CameraShaker::LateUpdate() {
  Advance(GetWorld().GetClock().DeltaTime());
  ApplyPose();
}

void CameraShaker::RestorePose() {
  if (!_applied) return;
  _applied = false;
  Transform& t = GetTransform();
  // Someone else placed the object since: their pose is the rest pose now.
  if (t.LocalPosition() != _appliedPosition || t.LocalRotation() != _appliedRotation) return;
  t.SetLocalPosition(_restPosition);
  t.SetLocalRotation(_restRotation);
}

void CameraShaker::ApplyPose() {
  RestorePose();  // in case the frame hook did not run (a frame driven without the world's loop)
  if (_count == 0) return;
  Transform& t = GetTransform();
  _restPosition = t.LocalPosition();
  _restRotation = t.LocalRotation();
  t.SetLocalPosition(_restPosition + _positionOffset);
  t.SetLocalRotation(_restRotation * Quaternion(glm::radians(_rotationOffset)));
  _appliedPosition = t.LocalPosition();
  _appliedRotation = t.LocalRotation();
  _applied = true;
}

}  // namespace drovanel
