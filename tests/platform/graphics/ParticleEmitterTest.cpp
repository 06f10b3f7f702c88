/*
 * Drives ParticleEmitter through emission, ageing, motion and clean-up, mostly by ticking a World
 * in fixed steps and counting what is left. Quiet gives a test an emitter that is stopped, has a
 * rate of 0 and a fixed seed, so the particles seen are those the test asked for. Settings go in
 * before Play or Emit, because Play releases the burst at once and new particles are made from the
 * values of that moment. Simulate is called directly only where odd time steps are tried.
 */
#include "platform/graphics/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/GraphicsComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

// A step that adds up exactly, so run ends fall on frame boundaries.
constexpr float STEP = 0.125f;

// registry is declared before world because world keeps its address from construction on.
class ParticleEmitterTest : public ::testing::Test {
 protected:
  ParticleEmitterTest() { RegisterGraphicsComponents(registry); }

  // An emitter that does not start by itself and emits nothing until told.
  ParticleEmitter& Quiet(const std::string& name = "Sparks") {
    GameObject& go = world.CreateObject(name);
    ParticleEmitter& e = go.AddComponent<ParticleEmitter>();
    // Play-on-awake is on by default, so an emitter added to an active object may already be
    // running. Clearing the flag alone would not end that run.
    e.Stop();
    e.SetPlayOnAwake(false);
    e.SetRate(0);
    // A fixed seed makes the random directions the same in each run, so checks on their spread
    // cannot pass one time and fail the next.
    e.SetSeed(7);
    return e;
  }
  // Ticks the whole world, so components and the removal of destroyed objects advance as they do
  // in a running scene.
  void Step(int frames, float seconds = STEP) {
    for (int i = 0; i < frames; ++i) world.Tick(seconds);
  }

  ComponentRegistry registry;
  World world{&registry};
};

TEST_F(ParticleEmitterTest, ParticlesLiveForTheirLifetimeAndThenDie) {
  ParticleEmitter& e = Quiet();
  e.SetLifetime(0.5f);
  e.Emit(5);
  EXPECT_EQ(e.ParticleCount(), 5);
  Step(3);
  EXPECT_EQ(e.ParticleCount(), 5) << "0.375 s old, of 0.5";
  e.Emit(2);
  // The fourth step brings the first five to 4 * 0.125 = 0.5 s. Reaching the lifetime is enough to
  // die; it need not be exceeded.
  Step(1);
  EXPECT_EQ(e.ParticleCount(), 2) << "the first five reached their lifetime; the later two are 0.125 s old";
  // The later two are now 0.125 + 0.375 = 0.5 s old and go as well. With no particles left and no
  // run in progress, the emitter no longer counts as alive.
  Step(3);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsAlive());
}

TEST_F(ParticleEmitterTest, ColourAndSizeGoFromStartToEndOverTheLife) {
  ParticleEmitter& e = Quiet();
  e.SetLifetime(1);
  e.SetStartColor({1, 0, 0, 1});
  e.SetEndColor({0, 0.5f, 1, 0});
  e.SetStartSize(0.2f);
  e.SetEndSize(1.0f);
  e.Emit(1);
  // Age in steps -> fraction of the life.
  const struct {
    int steps;
    float t;
  } cases[] = {{0, 0}, {2, 0.25f}, {4, 0.5f}, {7, 0.875f}};
  int done = 0;
  for (const auto& c : cases) {
    // Advances only by the difference to the previous case: 0, 2, 2 and then 3 steps. With a
    // lifetime of 1 s the age equals the fraction, so 7 steps are 0.875.
    Step(c.steps - done);
    done = c.steps;
    ASSERT_EQ(e.ParticleCount(), 1);
    const ParticleEmitter::Particle& p = e.Particles()[0];
    const Color col = e.ColorOf(p);
    EXPECT_NEAR(col.r, 1 - c.t, 1e-5f) << c.t;
    EXPECT_NEAR(col.g, 0.5f * c.t, 1e-5f) << c.t;
    EXPECT_NEAR(col.b, c.t, 1e-5f) << c.t;
    EXPECT_NEAR(col.a, 1 - c.t, 1e-5f) << c.t;
    // The size runs from 0.2 to 1.0, so a quarter of the way through it is 0.2 + 0.8 * 0.25 = 0.4.
    EXPECT_NEAR(e.SizeOf(p), 0.2f + 0.8f * c.t, 1e-5f) << c.t;
  }
}

