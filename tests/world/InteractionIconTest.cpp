// The interact button's picture follows what the crosshair is on.
#include "world/InteractionIcon.h"

#include <gtest/gtest.h>

#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "platform/ui/Image.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// A player, a button with an image below it, and the icon component on an object of its own.
// Nothing hands the icon the player or the image, so it has to find both by itself.
struct IconScene {
  IconScene() {
    player = &world.Create("Player").AddComponent<PlayerEventHandler>();
    GameObject& button = world.Create("InteractButton");
    image = &world.Create("Icon", &button).AddComponent<Image>();
    icon = &world.Create("Controls").AddComponent<InteractionIcon>();
    // Gives the icon a frame to settle before a test looks at it.
    world.Step();
  }
  InteractableObject& Target(InteractionType type) {
    InteractableObject& target = world.Create("Target").AddComponent<InteractableObject>();
    target.SetInteractionType(type);
    return target;
  }
  // Declared first, so it exists before the constructor's body fills the pointers below, which
  // point at components it owns.
  testing::TestWorld world;
  PlayerEventHandler* player = nullptr;
  Image* image = nullptr;
  InteractionIcon* icon = nullptr;
};

TEST(InteractionIconTest, ShowsTheSpriteOfTheTargetsInteractionTypeAndHidesWithNoTarget) {
  IconScene s;
  EXPECT_FALSE(s.image->Enabled()) << "nothing targeted";
  EXPECT_EQ(s.icon->Shown(), nullptr);
  // Differing sprites in a row also show that the picture is replaced when the target changes, as
  // the image stays enabled between cases.
  const struct {
    InteractionType type;
    const char* sprite;
  } cases[] = {{InteractionType::AXE, "icons/Tools/IronHatchet"},
               {InteractionType::HATCHET, "icons/Tools/StoneHatchet"},
               {InteractionType::GEARS, "icons/Tools/Hammer"},
               {InteractionType::HAND, "icons/Tools/BareHands"}};
  for (const auto& c : cases) {
    InteractableObject& target = s.Target(c.type);
    s.player->RaycastData.Set(std::make_shared<RaycastData>(target, RaycastHit{}));
    s.world.Step();
    EXPECT_TRUE(s.image->Enabled()) << c.sprite;
    EXPECT_EQ(s.image->Sprite(), c.sprite);
    // Stops here on null, since the next line reads through the pointer.
    ASSERT_NE(s.icon->Shown(), nullptr);
    EXPECT_EQ(*s.icon->Shown(), c.type);
  }
  // The last target still exists; clearing the raycast data alone has to hide the image.
  s.player->RaycastData.Set(nullptr);
  s.world.Step();
  EXPECT_FALSE(s.image->Enabled());
}

}  // namespace
}  // namespace drovanel
