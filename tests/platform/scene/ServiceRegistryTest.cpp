/*
 * Checks how a world keeps services, each found by the type it was registered under. The registry
 * can build and own a service (Emplace), answer with a pointer the caller keeps (Provide,
 * Withdraw), or answer with an interface of a component for as long as that component lives
 * (ProvideComponent). Find gives null when nothing is registered under the type asked for.
 */
#include "platform/scene/ServiceRegistry.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace drovanel {
namespace {

struct Counter {
  int value = 0;
};
class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual int Greet() = 0;
};
class Greeter : public Component, public IGreeter {
 public:
  int Greet() override { return 7; }
};

TEST(ServiceRegistryTest, OwnedServicesAreFoundByTypeAndReplacedByTheNextOne) {
  World world;
  ServiceRegistry& services = world.Services();
  EXPECT_EQ(services.Find<Counter>(), nullptr);
  services.Emplace<Counter>().value = 3;
  ASSERT_NE(services.Find<Counter>(), nullptr);
  EXPECT_EQ(services.Find<Counter>()->value, 3);
  services.Emplace<Counter>().value = 5;
  EXPECT_EQ(services.Find<Counter>()->value, 5);
  // Another type is a different key.
  EXPECT_EQ(services.Find<IGreeter>(), nullptr);
}

TEST(ServiceRegistryTest, AComponentServesThroughItsInterfaceUntilTheEngineDestroysIt) {
  World world;
  GameObject& go = world.CreateObject("Greeter");
  Greeter& greeter = go.AddComponent<Greeter>();
  // The greeter is passed twice: as the interface to answer with and as the component whose end
  // also ends the service. The Tick after Destroy is needed before Find gives null.
  world.Services().ProvideComponent<IGreeter>(&greeter, greeter);
  ASSERT_NE(world.Services().Find<IGreeter>(), nullptr);
  EXPECT_EQ(world.Services().Find<IGreeter>()->Greet(), 7);
  go.Destroy();
  world.Tick(1.f / 60.f);
  EXPECT_EQ(world.Services().Find<IGreeter>(), nullptr);
}

TEST(ServiceRegistryTest, WithdrawForgetsOnlyTheServiceNamed) {
  ServiceRegistry services;
  Counter a, b;
  services.Provide<Counter>(&a);
  services.Withdraw<Counter>(&b);  // not the one answered: stays
  EXPECT_EQ(services.Find<Counter>(), &a);
  services.Withdraw<Counter>(&a);
  EXPECT_EQ(services.Find<Counter>(), nullptr);
}

TEST(ServiceRegistryTest, EachWorldHasItsOwnServices) {
  World first;
  first.Services().Emplace<Counter>().value = 1;
  {
    World second;
    EXPECT_EQ(second.Services().Find<Counter>(), nullptr);
    second.Services().Emplace<Counter>().value = 2;
    EXPECT_EQ(first.Services().Find<Counter>()->value, 1);
  }
  // The second world is gone by now, and its end must not touch this one's counter.
  EXPECT_EQ(first.Services().Find<Counter>()->value, 1);
}

}  // namespace
}  // namespace drovanel
