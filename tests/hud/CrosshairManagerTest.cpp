/*
 * Builds a small world with a player, an inventory and HUD objects, and checks which crosshair and
 * prompt the manager shows. The tests change the values the manager reacts to: the item in hand,
 * the aim, the inventory state and the object in view. A world step then lets the manager respond
 * before the images and prompt objects are read back. The simple crosshairs share one image, so a
 * change of item has to rewrite its picture and size as well as switch it on or off.
 */
#include "hud/CrosshairManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hud/HudTargets.h"
#include "items/InventoryController.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::FakeContainer;
using testing::FakeDoor;
using testing::FakeLamp;
using testing::FakePickup;
using testing::FakeSleepingBag;
using testing::FakeUsable;
using testing::LookAt;
using testing::Stack;

// The HUD's crosshairs: the default one with four arms, a simple one for the bow that stays
// while aiming and one for the spear that hides, both on one shared image; the prompt line and
// the open prompt; the player and the inventory.
class CrosshairManagerTest : public ::testing::Test {
 public:  // the table of cases builds its objects through the fixture
  CrosshairManagerTest() {
    // The player and the inventory are created ahead of the manager, so both exist by the time it
    // starts.
    player = &world.Create("Player").AddComponent<PlayerEventHandler>();
    inventory = &world.Create("GameControllers").AddComponent<InventoryController>();
    GameObject& hud = world.Create("Hud");
    // Loops over the addresses of the four fields, so each pointer is filled with the image of its
    // own arm object.
    for (Image** arm : {&left, &right, &down, &up}) {
      GameObject& go = world.Create("Arm", &hud);
      go.AddComponent<RectTransform>();
      *arm = &go.AddComponent<Image>();
    }
    GameObject& simple = world.Create("Simple", &hud);
    simpleRect = &simple.AddComponent<RectTransform>();
    simpleImage = &simple.AddComponent<Image>();
    grabRoot = &world.Create("Grab", &hud);
    grabText = &world.Create("Text", grabRoot).AddComponent<Label>();
    openMessage = &world.Create("Open", &hud);

    // Added once the widgets exist, and wired up before the first step, which each test runs
    // itself.
    manager = &hud.AddComponent<CrosshairManager>();
    CrosshairData& arms = manager->DefaultCrosshair();
    arms.m_Type = CrosshairType::Dynamic;
    arms.m_Crosshair.m_Left = left;
    arms.m_Crosshair.m_Right = right;
    arms.m_Crosshair.m_Down = down;
    arms.m_Crosshair.m_Up = up;
    arms.m_Crosshair.SetDistance(arms.m_IdleDistance);
    manager->SetCustomCrosshairs({Simple("Bow", "ui/hud/crosshair_circle", {40, 40}, false),
                                  Simple("Spear", "ui/hud/crosshair_dot", {12, 12}, true)});
    manager->GrabMessage().m_Root = grabRoot;
    manager->GrabMessage().m_Text = grabText;
    manager->SetOpenMessage(openMessage);
  }

  // Captures the fixture's one simple image, so it must not be called before simpleImage is set.
  // Bow and spear therefore differ by name, picture, size and the aiming flag, never by image.
  CrosshairData Simple(const std::string& item, const std::string& sprite, Vector2 size, bool hideWhenAiming) {
    CrosshairData c;
    c.m_ItemName = item;
    c.m_Type = CrosshairType::Simple;
    c.m_Image = simpleImage;
    c.m_Sprite = sprite;
    c.m_Size = size;
    c.m_HideWhenAiming = hideWhenAiming;
    return c;
  }

