#include "platform/scene/ComponentTypeId.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace drovanel {
namespace {

// A small class tree with declared and undeclared classes mixed, as game code has it:
//   Part (declared) <- Wheel (declared) <- Spoke (declares nothing) <- Rim (declared)
//   Part <- Pedal (declared, also an ITurns)      Part <- Horn (declared, never added)
//   Bell (declares nothing, straight from Component)
class ITurns {
 public:
  virtual ~ITurns() = default;
};
class Part : public Component {
  DROVANEL_COMPONENT_CLASS(Part, Component)
};
class Wheel : public Part {
  DROVANEL_COMPONENT_CLASS(Wheel, Part)
};
class Spoke : public Wheel {};
class Rim : public Spoke {
  DROVANEL_COMPONENT_CLASS(Rim, Spoke)
};
class Pedal : public Part, public ITurns {
  DROVANEL_COMPONENT_CLASS(Pedal, Part)
};
class Horn : public Part {
  DROVANEL_COMPONENT_CLASS(Horn, Part)
};
class Bell : public Component {};

// What every kind of lookup answers for one type.
struct Answers {
  std::string components;      // holder.GetComponents
  std::string inParent;        // child.GetComponentInParent: the child first, then the holder
  std::string inChildren;      // holder.GetComponentInChildren: the holder first
  std::string allOfType;       // world.FindObjectsOfType, objects in creation order
  std::string firstOfType;     // world.FindObjectOfType
  std::string inChildrenList;  // holder.GetComponentsInChildren
};

// "Holder" carries a Bell, a Pedal and a Rim (in that order); "Child" below it carries a Spoke.
class ComponentTypeIdTest : public ::testing::Test {
 public:
  ComponentTypeIdTest() {
    Name(holder.AddComponent<Bell>(), "bell");
    Name(holder.AddComponent<Pedal>(), "pedal");
    Name(holder.AddComponent<Rim>(), "rim");
    Name(child.AddComponent<Spoke>(), "spoke");
  }
  void Name(Component& c, const std::string& name) { names[&c] = name; }
  // Interface pointers are named through the component they belong to.
  template <class T>
  std::string NameOf(T* t) const {
    if (!t) return "-";
    auto it = names.find(dynamic_cast<Component*>(t));
    return it == names.end() ? "?" : it->second;
  }
  template <class T>
  std::string NamesOf(const std::vector<T*>& list) const {
    std::string out;
    for (T* t : list) out += (out.empty() ? "" : " ") + NameOf(t);
    return out;
  }
  template <class T>
  Answers Ask() const {
    return {NamesOf(holder.GetComponents<T>()),         NameOf(child.GetComponentInParent<T>()),
            NameOf(holder.GetComponentInChildren<T>()), NamesOf(world.FindObjectsOfType<T>()),
            NameOf(world.FindObjectOfType<T>()),        NamesOf(holder.GetComponentsInChildren<T>())};
  }