TEST_F(ParticleEmitterTest, ThePoolNeverHoldsMoreThanMaxParticles) {
  ParticleEmitter& e = Quiet();
  // Long enough that no particle dies during the test, so a change in the count can come only from
  // the limit.
  e.SetLifetime(100);
  e.SetMaxParticles(10);
  e.SetBurst(50);
  // At this rate a single step asks for 1000 * 0.125 = 125 more particles while the pool is
  // already full.
  e.SetRate(1000);
  e.Play();
  EXPECT_EQ(e.ParticleCount(), 10);
  for (int i = 0; i < 10; ++i) {
    Step(1);
    EXPECT_EQ(e.ParticleCount(), 10);
  }
  e.SetMaxParticles(4);
  EXPECT_EQ(e.ParticleCount(), 4) << "a smaller pool drops what no longer fits";
  // A negative limit becomes 0, after which Emit has no room and adds nothing.
  e.SetMaxParticles(-3);
  EXPECT_EQ(e.MaxParticles(), 0);
  e.Emit(5);
  EXPECT_EQ(e.ParticleCount(), 0);
}

// Burst 3, 8 a second, runs of 1 s; particles outlive the test.
struct EmissionCase {
  bool loop;
  int steps;  // of 0.125 s
  // Expected after the last step. For 12 looping steps, or 1.5 s, the first run gives 3 + 8 and
  // half of the second 3 + 4, together 18.
  int count;
  bool playing;
};

// Takes its parameter through the separate interface class, because the base fixture is also used
// by the tests without parameters.
class ParticleEmissionTest : public ParticleEmitterTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmissionTest, BurstThenRateOverTheRun) {
  const EmissionCase& c = GetParam();
  ParticleEmitter& e = Quiet();
  e.SetLifetime(100);
  // Well above the largest expected count of 36, so the pool limit does not cut the result short.
  e.SetMaxParticles(1000);
  e.SetBurst(3);
  e.SetRate(8);
  e.SetDuration(1);
  e.SetLoop(c.loop);
  e.Play();
  Step(c.steps);
  EXPECT_EQ(e.ParticleCount(), c.count);
  EXPECT_EQ(e.IsPlaying(), c.playing);
}

// The rows with 8 steps end exactly on the 1 s boundary. The one-shot emitter has stopped there
// with 3 + 8 = 11, while the looping one has already begun its next run, whose burst makes 11 + 3
// = 14.
INSTANTIATE_TEST_SUITE_P(Runs, ParticleEmissionTest,
                         ::testing::Values(EmissionCase{false, 0, 3, true},    // the burst at once
                                           EmissionCase{false, 4, 7, true},    // half the run: 4 more
                                           EmissionCase{false, 8, 11, false},  // the whole run, then it stops
                                           EmissionCase{false, 20, 11, false},
                                           EmissionCase{true, 8, 14, true},     // the second run starts with a burst
                                           EmissionCase{true, 12, 18, true},    // and emits at the rate again
                                           EmissionCase{true, 24, 36, true}));  // three runs of 11, the fourth's burst

TEST_F(ParticleEmitterTest, StopEndsTheEmissionButNotTheParticles) {
  ParticleEmitter& e = Quiet();
  e.SetLifetime(1);
  e.SetRate(8);
  e.Play();
  // 8 a second over 0.25 s is 2 particles.
  Step(2);
  EXPECT_EQ(e.ParticleCount(), 2);
  e.Stop();
  Step(2);
  EXPECT_EQ(e.ParticleCount(), 2);
  // Eight steps are a full lifetime of 1 s, so both particles are gone whenever in the first two
  // steps they were born.
  Step(8);
  EXPECT_EQ(e.ParticleCount(), 0);
}