  // An empty name puts null in the hand instead of a stack with no name. The step is included, so
  // callers can check the crosshair straight away.
  void Equip(const std::string& name) {
    player->EquippedItem.Set(name.empty() ? nullptr : Stack(name, 1));
    world.Step();
  }
  // Returns the state of the left arm and expects the other three to match it, so a crosshair
  // shown only in part fails the test even when the returned value is the one the caller wanted.
  bool ArmsShown() const {
    const bool shown = left->Object().ActiveSelf();
    for (const Image* arm : {right, down, up}) EXPECT_EQ(arm->Object().ActiveSelf(), shown);
    return shown;
  }
  // The simple crosshair is read from the enabled flag of its image, while the arms are read from
  // the active flag of their objects.
  bool SimpleShown() const { return simpleImage->Enabled(); }
  // Whether the crosshair of the item in hand shows.
  bool CrosshairShown() const {
    const CrosshairData* current = manager->CurrentCrosshair();
    if (!current) return false;
    return current->m_Type == CrosshairType::Dynamic ? ArmsShown() : SimpleShown();
  }
  // Steps once after the change, so a test sees the HUD as it is after the manager has responded.
  void SetInventory(InventoryState state) {
    inventory->State.Set(state);
    world.Step();
  }
  // A usable object in view carrying the helper T.
  template <class T>
  T& UsableWith(const std::string& name) {
    // The object gets two components: the usable that the player's view refers to, and the helper
    // that decides the prompt. The helper is returned so that a test can set its state before
    // looking at it.
    GameObject& go = world.Create(name);
    go.AddComponent<FakeUsable>();
    return go.AddComponent<T>();
  }
  // Accepts whichever component the test holds and finds the usable on the same object. It does
  // not step, so the caller must do so before reading the prompt.
  void LookAtObject(Component& anyOnIt) { LookAt(*player, anyOnIt.Object().GetComponent<FakeUsable>()); }
  void Aim(bool on) {
    on ? player->Aim.ForceStart() : player->Aim.ForceStop();
    world.Step();
  }

  // Declared before the world, so it is already capturing while the world is built and is
  // destroyed after it.
  testing::LogCapture log;  // the inventory has no item database here, and says so
  testing::TestWorld world;
  // These pointers refer to objects made in the world above; the fixture does not delete them.
  PlayerEventHandler* player = nullptr;
  InventoryController* inventory = nullptr;
  Image* left = nullptr;
  Image* right = nullptr;
  Image* down = nullptr;
  Image* up = nullptr;
  RectTransform* simpleRect = nullptr;
  Image* simpleImage = nullptr;
  GameObject* grabRoot = nullptr;
  Label* grabText = nullptr;
  GameObject* openMessage = nullptr;
  CrosshairManager* manager = nullptr;
};

TEST_F(CrosshairManagerTest, TheDefaultCrosshairShowsWithNothingInHandAndForItemsWithoutOne) {
  world.Step();
  // Compares addresses: the manager has to hand out the default crosshair itself, not an equal
  // copy.
  EXPECT_EQ(manager->CurrentCrosshair(), &manager->DefaultCrosshair());
  EXPECT_TRUE(ArmsShown());
  EXPECT_FALSE(SimpleShown());
  // The hatchet matches neither of the two custom entries, Bow and Spear, so the default one
  // stays.
  Equip("StoneHatchet");
  EXPECT_EQ(manager->CurrentCrosshair(), &manager->DefaultCrosshair());
  EXPECT_TRUE(ArmsShown());
}

TEST_F(CrosshairManagerTest, TheItemsOwnCrosshairReplacesThePreviousOne) {
  world.Step();
  Equip("Bow");
  ASSERT_NE(manager->CurrentCrosshair(), nullptr);
  EXPECT_EQ(manager->CurrentCrosshair()->ItemName(), "Bow");
  EXPECT_FALSE(ArmsShown());
  EXPECT_TRUE(SimpleShown());
  EXPECT_EQ(simpleImage->Sprite(), "ui/hud/crosshair_circle");
  EXPECT_EQ(simpleRect->SizeDelta(), Vector2(40, 40));
  // The spear shares the image: it gets the spear's picture and size.
  Equip("Spear");
  EXPECT_EQ(manager->CurrentCrosshair()->ItemName(), "Spear");
  EXPECT_TRUE(SimpleShown());
  EXPECT_EQ(simpleImage->Sprite(), "ui/hud/crosshair_dot");
  EXPECT_EQ(simpleRect->SizeDelta(), Vector2(12, 12));
  // With an empty hand the default returns, and the shared image must also go off, or the spear's
  // dot would stay among the arms.
  Equip("");
  EXPECT_EQ(manager->CurrentCrosshair(), &manager->DefaultCrosshair());
  EXPECT_TRUE(ArmsShown());
  EXPECT_FALSE(SimpleShown());
}

