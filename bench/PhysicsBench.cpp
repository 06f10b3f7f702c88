// Scene queries on a test island of 3,000 static boxes: our Raycast, SphereCast and overlap
// wrappers beside the same raw Bullet calls on the same collision world, with the same seeded
// queries. Goal: ours at most 1.1x the raw call. Compare the medians
// (--benchmark_repetitions=7 --benchmark_report_aggregates_only=true).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <pcg_random.hpp>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace {

using namespace drovanel;

constexpr int BOXES = 3000;
constexpr int QUERIES = 1024;
constexpr float RAY_LENGTH = 200;
constexpr float SPHERE_RADIUS = 0.5f;
constexpr float OVERLAP_RADIUS = 6;

// A uniform float in [lo, hi) from the top 24 bits of one draw (our own mapping, the same on
// every standard library).
float Uniform(pcg32& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.f / 16777216.f);
}

struct Island {
  World world;
  btCollisionWorld* bullet = nullptr;
  std::vector<Vector3> origins;
  std::vector<Vector3> directions;
  std::vector<Vector3> centres;

  Island() {
    pcg32 rng(20261223u, 7u);
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider>().SetSize({1000, 2, 1000});
    for (int i = 1; i < BOXES; ++i) {
      GameObject& go = world.CreateObject("Box");
      go.GetTransform().SetPosition({Uniform(rng, -480, 480), Uniform(rng, 0, 6), Uniform(rng, -480, 480)});
      go.GetTransform().SetEulerAngles({0, Uniform(rng, 0, 360), 0});
      go.AddComponent<BoxCollider>().SetSize({Uniform(rng, 1, 8), Uniform(rng, 1, 8), Uniform(rng, 1, 8)});
    }
    for (int i = 0; i < QUERIES; ++i) {
      origins.push_back({Uniform(rng, -450, 450), Uniform(rng, 1.5f, 20), Uniform(rng, -450, 450)});
      Vector3 d(Uniform(rng, -1, 1), Uniform(rng, -0.6f, 0.1f), Uniform(rng, -1, 1));
      directions.push_back(glm::normalize(d));
      centres.push_back({Uniform(rng, -450, 450), Uniform(rng, 0, 6), Uniform(rng, -450, 450)});
    }
    bullet = detail::BulletWorld(PhysicsWorld::Of(world));
    bullet->updateAabbs();
  }
};

Island& TheIsland() {
  static Island island;
  return island;
}

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

void BM_Raycast_Ours(benchmark::State& st) {
  Island& island = TheIsland();
  size_t i = 0, hits = 0;
  for (auto _ : st) {
    auto hit = Physics::Raycast(island.origins[i], island.directions[i], RAY_LENGTH, Physics::DEFAULT_RAYCAST_LAYERS,
                                QueryTriggerInteraction::Ignore);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
    i = (i + 1) % QUERIES;
  }
  st.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_Raycast_Ours);

void BM_Raycast_RawBullet(benchmark::State& st) {
  Island& island = TheIsland();
  size_t i = 0, hits = 0;
  for (auto _ : st) {
    const btVector3 from = Bt(island.origins[i]);
    const btVector3 to = Bt(island.origins[i] + island.directions[i] * RAY_LENGTH);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    island.bullet->rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    i = (i + 1) % QUERIES;
  }
  st.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_Raycast_RawBullet);

void BM_SphereCast_Ours(benchmark::State& st) {
  Island& island = TheIsland();
  size_t i = 0;
  for (auto _ : st) {
    auto hit = Physics::SphereCast(island.origins[i], SPHERE_RADIUS, island.directions[i], RAY_LENGTH / 4,
                                   Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore);
    benchmark::DoNotOptimize(hit);
    i = (i + 1) % QUERIES;
  }
}
BENCHMARK(BM_SphereCast_Ours);

void BM_SphereCast_RawBullet(benchmark::State& st) {
  Island& island = TheIsland();
  size_t i = 0;
  for (auto _ : st) {
    btSphereShape sphere(SPHERE_RADIUS);
    const btVector3 from = Bt(island.origins[i]);
    const btVector3 to = Bt(island.origins[i] + island.directions[i] * (RAY_LENGTH / 4));
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    island.bullet->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    i = (i + 1) % QUERIES;
  }
}
BENCHMARK(BM_SphereCast_RawBullet);

void BM_OverlapSphereNonAlloc_Ours(benchmark::State& st) {
  Island& island = TheIsland();
  std::array<Collider*, 64> buffer{};
  size_t i = 0, found = 0;
  for (auto _ : st) {
    const int32_t n = Physics::OverlapSphereNonAlloc(island.centres[i], OVERLAP_RADIUS, buffer, Physics::ALL_LAYERS,
                                                     QueryTriggerInteraction::Ignore);
    found += static_cast<size_t>(n);
    benchmark::DoNotOptimize(buffer.data());
    i = (i + 1) % QUERIES;
  }
  st.counters["found"] = static_cast<double>(found) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_OverlapSphereNonAlloc_Ours);

void BM_OverlapSphere_Ours(benchmark::State& st) {
  Island& island = TheIsland();
  size_t i = 0;
  for (auto _ : st) {
    auto found =
        Physics::OverlapSphere(island.centres[i], OVERLAP_RADIUS, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore);
    benchmark::DoNotOptimize(found.data());
    i = (i + 1) % QUERIES;
  }
}
BENCHMARK(BM_OverlapSphere_Ours);