  World world;
  GameObject& holder = world.CreateObject("Holder");
  GameObject& child = world.CreateObject("Child", &holder);
  std::map<Component*, std::string> names;
};

struct LookupCase {
  const char* type;
  Answers expected;
  Answers (ComponentTypeIdTest::*ask)() const;
};

// Declared types are matched by id, the others by dynamic_cast; both must give the same answers,
// a declared base finding components of undeclared classes below it and the other way round.
TEST_F(ComponentTypeIdTest, EveryLookupFindsDerivedComponentsWhetherTheirClassesDeclaredOrNot) {
  const LookupCase cases[] = {
      {"Component", {"bell pedal rim", "spoke", "bell", "bell pedal rim spoke", "bell", "bell pedal rim spoke"},
       &ComponentTypeIdTest::Ask<Component>},
      {"Part (declared base)", {"pedal rim", "spoke", "pedal", "pedal rim spoke", "pedal", "pedal rim spoke"},
       &ComponentTypeIdTest::Ask<Part>},
      {"Wheel (declared, above an undeclared class)", {"rim", "spoke", "rim", "rim spoke", "rim", "rim spoke"},
       &ComponentTypeIdTest::Ask<Wheel>},
      {"Spoke (declares nothing)", {"rim", "spoke", "rim", "rim spoke", "rim", "rim spoke"},
       &ComponentTypeIdTest::Ask<Spoke>},
      {"Rim (declared below an undeclared class)", {"rim", "rim", "rim", "rim", "rim", "rim"},
       &ComponentTypeIdTest::Ask<Rim>},
      {"Pedal", {"pedal", "pedal", "pedal", "pedal", "pedal", "pedal"}, &ComponentTypeIdTest::Ask<Pedal>},
      {"ITurns (an interface)", {"pedal", "pedal", "pedal", "pedal", "pedal", "pedal"},
       &ComponentTypeIdTest::Ask<ITurns>},
      {"Bell (declares nothing)", {"bell", "bell", "bell", "bell", "bell", "bell"}, &ComponentTypeIdTest::Ask<Bell>},
      {"Horn (nobody has one)", {"", "-", "-", "", "-", ""}, &ComponentTypeIdTest::Ask<Horn>},
  };
  for (const LookupCase& c : cases) {
    const Answers a = (this->*c.ask)();
    EXPECT_EQ(a.components, c.expected.components) << c.type << ": GetComponents";
    EXPECT_EQ(a.inParent, c.expected.inParent) << c.type << ": GetComponentInParent";
    EXPECT_EQ(a.inChildren, c.expected.inChildren) << c.type << ": GetComponentInChildren";
    EXPECT_EQ(a.allOfType, c.expected.allOfType) << c.type << ": FindObjectsOfType";
    EXPECT_EQ(a.firstOfType, c.expected.firstOfType) << c.type << ": FindObjectOfType";
    EXPECT_EQ(a.inChildrenList, c.expected.inChildrenList) << c.type << ": GetComponentsInChildren";
  }
}

TEST_F(ComponentTypeIdTest, ComponentsBeingDestroyedOrSwitchedOffAreSkippedAsBefore) {
  holder.GetComponent<Rim>()->Destroy();
  EXPECT_EQ(NameOf(holder.GetComponent<Wheel>()), "-") << "a component being destroyed is gone for lookups at once";
  EXPECT_EQ(NamesOf(holder.GetComponents<Part>()), "pedal");
  holder.GetComponent<Pedal>()->SetEnabled(false);
  EXPECT_EQ(NameOf(holder.GetComponent<Part>()), "pedal") << "GetComponent finds switched-off components";
  EXPECT_EQ(NamesOf(world.FindObjectsOfType<Part>()), "spoke") << "FindObjectsOfType skips them";
  EXPECT_EQ(NamesOf(world.FindObjectsOfType<Part>(true)), "pedal spoke");
  child.SetActive(false);
  EXPECT_EQ(NameOf(world.FindObjectOfType<Wheel>()), "-") << "and inactive objects";
  EXPECT_EQ(NameOf(world.FindObjectOfType<Wheel>(true)), "spoke");
}

TEST(ComponentTypeIdOfTest, IdsAreDistinctAndLineagesListTheDeclaredClassesAbove) {
  const ComponentLineage& rim = ComponentLineageOf<Rim>();
  EXPECT_EQ(rim.depth, 3) << "Component, Part, Wheel, Rim: the undeclared Spoke takes no place";
  EXPECT_EQ(rim.ids[0], ComponentTypeIdOf<Component>());
  EXPECT_EQ(rim.ids[1], ComponentTypeIdOf<Part>());
  EXPECT_EQ(rim.ids[2], ComponentTypeIdOf<Wheel>());
  EXPECT_EQ(rim.ids[3], ComponentTypeIdOf<Rim>());
  EXPECT_NE(ComponentTypeIdOf<Pedal>(), ComponentTypeIdOf<Horn>()) << "siblings at one depth differ";
  EXPECT_NE(ComponentTypeIdOf<Pedal>(), 0u);
  Spoke spoke;
  EXPECT_EQ(&spoke.DeclaredLineage(), &ComponentLineageOf<Wheel>())
      << "a class that declares nothing carries the lineage of the nearest declared class above it";
}

#ifndef NDEBUG
// A declaration naming a grandparent skips the parent: a lookup of the parent would miss. Debug
// builds compare every id answer with dynamic_cast and stop at the first that disagrees.
class Frame : public Part {
  DROVANEL_COMPONENT_CLASS(Frame, Part)
};
class Fork : public Frame {
  DROVANEL_COMPONENT_CLASS(Fork, Part)  // wrong: Fork derives from Frame
};

TEST(ComponentTypeIdDeathTest, AWrongDeclarationStopsADebugBuildAtTheFirstLookup) {
  World world;
  GameObject& go = world.CreateObject("Bike");
  go.AddComponent<Fork>();
  EXPECT_DEATH(go.GetComponent<Frame>(), "names the wrong base");
}
#endif

}  // namespace
}  // namespace drovanel