TEST_F(CrosshairManagerTest, HiddenWhileTheInventoryIsOpen) {
  world.Step();
  SetInventory(InventoryState::Normal);
  EXPECT_FALSE(ArmsShown());
  // What comes into view meanwhile shows no prompt and leaves the crosshair hidden.
  LookAtObject(UsableWith<FakeDoor>("Door"));
  world.Step();
  EXPECT_FALSE(grabRoot->ActiveSelf());
  EXPECT_FALSE(ArmsShown());
  // The door is still in view here; closing the inventory is enough to bring the arms back.
  SetInventory(InventoryState::Closed);
  EXPECT_TRUE(ArmsShown());
}

TEST_F(CrosshairManagerTest, OpeningTheInventoryHidesTheOpenPrompt) {
  world.Step();
  LookAtObject(UsableWith<FakeContainer>("Crate"));
  world.Step();
  EXPECT_TRUE(openMessage->ActiveSelf());
  // The crate stays in view, so it is the inventory state alone that takes the prompt away.
  SetInventory(InventoryState::Loot);
  EXPECT_FALSE(openMessage->ActiveSelf());
}

TEST_F(CrosshairManagerTest, AnItemPutInHandWhileTheInventoryIsOpenGetsItsCrosshairOnClosing) {
  world.Step();
  SetInventory(InventoryState::Normal);
  // The change of item is taken in while the inventory is open, but nothing may show yet. Closing
  // then has to show the bow's circle and not the arms that were visible before opening.
  Equip("Bow");
  EXPECT_FALSE(SimpleShown());
  SetInventory(InventoryState::Closed);
  ASSERT_NE(manager->CurrentCrosshair(), nullptr);
  EXPECT_EQ(manager->CurrentCrosshair()->ItemName(), "Bow");
  EXPECT_TRUE(SimpleShown());
  EXPECT_FALSE(ArmsShown());
}

TEST_F(CrosshairManagerTest, AimingHidesOnlyCrosshairsThatSaySo) {
  world.Step();
  // The fixture sets no aiming flag on the default crosshair, so this also pins down that it hides
  // unless told otherwise.
  Aim(true);
  EXPECT_FALSE(ArmsShown());
  Aim(false);
  EXPECT_TRUE(ArmsShown());

  Equip("Spear");
  Aim(true);
  EXPECT_FALSE(SimpleShown());
  Aim(false);
  EXPECT_TRUE(SimpleShown());

  Equip("Bow");  // kept while aiming, even when the aim clears what was in view
  // A lamp leaves the crosshair showing, so the bow's circle is visible before the aim starts.
  LookAtObject(UsableWith<FakeLamp>("Lamp"));
  Aim(true);
  LookAt(*player, nullptr);
  world.Step();
  EXPECT_TRUE(SimpleShown());
}

TEST_F(CrosshairManagerTest, AimingNeverShowsACrosshairWhileTheInventoryIsOpen) {
  world.Step();
  SetInventory(InventoryState::Normal);
  Aim(true);
  // Stopping the aim normally brings the crosshair back, as the test above shows; an open
  // inventory has to win over that.
  Aim(false);
  EXPECT_FALSE(ArmsShown());
}

