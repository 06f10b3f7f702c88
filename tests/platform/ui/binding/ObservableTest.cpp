#include "platform/ui/binding/Observable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/binding/ViewContext.h"

namespace drovanel {
namespace {

// Sets `values` one after another on a fresh property holding `initial`; answers how many of the
// sets were told to a listener.
template <class T>
int Notified(T initial, const std::vector<T>& values) {
  Observable<T> property(initial);
  int told = 0;
  property.Subscribe([&] { ++told; });
  for (const T& value : values) property.Set(value);
  return told;
}

TEST(ObservableTest, TellsOnlyOfChanges) {
  EXPECT_EQ(Notified<bool>(false, {false, true, true, false}), 2);
  EXPECT_EQ(Notified<double>(0, {0, 1.5, 1.5, -2}), 2);
  EXPECT_EQ(Notified<std::string>("", {"", "x10", "x10", "x5", ""}), 3);
  EXPECT_EQ(Notified<Sprite>({}, {Sprite{}, Sprite{"icons/Stone"}, Sprite{"icons/Stone"}}), 1);
}

TEST(ObservableTest, ListenersAreToldInOrderAndAfterTheValueIsStored) {
  Observable<std::string> property;
  std::vector<std::string> seen;
  property.Subscribe([&] { seen.push_back("a:" + property.Get()); });
  const IObservable::ListenerId b = property.Subscribe([&] { seen.push_back("b:" + property.Get()); });
  EXPECT_TRUE(property.Set("one"));
  property.Unsubscribe(b);
  EXPECT_FALSE(property.Set("one"));
  property.Set("two");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:one", "b:one", "a:two"}));
}

TEST(ObservableTest, AListenerRemovedByAnEarlierOneIsNotTold) {
  Observable<bool> property;
  int second = 0;
  IObservable::ListenerId secondId = 0;
  property.Subscribe([&] { property.Unsubscribe(secondId); });
  secondId = property.Subscribe([&] { ++second; });
  property.Set(true);
  EXPECT_EQ(second, 0);
}

// Listeners that change the list while they are told: one that removes itself (its own call must
// outlive that), one added on the way (told from the next change on), and a change made from
// within a listener, which tells everyone of that moment (the one just added too) before the first
// telling goes on.
TEST(ObservableTest, ListenersMayChangeTheListAndTheValueWhileTheyAreTold) {
  Observable<double> property;
  std::vector<std::string> seen;
  IObservable::ListenerId once = 0;
  once = property.Subscribe([&] {
    seen.push_back("once:" + std::to_string(static_cast<int>(property.Get())));
    property.Unsubscribe(once);
    property.Subscribe([&] { seen.push_back("late:" + std::to_string(static_cast<int>(property.Get()))); });
  });
  property.Subscribe([&] {
    seen.push_back("echo:" + std::to_string(static_cast<int>(property.Get())));
    if (property.Get() == 1) property.Set(2);
  });
  property.Set(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"once:1", "echo:1", "echo:2", "late:2"}));
  EXPECT_EQ(property.ListenerCount(), 2u);
  seen.clear();
  property.Set(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"echo:3", "late:3"}));
}

class Child : public ViewContext {
 public:
  Child() { Expose("Name", name); }
  Observable<std::string> name;
};

TEST(ObservableCollectionTest, TellsOfEachAddAndOfAClearThatRemovedSomething) {
  ObservableCollection<Child> list;
  int told = 0;
  list.Subscribe([&] { ++told; });
  list.Clear();
  EXPECT_EQ(told, 0);
  list.Add(std::make_unique<Child>());
  list.Add(std::make_unique<Child>());
  list.Add(nullptr);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_NE(list.ContextAt(1), nullptr);
  EXPECT_EQ(list.ContextAt(2), nullptr);
  list.Clear();
  EXPECT_EQ(told, 3);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(ViewContextTest, CommandsRunByNameAndUnknownNamesRunNothing) {
  class Screen : public ViewContext {
   public:
    Screen() {
      Command("ClaimCmd", [this] { calls.push_back("claim"); });
      Command("CloseWindow", [this] { calls.push_back("close"); });
      Expose("IsOpened", opened);
    }
    std::vector<std::string> calls;
    Observable<bool> opened;
  } screen;
  EXPECT_TRUE(screen.Invoke("CloseWindow"));
  EXPECT_TRUE(screen.Invoke("ClaimCmd"));
  EXPECT_FALSE(screen.Invoke("claimcmd"));
  EXPECT_FALSE(screen.Invoke("IsOpened"));
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"close", "claim"}));
  EXPECT_EQ(screen.FindProperty("IsOpened"), &screen.opened);
  EXPECT_EQ(screen.FindProperty("ClaimCmd"), nullptr);
}

}  // namespace
}  // namespace drovanel