TEST_F(ParticleEmitterTest, AOneShotEmitterThatDestroysWhenDoneRemovesItsObjectAfterItsLastParticle) {
  ParticleEmitter& e = Quiet("Hit");
  e.SetLifetime(0.5f);
  e.SetBurst(4);
  e.SetDuration(0.25f);
  e.SetLoop(false);
  e.SetDestroyWhenDone(true);
  // Kept because the emitter and its object will be gone at the end; Resolve then returns null for
  // the id, whereas e must no longer be touched.
  const ObjectId id = e.Object().Id();
  e.Play();
  // The run of 0.25 s is over, but the burst is only halfway through its life of 0.5 s, and that
  // holds back the destruction.
  Step(2);
  EXPECT_FALSE(e.IsPlaying());
  ASSERT_TRUE(world.Resolve(id)) << "its particles still live";
  Step(1);
  ASSERT_TRUE(world.Resolve(id));
  Step(1);
  EXPECT_EQ(world.Resolve(id), nullptr) << "the last particle died at 0.5 s";
}

TEST_F(ParticleEmitterTest, ALoopingOrUnplayedEmitterIsNotDestroyed) {
  ParticleEmitter& looping = Quiet("Fire");
  looping.SetDestroyWhenDone(true);
  looping.SetLoop(true);
  looping.SetLifetime(0.2f);
  looping.SetDuration(0.25f);
  // This emitter has emitted and its particle will die, so the loop flag is what keeps its object
  // from being removed.
  looping.Emit(1);
  looping.Stop();
  ParticleEmitter& idle = Quiet("Idle");
  idle.SetDestroyWhenDone(true);
  idle.SetLoop(false);
  const ObjectId a = looping.Object().Id(), b = idle.Object().Id();
  // 1.25 s, well past both the 0.2 s lifetime and the 0.25 s run.
  Step(10);
  EXPECT_TRUE(world.Resolve(a));
  EXPECT_TRUE(world.Resolve(b)) << "nothing was emitted yet, so nothing ended";
}

TEST_F(ParticleEmitterTest, AnEmitterOnAnInactiveObjectDoesNothing) {
  ParticleEmitter& e = Quiet();
  e.SetLifetime(10);
  e.SetRate(8);
  e.Play();
  Step(2);
  ASSERT_EQ(e.ParticleCount(), 2);
  e.Object().SetActive(false);
  EXPECT_EQ(e.ParticleCount(), 0) << "cleared when put to sleep";
  EXPECT_FALSE(e.IsPlaying());
  // Neither call has an effect while the object is inactive, and neither is remembered for later.
  e.Play();
  e.Emit(5);
  Step(4);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_TRUE(ParticleEmitter::AllEnabled(world).empty()) << "the renderer does not see it";

  e.SetEnabled(true);
  e.Object().SetActive(true);
  EXPECT_EQ(ParticleEmitter::AllEnabled(world).size(), 1u);
  e.SetEnabled(false);
  e.Emit(5);
  EXPECT_EQ(e.ParticleCount(), 0) << "a disabled component ignores Emit too";
}

TEST_F(ParticleEmitterTest, PlayOnAwakeStartsWhenTheObjectIsEnabled) {
  GameObject& go = world.CreateObject("Smoke");
  // Inactive before the component is added, so the burst can be set before the emitter wakes. On
  // an active object it could start with the default settings.
  go.SetActive(false);
  ParticleEmitter& e = go.AddComponent<ParticleEmitter>();
  e.SetBurst(6);
  EXPECT_FALSE(e.IsPlaying());
  go.SetActive(true);
  EXPECT_TRUE(e.IsPlaying());
  EXPECT_EQ(e.ParticleCount(), 6);
}

