/*
 * Sends a message, with or without an argument, to its listeners in the order they were added. An
 * exception from a listener ends the sending and reaches the sender.
 */
#include "core/hub/Message.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace drovanel {
namespace {

struct Listener {
  std::vector<float> heard;
  void On_Land(float speed) { heard.push_back(speed); }
};

TEST(Message, SendWithoutListenersDoesNothing) {
  Message<> death;
  Message<float> land;
  // Sending to nobody is allowed and has no effect.
  death.Send();
  land.Send(3.f);
  EXPECT_EQ(land.ListenerCount(), 0u);
}

TEST(Message, ListenerAddedTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
  Message<float> land;
  Listener l;
  land.AddListener(&l, &Listener::On_Land);
  land.AddListener(&l, &Listener::On_Land);
  land.Send(4.f);
  EXPECT_EQ(l.heard, (std::vector<float>{4.f, 4.f}));
  // Removing by owner and member takes one of the two additions, so the next send is heard once.
  EXPECT_TRUE(land.RemoveListener(&l, &Listener::On_Land));
  l.heard.clear();
  land.Send(5.f);
  EXPECT_EQ(l.heard, (std::vector<float>{5.f}));
}

TEST(Message, MessageWithoutArgumentReachesListenersInOrder) {
  Message<> death;
  std::vector<int> order;
  death.AddListener([&] { order.push_back(1); });
  const ListenerId second = death.AddListener([&] { order.push_back(2); });
  death.AddListener([&] { order.push_back(3); });
  death.Send();
  death.RemoveListener(second);
  death.Send();
  // The first send gives 1, 2, 3. With the second listener removed the next gives 1, 3, the rest
  // keeping their order.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST(Message, ListenerExceptionReachesTheSender) {
  Message<bool> respawn;
  int later = 0;
  respawn.AddListener([](const bool&) { throw std::logic_error("listener failed"); });
  respawn.AddListener([&](const bool&) { ++later; });
  EXPECT_THROW(respawn.Send(true), std::logic_error);
  // The failing listener comes first, so the one behind it is not reached.
  EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace drovanel
