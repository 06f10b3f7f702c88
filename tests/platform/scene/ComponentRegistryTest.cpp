/*
 * Checks that a registry keeps one type per name: a second registration is left out of Find and
 * listed in Duplicates, and the linked set brings in Canvas with no name taken twice.
 */
#include "platform/scene/ComponentRegistry.h"

#include <gtest/gtest.h>

#include "platform/scene/ComponentCatalog.h"

namespace drovanel {
namespace {

struct First : Component {
  int32_t a = 0;
};
struct Second : Component {
  int32_t b = 0;
};

TEST(ComponentRegistryTest, ANameRegisteredTwiceKeepsTheFirstTypeWholeAndIsReported) {
  ComponentRegistry registry;
  registry.Register<First>("Thing").Field("a", &First::a);
  registry.Register<Second>("Thing").Field("b", &Second::b);
  ASSERT_EQ(registry.Duplicates(), std::vector<std::string>{"Thing"});
  const ComponentType* type = registry.Find("Thing");
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(type->fields.count("a"));
  // The second type's field must not leak into this entry, since its member pointer belongs to
  // another class.
  EXPECT_FALSE(type->fields.count("b"));
  EXPECT_NE(dynamic_cast<First*>(type->factory().get()), nullptr);
}

TEST(ComponentRegistryTest, LinkedComponentsIncludeTheEnginesOwnWithoutDuplicates) {
  ComponentRegistry registry;
  RegisterLinkedComponents(registry);
  EXPECT_TRUE(registry.Duplicates().empty());
  EXPECT_NE(registry.Find("Canvas"), nullptr);
}

}  // namespace
}  // namespace drovanel