TEST_F(ParticleEmitterTest, ParticlesLeaveAlongTheForwardAxisWithinTheSpread) {
  ParticleEmitter& e = Quiet();
  e.GetTransform().SetPosition({1, 2, 3});
  e.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +X
  e.SetStartSpeed(2);
  e.SetLifetime(10);
  e.SetMaxParticles(500);
  e.SetSpread(0);
  e.Emit(3);
  // Half a second at speed 2 moves the particles 1 unit along +X, from x = 1 to x = 2. With no
  // spread, y and z stay those of the emitter.
  Step(4);
  for (const auto& p : e.Particles()) {
    EXPECT_NEAR(p.position.x, 2, 1e-4f);
    EXPECT_NEAR(p.position.y, 2, 1e-4f);
    EXPECT_NEAR(p.position.z, 3, 1e-4f);
  }
  e.SetSpread(30);
  e.Emit(400);
  float widest = 0;
  // Starts at 3 because the first three particles were emitted with no spread; new ones are added
  // behind them.
  for (int i = 3; i < e.ParticleCount(); ++i) {
    const Vector3 v = e.Particles()[static_cast<size_t>(i)].velocity;
    EXPECT_NEAR(glm::length(v), 2, 1e-4f);
    // Forward is +X and the speed is 2, so v.x / 2 is the cosine of the angle to the axis. The
    // clamp matters because rounding can push it slightly past 1, where acos gives NaN and the
    // comparison would be meaningless.
    widest = std::max(widest, glm::degrees(std::acos(std::clamp(v.x / 2, -1.f, 1.f))));
  }
  EXPECT_LE(widest, 30.01f);
  EXPECT_GT(widest, 25.f) << "the cone is used to its edge";
}

TEST_F(ParticleEmitterTest, GravityPullsParticlesDown) {
  ParticleEmitter& e = Quiet();
  e.SetStartSpeed(0);
  e.SetLifetime(10);
  // A multiple of 9.81, not an acceleration in itself: 2 gives 19.62 downwards.
  e.SetGravity(2);
  e.Emit(1);
  Step(8);
  const auto& p = e.Particles()[0];
  EXPECT_NEAR(p.velocity.y, -2 * 9.81f, 1e-3f);
  // The exact fall over 1 s is 19.62 / 2 = 9.81. Stepping at 0.125 s is off by an eighth, to 0.875
  // or 1.125 times that, depending on whether position or velocity is updated first; the bounds
  // admit both.
  EXPECT_LT(p.position.y, -0.8f * 9.81f);
  EXPECT_GT(p.position.y, -1.2f * 9.81f) << "about g t^2 for twice the pull over one second";
}

