#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class ComponentRegistry;

// Billboard particles emitted from its object (sparks, dust, a muzzle flash).
//
// Playing runs for `Duration` seconds: a burst of `Burst` particles at its start, then `Rate`
// particles a second; a looping emitter starts over (burst included) at the end of each run, a
// one-shot one stops emitting. Each particle leaves from the object's position (within `Radius`
// of it) along the object's forward axis turned by up to `Spread` degrees at random, at
// `StartSpeed` metres a second, falls with `Gravity` times the earth's pull, and lives for
// `Lifetime` seconds, its colour and size going from the start values to the end values over
// its life. The renderer draws the particles as squares facing the camera, after the solid
// shapes, blended by their alpha or added onto what is behind them (BlendMode).
//
// Particles live in a pool of `MaxParticles`, sized when that is set and never grown while
// playing; particles beyond it are not emitted. In World space particles stay where they were
// emitted when the object moves; in Local space they move with it. The emitter steps its
// particles in its Update with the frame time, so a disabled emitter, or one on an inactive
// object, does nothing: it is cleared, and Play and Emit are ignored until it is active again.
// With `DestroyWhenDone`, a one-shot emitter destroys its object once it has stopped emitting and
// its last particle died (for hit effects spawned as copies). Random draws come from a generator
// seeded by `Seed` (0: from the component's id), so a run repeats exactly.
class ParticleEmitter : public Component {
 public:
  // Where particles live: in the object's frame (moving and turning with it) or the world's.
  enum class SimulationSpace { Local = 0, World = 1 };
  // How a particle meets what is behind it: blended by its alpha, or its colour added on.
  enum class BlendMode { Alpha = 0, Additive = 1 };

  // The most particles an emitter may hold.
  static constexpr int32_t POOL_LIMIT = 10000;

  // One live particle; position and velocity in the simulation space.
  struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
  };

  ~ParticleEmitter() override;

  static void Register(ComponentRegistry& registry);

  // Starts emitting: a burst, then the continuous rate while it plays. Playing again restarts.
  void Play();
  // Stops emitting; the particles out already live on.
  void Stop();
  // Emits `count` particles at once (as many as the pool has room for).
  void Emit(int count);
  // Emitting now.
  bool IsPlaying() const { return _playing; }
  // Emitting or with particles alive.
  bool IsAlive() const { return _playing || _count > 0; }

  // Advances the particles and the emission by `seconds` (what Update does with the frame time).
  void Simulate(float seconds);

  std::span<const Particle> Particles() const { return {_pool.data(), static_cast<size_t>(_count)}; }
  int32_t ParticleCount() const { return _count; }
  // What a particle looks like at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // Where a particle is in the world.
  Vector3 WorldPositionOf(const Particle& p) const;
  // From the simulation space to the world (identity in World space).
  Matrix4 SimulationToWorld() const;

  float Lifetime() const { return _lifetime; }
  void SetLifetime(float seconds);
  float StartSpeed() const { return _startSpeed; }
  void SetStartSpeed(float metresPerSecond);
  // Half the angle of the cone the particles leave in, degrees 0..180.
  float Spread() const { return _spread; }
  void SetSpread(float degrees);
  float Gravity() const { return _gravity; }
  void SetGravity(float factor);
  float Radius() const { return _radius; }
  void SetRadius(float metres);
  const Color& StartColor() const { return _startColor; }
  void SetStartColor(const Color& c) { _startColor = c; }
  const Color& EndColor() const { return _endColor; }
  void SetEndColor(const Color& c) { _endColor = c; }
  float StartSize() const { return _startSize; }
  void SetStartSize(float metres);
  float EndSize() const { return _endSize; }
  void SetEndSize(float metres);
  int32_t Burst() const { return _burst; }
  void SetBurst(int32_t count);
  float Rate() const { return _rate; }
  void SetRate(float perSecond);
  float Duration() const { return _duration; }
  void SetDuration(float seconds);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }
  int32_t MaxParticles() const { return _maxParticles; }
  // Resizes the pool (0..POOL_LIMIT); particles beyond the new size are dropped.
  void SetMaxParticles(int32_t count);
  bool DestroyWhenDone() const { return _destroyWhenDone; }
  void SetDestroyWhenDone(bool destroy) { _destroyWhenDone = destroy; }
  SimulationSpace Space() const { return _space; }
  void SetSpace(SimulationSpace space);
  BlendMode Blend() const { return _blend; }
  void SetBlend(BlendMode blend);
  void SetSeed(int64_t seed);

  // The enabled emitters of `world` (active objects only), in the order they were enabled.
  static std::vector<ParticleEmitter*> AllEnabled(const World& world);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Spawn(int count);
  // Ages and moves the particles, dropping those whose life is over.
  void StepParticles(float seconds);
  // Emits what the run owes for `seconds` more of it.
  void StepEmission(float seconds);
  Vector3 RandomDirection();
  Vector3 RandomInSphere();

  float _lifetime = 1;
  float _startSpeed = 5;
  float _spread = 15;
  float _gravity = 0;
  float _radius = 0;
  Color _startColor{1, 1, 1, 1};
  Color _endColor{1, 1, 1, 0};
  float _startSize = 0.1f;
  float _endSize = 0.1f;
  int32_t _burst = 0;
  float _rate = 10;
  float _duration = 1;
  bool _loop = true;
  bool _playOnAwake = true;
  int32_t _maxParticles = 100;
  bool _destroyWhenDone = false;
  SimulationSpace _space = SimulationSpace::World;
  BlendMode _blend = BlendMode::Additive;
  int64_t _seed = 0;

  Random _random{0};
  std::vector<Particle> _pool = std::vector<Particle>(100);
  int32_t _count = 0;
  bool _playing = false;
  bool _emitted = false;  // has emitted since it was last cleared
  float _runTime = 0;     // seconds into the current run
  float _owed = 0;        // fraction of a particle the rate owes
};

DROVANEL_ENUM_NAMES(ParticleEmitter::SimulationSpace, Local, World)
DROVANEL_ENUM_NAMES(ParticleEmitter::BlendMode, Alpha, Additive)

}  // namespace drovanel
