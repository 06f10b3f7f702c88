/*
 * Simulates particles on the CPU in a fixed pool whose first _count entries are the live ones.
 * Each Update passes the frame time to Simulate, which moves and retires the particles out, then
 * lets the current run emit new ones through Spawn. Bursts, the steady rate and Emit all end in
 * Spawn, which is where the pool's limit is enforced. Colour, size and world position are not
 * stored but worked out from a particle when asked for.
 */
#include "platform/graphics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/ColorMath.h"
#include "platform/graphics/EnabledList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

EnabledList<ParticleEmitter>& EnabledEmitters() {
  static EnabledList<ParticleEmitter> list;
  return list;
}

// The earth's pull, metres per second squared, straight down.
constexpr float EARTH_GRAVITY = 9.81f;
// A run shorter than this counts as this long, so that a looping emitter cannot start over
// thousands of times in one frame.
constexpr float SHORTEST_RUN = 0.001f;
// Particles a second at most (more than any pool takes in a frame).
constexpr float MAX_RATE = 1e6f;
// Runs started in one frame at most (a long hitch of a short looping emitter).
constexpr int MAX_RUNS_PER_STEP = 1000;

// NaN and infinity give the fallback (the setters pass the present value, so nothing changes); a
// negative number becomes 0.
float NonNegative(float value, float fallback) { return std::isfinite(value) ? std::max(value, 0.f) : fallback; }