// The prompt for each kind of object in view, and whether the crosshair stays.
TEST_F(CrosshairManagerTest, ThePromptNamesWhatTheObjectInViewWouldDo) {
  // One row per kind of object. The text expected is the localized prompt followed by the suffix,
  // and the two flags tell whether the arms and the open prompt show.
  struct Case {
    const char* what;
    // A function and not a ready object, so that each object is created only when its turn comes.
    // It receives the fixture as an argument, which is why the fixture's members are public.
    std::function<Component&(CrosshairManagerTest&)> make;
    bool night;
    const char* prompt;  // null: no prompt
    std::string suffix;
    bool crosshair;
    bool openPrompt;
  };
  const Case cases[] = {
      {"a pickup of 3 units",
       [](CrosshairManagerTest& t) -> Component& {
         auto& p = t.UsableWith<FakePickup>("Stones");
         // A count above one is appended to the prompt: 3 gives " x 3", while the single unit of
         // the next row gives no suffix.
         p.item = Stack("Stone", 3);
         return p;
       },
       false, "GrabInteractKey", " x 3", false, false},
      {"a pickup of 1 unit",
       [](CrosshairManagerTest& t) -> Component& {
         auto& p = t.UsableWith<FakePickup>("Stone");
         p.item = Stack("Stone", 1);
         return p;
       },
       false, "GrabInteractKey", "", false, false},
      {"an empty pickup", [](CrosshairManagerTest& t) -> Component& { return t.UsableWith<FakePickup>("Empty"); },
       false, nullptr, "", false, false},
      {"a closed door", [](CrosshairManagerTest& t) -> Component& { return t.UsableWith<FakeDoor>("Door"); }, false,
       "OpenDoorKey", "", false, false},
      {"an open door",
       [](CrosshairManagerTest& t) -> Component& {
         auto& d = t.UsableWith<FakeDoor>("Door");
         // Set before the door comes into view, because the prompt is worded at that moment.
         d.open = true;
         return d;
       },
       false, "CloseDoorKey", "", false, false},
      {"a sleeping bag by day",
       [](CrosshairManagerTest& t) -> Component& { return t.UsableWith<FakeSleepingBag>("Bag"); }, false,
       "SleepFailKey", "", false, false},
      {"a sleeping bag at night",
       [](CrosshairManagerTest& t) -> Component& { return t.UsableWith<FakeSleepingBag>("Bag"); }, true,
       "SleepSuccessKey", "", false, false},
      {"a lamp that is off", [](CrosshairManagerTest& t) -> Component& { return t.UsableWith<FakeLamp>("Lamp"); },
       false, "LampTurnOnKey", "", true, false},
      {"a lamp that is on",
       [](CrosshairManagerTest& t) -> Component& {
         auto& l = t.UsableWith<FakeLamp>("Lamp");
         l.on = true;
         return l;
       },
       false, "LampTurnOffKey", "", true, false},
      {"a container", [](CrosshairManagerTest& t) -> Component& { return t.UsableWith<FakeContainer>("Crate"); }, false,
       nullptr, "", false, true},
      {"an object to use without a prompt",
       [](CrosshairManagerTest& t) -> Component& { return t.world.Create("Rock").AddComponent<FakeUsable>(); }, false,
       nullptr, "", true, false},
  };
  // Created before the first step; the clock registers itself as the time-of-day service when it
  // wakes.
  auto& clock = world.Create("Clock").AddComponent<testing::FakeClock>();
  world.Step();
  for (const Case& c : cases) {
    // The time is set before the object comes into view, so that a sleeping bag's prompt is worded
    // for this row's time.
    clock.state.Set(c.night ? TimeOfDay::Night : TimeOfDay::Day);
    // A marker text: rows without a prompt must leave the label untouched, not merely hide it.
    grabText->SetText("before");
    LookAtObject(c.make(*this));
    world.Step();
    EXPECT_EQ(grabRoot->ActiveSelf(), c.prompt != nullptr) << c.what;
    // For the pickup of 3 this expects the localized GrabInteractKey followed by " x 3"; for the
    // container it expects "before".
    EXPECT_EQ(grabText->Text(), c.prompt ? Localize(c.prompt) + c.suffix : "before") << c.what;
    EXPECT_EQ(ArmsShown(), c.crosshair) << c.what;
    EXPECT_EQ(openMessage->ActiveSelf(), c.openPrompt) << c.what;
    // Clears the view between rows, so each object comes into view from nothing, and checks that
    // the prompt goes and the arms return.
    LookAt(*player, nullptr);
    world.Step();
    EXPECT_FALSE(grabRoot->ActiveSelf()) << c.what;
    EXPECT_TRUE(ArmsShown()) << c.what;
  }
}

TEST_F(CrosshairManagerTest, WithoutADayNightClockASleepingBagReadsDay) {
  // No clock is created in this world, so the prompt has to fall back to the one the table expects
  // by day.
  world.Step();
  LookAtObject(UsableWith<FakeSleepingBag>("Bag"));
  world.Step();
  EXPECT_EQ(grabText->Text(), Localize("SleepFailKey"));
}

TEST_F(CrosshairManagerTest, APromptKeepsItsTextWhileTheSameObjectStaysInView) {
  world.Step();
  FakeDoor& door = UsableWith<FakeDoor>("Door");
  LookAtObject(door);
  world.Step();
  door.open = true;  // opened by the player; the view did not move
  // The door now reports open, which would read CloseDoorKey if the text were worded again. It is
  // worded only when an object comes into view, so OpenDoorKey remains.
  world.Step();
  EXPECT_EQ(grabText->Text(), Localize("OpenDoorKey"));
}

}  // namespace
}  // namespace drovanel