TEST_F(ParticleEmitterTest, WorldParticlesStayBehindAMovingEmitterAndLocalOnesMoveWithIt) {
  // The trailing underscore keeps the name apart from the fixture's world.
  ParticleEmitter& world_ = Quiet("World");
  ParticleEmitter& local = Quiet("Local");
  local.SetSpace(ParticleEmitter::SimulationSpace::Local);
  for (ParticleEmitter* e : {&world_, &local}) {
    e->SetStartSpeed(0);
    e->SetLifetime(10);
    e->Emit(1);
    // Moved only after the particle was emitted at the origin, so the two spaces give different
    // results.
    e->GetTransform().SetPosition({5, 0, 0});
  }
  Step(1);
  EXPECT_NEAR(glm::distance(world_.WorldPositionOf(world_.Particles()[0]), Vector3(0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(local.WorldPositionOf(local.Particles()[0]), Vector3(5, 0, 0)), 0, 1e-5f);
  local.SetSpace(ParticleEmitter::SimulationSpace::World);
  // The emitter moves on to 9, but the particle, converted to world space while at 5, must stay
  // there.
  local.GetTransform().SetPosition({9, 0, 0});
  EXPECT_NEAR(glm::distance(local.WorldPositionOf(local.Particles()[0]), Vector3(5, 0, 0)), 0, 1e-5f)
      << "a change of space keeps the particles where they are";
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
  ParticleEmitter& a = Quiet("A");
  ParticleEmitter& b = Quiet("B");
  for (ParticleEmitter* e : {&a, &b}) {
    e->SetSpread(90);
    e->SetRadius(0.5f);
    // Set right before Emit so that both emitters start the same random sequence. Equal inputs
    // then go through equal arithmetic, which is why the comparison below is exact and has no
    // tolerance.
    e->SetSeed(1234);
    e->Emit(20);
  }
  ASSERT_EQ(a.ParticleCount(), 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(a.Particles()[static_cast<size_t>(i)].velocity, b.Particles()[static_cast<size_t>(i)].velocity);
    EXPECT_EQ(a.Particles()[static_cast<size_t>(i)].position, b.Particles()[static_cast<size_t>(i)].position);
  }
  b.SetSeed(99);
  b.Emit(1);
  a.Emit(1);
  // Index 20 is the particle just added to each. b was given a new seed, while a continued its old
  // sequence.
  EXPECT_NE(a.Particles()[20].velocity, b.Particles()[20].velocity);
}

TEST_F(ParticleEmitterTest, SceneDataSetsEveryField) {
  auto roots = world.Scenes().BuildFromText(R"({"objects": [{"name": "Impact", "components": [
      {"type": "ParticleEmitter", "fields": {
         "m_Lifetime": 0.4, "m_StartSpeed": 3, "m_Spread": 200, "m_Gravity": 0.5, "m_Radius": 0.1,
         "m_StartColor": [1, 0.8, 0.2, 1], "m_EndColor": [0.3, 0.3, 0.3, 0], "m_StartSize": 0.05,
         "m_EndSize": 0.2, "m_Burst": 12, "m_Rate": 0, "m_Duration": 0.1, "m_Loop": false,
         "m_PlayOnAwake": true, "m_MaxParticles": 32, "m_DestroyWhenDone": true,
         "m_SimulationSpace": "Local", "m_BlendMode": "Alpha", "m_Seed": 5}}]}]})",
                                            "test scene");
  ASSERT_EQ(roots.size(), 1u);
  auto* e = roots[0]->GetComponent<ParticleEmitter>();
  ASSERT_TRUE(e);
  EXPECT_FLOAT_EQ(e->Lifetime(), 0.4f);
  EXPECT_FLOAT_EQ(e->StartSpeed(), 3);
  EXPECT_FLOAT_EQ(e->Spread(), 180) << "kept within a whole sphere";
  EXPECT_FLOAT_EQ(e->Gravity(), 0.5f);
  EXPECT_EQ(e->StartColor(), (Color{1, 0.8f, 0.2f, 1}));
  EXPECT_EQ(e->EndColor(), (Color{0.3f, 0.3f, 0.3f, 0}));
  EXPECT_FLOAT_EQ(e->EndSize(), 0.2f);
  EXPECT_EQ(e->Burst(), 12);
  EXPECT_FALSE(e->Loop());
  EXPECT_EQ(e->MaxParticles(), 32);
  EXPECT_TRUE(e->DestroyWhenDone());
  EXPECT_EQ(e->Space(), ParticleEmitter::SimulationSpace::Local);
  EXPECT_EQ(e->Blend(), ParticleEmitter::BlendMode::Alpha);
  // No tick has run here, so the burst came while the scene was built, after the fields had been
  // read.
  EXPECT_EQ(e->ParticleCount(), 12) << "played on awake with its burst";
}

TEST_F(ParticleEmitterTest, ValuesThatMakeNoSenseAreKeptOut) {
  ParticleEmitter& e = Quiet();
  e.SetRate(5);
  // NaN is ignored and the old value kept, whereas the negative values below are raised to 0.
  e.SetRate(std::nanf(""));
  e.SetStartSize(-2);
  e.SetBurst(-5);
  e.SetLifetime(-1);
  EXPECT_FLOAT_EQ(e.Rate(), 5) << "not a number: ignored";
  EXPECT_FLOAT_EQ(e.StartSize(), 0);
  EXPECT_EQ(e.Burst(), 0);
  EXPECT_FLOAT_EQ(e.Lifetime(), 0);
  e.Emit(3);
  e.Simulate(0.01f);
  EXPECT_EQ(e.ParticleCount(), 0) << "a life of 0 ends at the first step";

  e.SetLifetime(1);
  e.Emit(3);
  e.Simulate(std::nanf(""));
  e.Simulate(-1);
  // An infinite step would age the particles past their lifetime at once; like NaN and a negative
  // step, it is ignored.
  e.Simulate(std::numeric_limits<float>::infinity());
  ASSERT_EQ(e.ParticleCount(), 3) << "no time passed";
  EXPECT_FLOAT_EQ(e.Particles()[0].age, 0);
}

}  // namespace
}  // namespace drovanel