// Generation and index fill separate halves of the 64 bits, so a reused index with a new
// generation starts from another value; the mixing spreads ids that differ by little far apart.
uint64_t SeedFromId(ObjectId id) {
  uint64_t x = ((static_cast<uint64_t>(id.generation) << 32) | id.index) + 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

ParticleEmitter::~ParticleEmitter() { EnabledEmitters().Remove(this); }

std::vector<ParticleEmitter*> ParticleEmitter::AllEnabled(const World& world) { return EnabledEmitters().For(world); }

void ParticleEmitter::Register(ComponentRegistry& registry) {
  registry.Register<ParticleEmitter>("ParticleEmitter")
      .Setter("m_Lifetime", &ParticleEmitter::SetLifetime)
      .Setter("m_StartSpeed", &ParticleEmitter::SetStartSpeed)
      .Setter("m_Spread", &ParticleEmitter::SetSpread)
      .Setter("m_Gravity", &ParticleEmitter::SetGravity)
      .Setter("m_Radius", &ParticleEmitter::SetRadius)
      .Field("m_StartColor", &ParticleEmitter::_startColor)
      .Field("m_EndColor", &ParticleEmitter::_endColor)
      .Setter("m_StartSize", &ParticleEmitter::SetStartSize)
      .Setter("m_EndSize", &ParticleEmitter::SetEndSize)
      .Setter("m_Burst", &ParticleEmitter::SetBurst)
      .Setter("m_Rate", &ParticleEmitter::SetRate)
      .Setter("m_Duration", &ParticleEmitter::SetDuration)
      .Field("m_Loop", &ParticleEmitter::_loop)
      .Field("m_PlayOnAwake", &ParticleEmitter::_playOnAwake)
      .Setter("m_MaxParticles", &ParticleEmitter::SetMaxParticles)
      .Field("m_DestroyWhenDone", &ParticleEmitter::_destroyWhenDone)
      .Setter("m_SimulationSpace", &ParticleEmitter::SetSpace)
      .Setter("m_BlendMode", &ParticleEmitter::SetBlend)
      .Setter("m_Seed", &ParticleEmitter::SetSeed);
}

void ParticleEmitter::SetLifetime(float seconds) { _lifetime = NonNegative(seconds, _lifetime); }
void ParticleEmitter::SetStartSpeed(float metresPerSecond) {
  if (std::isfinite(metresPerSecond)) _startSpeed = metresPerSecond;
}
void ParticleEmitter::SetSpread(float degrees) {
  if (std::isfinite(degrees)) _spread = std::clamp(degrees, 0.f, 180.f);
}
void ParticleEmitter::SetGravity(float factor) {
  if (std::isfinite(factor)) _gravity = factor;
}
void ParticleEmitter::SetRadius(float metres) { _radius = NonNegative(metres, _radius); }
void ParticleEmitter::SetStartSize(float metres) { _startSize = NonNegative(metres, _startSize); }
void ParticleEmitter::SetEndSize(float metres) { _endSize = NonNegative(metres, _endSize); }
void ParticleEmitter::SetBurst(int32_t count) { _burst = std::clamp(count, 0, POOL_LIMIT); }
void ParticleEmitter::SetRate(float perSecond) { _rate = std::min(NonNegative(perSecond, _rate), MAX_RATE); }
void ParticleEmitter::SetDuration(float seconds) { _duration = NonNegative(seconds, _duration); }

void ParticleEmitter::SetMaxParticles(int32_t count) {
  _maxParticles = std::clamp(count, 0, POOL_LIMIT);
  // The pool's size must equal _maxParticles, because Spawn checks room against that number and
  // then writes into the pool unchecked.
  _pool.resize(static_cast<size_t>(_maxParticles));
  _count = std::min(_count, _maxParticles);
}

void ParticleEmitter::SetSpace(SimulationSpace space) {
  if (space != SimulationSpace::Local && space != SimulationSpace::World) return;
  if (space == _space) return;
  if (!IsAttached() || _count == 0) {
    _space = space;
    return;
  }
  // The particles out stay where they are in the world.
  const Matrix4 toWorld = SimulationToWorld();
  _space = space;
  // Old space to world, then world to new space. For an unturned object at (10, 0, 0) going from
  // World to Local, a particle at (12, 0, 0) becomes (2, 0, 0). Velocities use w = 0, so they are
  // turned but not shifted.
  const Matrix4 change = glm::inverse(SimulationToWorld()) * toWorld;
  for (int32_t i = 0; i < _count; ++i) {
    Particle& p = _pool[static_cast<size_t>(i)];
    p.position = Vector3(change * Vector4(p.position, 1));
    p.velocity = Vector3(change * Vector4(p.velocity, 0));
  }
}

void ParticleEmitter::SetBlend(BlendMode blend) {
  if (blend == BlendMode::Alpha || blend == BlendMode::Additive) _blend = blend;
}

void ParticleEmitter::SetSeed(int64_t seed) {
  _seed = seed;
  _random = Random(static_cast<uint64_t>(seed));
}

void ParticleEmitter::Awake() {
  // A nonzero seed has already set up the generator in SetSeed.
  if (_seed == 0) _random = Random(SeedFromId(Id()));
}

void ParticleEmitter::OnEnable() {
  EnabledEmitters().Add(this);
  if (_playOnAwake) {
    _playing = true;
    _runTime = 0;
    _owed = 0;
    Spawn(_burst);
  }
}

void ParticleEmitter::OnDisable() {
  EnabledEmitters().Remove(this);
  _count = 0;
  _playing = false;
  // Cleared so that an emitter enabled again without playing does not count as done and destroy
  // its object.
  _emitted = false;
}

void ParticleEmitter::Play() {
  if (!IsActiveAndEnabled()) return;
  _playing = true;
  _runTime = 0;
  // The fraction owed by the earlier run is dropped, so each start emits from the same state;
  // particles still out are kept.
  _owed = 0;
  Spawn(_burst);
}

void ParticleEmitter::Stop() { _playing = false; }

void ParticleEmitter::Emit(int count) {
  if (IsActiveAndEnabled()) Spawn(count);
}

void ParticleEmitter::Update() { Simulate(GetWorld().GetClock().DeltaTime()); }

void ParticleEmitter::Simulate(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // The particles move before new ones are emitted, so those born in this step are drawn first at
  // their starting point with age 0.
  StepParticles(seconds);
  if (_playing) StepEmission(seconds);
  // Without the _emitted test, an emitter still waiting for its first Play would destroy its
  // object at once.
  if (_destroyWhenDone && !_loop && _emitted && !IsAlive() && !Object().IsDestroyPending()) Object().Destroy();
}

void ParticleEmitter::StepParticles(float seconds) {
  Vector3 gravity(0, -EARTH_GRAVITY * _gravity, 0);
  // Particles in Local space are stored in the object's frame, so the pull is turned into it to
  // keep pointing down in the world.
  if (_space == SimulationSpace::Local) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  const Vector3 fall = gravity * seconds;
  // Worked on through locals, so that the loop keeps them in registers.
  Particle* particles = _pool.data();
  int32_t count = _count;
  int32_t i = 0;
  while (i < count) {
    Particle& p = particles[i];
    p.age += seconds;
    // Removal fills the gap from the end, so it costs the same at any place but does not keep the
    // order. A lifetime of 0 ends at the first step, even one of 0 seconds.
    if (p.age >= p.lifetime) {
      p = particles[--count];  // the last one takes its place and is stepped next
      continue;
    }
    // Velocity changes first, so the move below already uses the new speed.
    p.velocity += fall;
    p.position += p.velocity * seconds;
    ++i;
  }
  _count = count;
}

void ParticleEmitter::StepEmission(float seconds) {
  const float run = std::max(_duration, SHORTEST_RUN);
  float left = seconds;
  for (int runs = 0; runs < MAX_RUNS_PER_STEP; ++runs) {
    const float room = run - _runTime;
    const float spent = std::min(left, room);
    // At 10 a second, a step of 0.25 s owes 2.5: two are emitted and 0.5 is kept, so the next such
    // step reaches 3 and emits three. Without the carried part, low rates at short frames would
    // emit nothing.
    _owed += _rate * spent;
    const float whole = std::floor(_owed);
    _owed -= whole;
    // Capped before the cast to keep the number within int; what is cut off is not owed later.
    Spawn(static_cast<int>(std::min(whole, static_cast<float>(POOL_LIMIT))));
    if (left < room) {
      _runTime += left;
      return;
    }
    // Time past the end goes into the next run: with a duration of 1, 0.9 s gone and a step of
    // 0.25, 0.1 ends this run and 0.15 is left for the next.
    left -= room;
    if (!_loop) {
      _playing = false;
      return;
    }
    _runTime = 0;
    Spawn(_burst);
  }
}

void ParticleEmitter::Spawn(int count) {
  // A negative count, or a full pool, ends at the check below.
  count = std::min(count, _maxParticles - _count);
  if (count <= 0) return;
  _emitted = true;
  const Transform& t = GetTransform();
  const bool world = _space == SimulationSpace::World;
  const Vector3 origin = world ? t.Position() : Vector3(0);
  // In Local space the identity turn and zero origin suffice, as SimulationToWorld applies the
  // object's pose later.
  const Quaternion turn = world ? t.Rotation() : Quaternion(1, 0, 0, 0);
  for (int n = 0; n < count; ++n) {
    Particle& p = _pool[static_cast<size_t>(_count++)];
    p.position = origin + turn * RandomInSphere();
    p.velocity = turn * (RandomDirection() * _startSpeed);
    p.age = 0;
    p.lifetime = _lifetime;
  }
}

Vector3 ParticleEmitter::RandomDirection() {
  // Even over the cap of the unit sphere around +Z: the height is even in [cos(spread), 1].
  const float lowest = std::cos(glm::radians(_spread));
  // A spread of 0 gives z = 1, straight ahead; 90 covers the half sphere in front and 180 the
  // whole sphere. The max below keeps rounding from passing a negative number to the square root.
  const float z = 1 - _random.Unit() * (1 - lowest);
  const float around = _random.Unit() * glm::two_pi<float>();
  const float r = std::sqrt(std::max(0.f, 1 - z * z));
  return {r * std::cos(around), r * std::sin(around), z};
}

Vector3 ParticleEmitter::RandomInSphere() {
  if (_radius <= 0) return Vector3(0);
  const float z = _random.Unit() * 2 - 1;
  const float around = _random.Unit() * glm::two_pi<float>();
  const float r = std::sqrt(std::max(0.f, 1 - z * z));
  // The cube root spreads points evenly through the volume, which grows with the cube of the
  // distance: a draw of 0.125 lands at half the radius. A plain factor would crowd them at the
  // centre.
  return Vector3(r * std::cos(around), r * std::sin(around), z) * (_radius * std::cbrt(_random.Unit()));
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  // A lifetime of 0 counts as fully aged, which avoids dividing by zero and gives the end colour.
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
  return LerpColor(_startColor, _endColor, t);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
  return _startSize + (_endSize - _startSize) * t;
}

Matrix4 ParticleEmitter::SimulationToWorld() const {
  if (_space == SimulationSpace::World) return Matrix4(1);
  const Transform& t = GetTransform();
  // The object's scale is left out, so it changes neither distances nor speeds in Local space.
  return glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
}

Vector3 ParticleEmitter::WorldPositionOf(const Particle& p) const {
  if (_space == SimulationSpace::World) return p.position;
  return Vector3(SimulationToWorld() * Vector4(p.position, 1));
}

}  // namespace drovanel