// The raw call as one would write it: every touching object once, into a fixed buffer.
struct RawCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::array<const btCollisionObject*, 64> found{};
  size_t count = 0;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0 || count == found.size()) return 0;
    const btCollisionObject* other =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    for (size_t k = 0; k < count; ++k)
      if (found[k] == other) return 0;
    found[count++] = other;
    return 0;
  }
};

void BM_OverlapSphere_RawBullet(benchmark::State& st) {
  Island& island = TheIsland();
  size_t i = 0, found = 0;
  for (auto _ : st) {
    btSphereShape sphere(OVERLAP_RADIUS);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(island.centres[i])));
    RawCollector cb;
    cb.probe = &probe;
    island.bullet->contactTest(&probe, cb);
    found += cb.count;
    benchmark::DoNotOptimize(cb.found.data());
    i = (i + 1) % QUERIES;
  }
  st.counters["found"] = static_cast<double>(found) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_OverlapSphere_RawBullet);

}  // namespace

// One physics step of the island with 50 balls on it: ours (picking up moved transforms,
// stepping, writing poses back, trigger and contact calls) beside Bullet's own stepSimulation on
// the same world, the same bodies and the same state. Goals: with every ball asleep, ours at most
// 1.2x Bullet's step; with the 50 balls moving, at most 1.3x.
namespace {

constexpr int BALLS = 50;
constexpr float STEP = 0.02f;
// Steps between two drops of the balls: short enough that none of them comes to rest.
constexpr int64_t DROP_CYCLE = 100;

// The island's balls, made once and shared by every step benchmark, so both sides step the same
// bodies in one world. Each benchmark puts them in its starting state first.
struct Balls {
  Island& island = TheIsland();
  detail::PhysicsScene& scene = PhysicsWorld::Of(island.world).Scene();
  std::vector<Rigidbody*> bodies;
  std::vector<Vector3> starts;
  std::vector<Vector3> pushes;

  Balls() {
    pcg32 rng(99u, 3u);
    for (int i = 0; i < BALLS; ++i) {
      GameObject& go = island.world.CreateObject("Ball");
      go.AddComponent<SphereCollider>().SetRadius(0.5f);
      bodies.push_back(&go.AddComponent<Rigidbody>());
      starts.push_back({Uniform(rng, -50, 50), Uniform(rng, 1, 4), Uniform(rng, -50, 50)});
      pushes.push_back({Uniform(rng, -3, 3), 0, Uniform(rng, -3, 3)});
    }
  }

  // Every ball back at its start, awake, with its push: they fall, bounce and roll. Each body
  // leaves the physics world and comes back, so no contact or solver state of the last drop is
  // left (Bullet's own step never writes poses back, so moving the transforms alone would not
  // reset its side).
  void Drop() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Rigidbody& b = *bodies[i];
      b.SetEnabled(false);
      b.GetTransform().SetPosition(starts[i]);
      b.GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
      b.SetEnabled(true);
      b.SetVelocity(pushes[i]);
      b.SetAngularVelocity(Vector3(0));
    }
    scene.SyncTransforms();
  }

  // Every ball dropped and left to come to rest; any still rolling after a while is put to sleep.
  void Settle() {
    Drop();
    for (int i = 0; i < 2000 && Awake() > 0; ++i) {
      scene.SyncTransforms();
      scene.Step(STEP);
    }
    for (Rigidbody* b : bodies) b->Sleep();
  }

  int Awake() const {
    int awake = 0;
    for (const Rigidbody* b : bodies) awake += b->IsSleeping() ? 0 : 1;
    return awake;
  }
};

Balls& TheBalls() {
  static Balls balls;
  return balls;
}

// Runs `step` once an iteration from the same dropped state, dropping the balls again (untimed)
// every DROP_CYCLE steps; reports how many balls were still awake at the end of a cycle.
template <class F>
void MovingSteps(benchmark::State& st, F&& step) {
  Balls& balls = TheBalls();
  balls.Drop();
  int64_t inCycle = 0;
  int minAwake = BALLS;
  for (auto _ : st) {
    step(balls);
    if (++inCycle == DROP_CYCLE) {
      st.PauseTiming();
      minAwake = std::min(minAwake, balls.Awake());
      balls.Drop();
      inCycle = 0;
      st.ResumeTiming();
    }
  }
  st.counters["awake"] = minAwake;
}

// Runs `step` once an iteration on the island with every ball at rest and asleep.
template <class F>
void SleepingSteps(benchmark::State& st, F&& step) {
  Balls& balls = TheBalls();
  balls.Settle();
  for (auto _ : st) step(balls);
  st.counters["awake"] = balls.Awake();
}

void OurStep(Balls& balls) {
  balls.scene.SyncTransforms();
  balls.scene.Step(STEP);
}

void BulletStep(Balls& balls) { balls.scene.Bullet()->stepSimulation(STEP, 0); }

void BM_PhysicsStepMoving_Ours(benchmark::State& st) { MovingSteps(st, OurStep); }
BENCHMARK(BM_PhysicsStepMoving_Ours);

void BM_PhysicsStepMoving_RawBullet(benchmark::State& st) { MovingSteps(st, BulletStep); }
BENCHMARK(BM_PhysicsStepMoving_RawBullet);

void BM_PhysicsStepAsleep_Ours(benchmark::State& st) { SleepingSteps(st, OurStep); }
BENCHMARK(BM_PhysicsStepAsleep_Ours);

void BM_PhysicsStepAsleep_RawBullet(benchmark::State& st) { SleepingSteps(st, BulletStep); }
BENCHMARK(BM_PhysicsStepAsleep_RawBullet);

}  // namespace
