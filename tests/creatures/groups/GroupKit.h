#pragma once
// A small world for the creature groups' tests: a hand-driven day-night clock, a player to
// measure distances from, and groups of the test pack's creature.
#include <string>
#include <vector>

#include "core/ITimeOfDay.h"
#include "creatures/groups/AIGroup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "storage/RpgData.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// The world's time of day, set by the test.
class FakeTimeOfDay : public ITimeOfDay {
 public:
  Value<TimeOfDay>& State() override { return state; }
  Value<TimeOfDay> state{TimeOfDay::Day};
};

class GroupWorld {
 public:
  GroupWorld() {
    world->Services().Provide<ITimeOfDay>(&clock);
    RpgData::PlayerLevel().Set(RpgData::STARTING_LEVEL);
  }
  ~GroupWorld() { world->Services().Withdraw<ITimeOfDay>(); }

  // A group of `T` at `position`, its settings filled in by `setUp` before it wakes.
  template <class T = AIGroup, class F>
  T& Group(const Vector3& position, F&& setUp, const std::string& name = "Group") {
    GameObject& go = world.Create(name);
    go.SetActive(false);
    go.GetTransform().SetPosition(position);
    T& group = go.template AddComponent<T>();
    group.m_Templates = {"TestCreature"};
    setUp(group);
    go.SetActive(true);
    return group;
  }

  TestWorld world;
  FakeTimeOfDay clock;
};

}  // namespace drovanel::testing
