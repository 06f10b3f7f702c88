/*
 * Registers the game's components in a fresh registry and checks that they are found by name, and
 * that a name already taken comes back as a problem.
 */
#include "game/GameComponents.h"

#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
namespace {

// Exists only to occupy a name.
struct Impostor : Component {};

TEST(GameComponentsTest, EveryLayersComponentsRegisterOnce) {
  ComponentRegistry registry;
  EXPECT_TRUE(RegisterGameComponents(registry).empty());
  // One component of each layer that has them, found by the name scene data uses.
  for (const char* name : {"RoutineLauncher", "PlayerEventHandler", "ItemContainer", "PlayerStats",
                           "CCDrivenController", "MessageDisplayer", "InventoryUIController", "LoadSceneController"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
}

TEST(GameComponentsTest, ATypeNameTakenTwiceIsAProblemNamingIt) {
  ComponentRegistry registry;
  // Must come first, so that the game's own registration is the one that clashes.
  registry.Register<Impostor>("PlayerStats");
  const std::vector<std::string> problems = RegisterGameComponents(registry);
  ASSERT_EQ(problems.size(), 1u);
  // The quotes rule out a longer name that merely contains this one.
  EXPECT_NE(problems.front().find("\"PlayerStats\""), std::string::npos) << problems.front();
}

}  // namespace
}  // namespace drovanel
