// The game as a desktop player uses it: window events (keys, mouse buttons and motion, as
// SDL reports them) go through the window's translator into the game scene, where Tab opens the
// inventory, a drag moves an item into a tool slot of the character screen, and a click on a
// stack and then on Split halves it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowInput.h"
#include "render/GameSceneWorld.h"
#include "render/SdlTestEvents.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 720;

using testing::BlankEvent;

// Each test builds a fresh game scene and feeds input to it only through Send, so its checks cover
// the translation of SDL events as well as the game's response. Most helpers run a frame after
// each event; Send and Key don't, so a test can hold a key for as many frames as it likes.
class DesktopControlsTest : public ::testing::Test {
 protected:
  // The reference world and the flag loaded are both read from scene, so scene must stay declared
  // before them: members are built in declaration order, whatever the order of this list. A failed
  // load isn't reported here, which is why each test asserts loaded first.
  DesktopControlsTest() : scene(SCREEN_W, SCREEN_H), world(scene.World()), loaded(scene.Loaded()) {
    // A window of half the size drawn on a high-density screen: window units are two pixels.
    geometry = {SCREEN_W / 2, SCREEN_H / 2, SCREEN_W, SCREEN_H};
    world.Step(5);
  }

  // Only hands the event over; the caller has to step the world before it looks for the game's
  // reaction.
  void Send(const SDL_Event& e) {
    translator.Translate(e, geometry, {&InputSystem::Of(world.GetWorld()), EventSystem::Current()});
  }
  void Key(SDL_Keycode code, bool down) {
    SDL_Event e = BlankEvent(down ? SDL_KEYDOWN : SDL_KEYUP);
    e.key.keysym.sym = code;
    Send(e);
  }
  // The step between press and release gives the game a frame in which the key is down. Sent back
  // to back, both would arrive before the same frame.
  void TapKey(SDL_Keycode code) {
    Key(code, true);
    world.Step();
    Key(code, false);
    world.Step();
  }
  // The window position (top-left origin, window units) of a screen point.
  static void ToWindow(const Vector2& screen, int& x, int& y) {
    // Screen points count pixels from the bottom-left, so both axes are halved and y is turned
    // over: (640, 180) becomes (320, 270). The cast drops the fraction, which moves the point by
    // less than one window unit, or two pixels.
    x = static_cast<int>(screen.x / 2);
    y = static_cast<int>((SCREEN_H - screen.y) / 2);
  }
  void MoveTo(const Vector2& screen) {
    SDL_Event e = BlankEvent(SDL_MOUSEMOTION);
    ToWindow(screen, e.motion.x, e.motion.y);
    Send(e);
    world.Step();
  }
  // The event carries its own position, so press and release land at the given point whatever
  // motion came before.
  void Button(const Vector2& screen, bool down) {
    SDL_Event e = BlankEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ToWindow(screen, e.button.x, e.button.y);
    Send(e);
    world.Step();
  }
  // Moving first gives the pointer a frame over the target before the press, as with a real mouse.
  void Click(const Vector2& at) {
    MoveTo(at);
    Button(at, true);
    Button(at, false);
  }
  // The path is cut into eight equal moves with a frame after each: from x 100 to x 500 the
  // pointer stops at 150, 200 and so on, and the eighth move ends exactly on the target, where the
  // button is released.
  void Drag(const Vector2& from, const Vector2& to) {
    MoveTo(from);
    Button(from, true);
    for (int i = 1; i <= 8; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 8));
    Button(to, false);
  }

  // The result is a screen point with y up, ready for MoveTo, Click and Drag. The object must have
  // a RectTransform, as the pointer isn't checked.
  static Vector2 Centre(const Component& c) {
    const Rect r = c.Object().GetComponent<RectTransform>()->ScreenRect();
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
  }
  // The index counts the slots below the named container in the order the child search gives them.
  // An index past the last slot yields null, and SlotHolding and CountIn rely on that to end their
  // loops.
  Slot* SlotOf(const std::string& container, size_t index) {
    for (ItemContainer* c : world->FindObjectsOfType<ItemContainer>())
      if (c->Name() == container) {
        size_t i = 0;
        for (Slot* s : c->Object().GetComponentsInChildren<Slot>())
          if (i++ == index) return s;
      }
    return nullptr;
  }
  Slot* SlotHolding(const std::string& container, const std::string& item) {
    // The slot is fetched anew at each index, and the loop ends at the first null. An unknown
    // container therefore gives null at index 0 and reads as "not found".
    for (size_t i = 0; Slot* s = SlotOf(container, i); ++i)
      if (s->HasItem() && s->CurrentItem()->Name() == item) return s;
    return nullptr;
  }
  // Returns the units over all matching stacks and overwrites stacks with the number of slots they
  // fill: 3 and 2 units in two slots give 5, with stacks at 2.
  int CountIn(const std::string& container, const std::string& item, int& stacks) {
    int units = 0;
    stacks = 0;
    for (size_t i = 0; Slot* s = SlotOf(container, i); ++i)
      if (s->HasItem() && s->CurrentItem()->Name() == item) {
        units += s->CurrentItem()->CurrentInStack();
        ++stacks;
      }
    return units;
  }
  // Active or not.
  GameObject* Named(const std::string& name) {
    // The argument true brings in inactive objects too, so finding a widget doesn't show that it
    // is visible; tests check ActiveInHierarchy for that. With several objects of one name, the
    // first found wins.
    for (RectTransform* r : world->FindObjectsOfType<RectTransform>(true))
      if (r->Object().Name() == name) return &r->Object();
    return nullptr;
  }

  testing::GameSceneWorld scene;
  testing::TestWorld& world;
  bool loaded;
  WindowGeometry geometry;
  WindowEventTranslator translator;
};

TEST_F(DesktopControlsTest, TabOpensTheScreensAndTheMouseDragsAnItemIntoAToolSlot) {
  ASSERT_TRUE(loaded);
  InventoryController* inventory = InventoryController::Instance();
  ASSERT_NE(inventory, nullptr);
  EXPECT_TRUE(inventory->IsClosed());
  TapKey(SDLK_TAB);
  ASSERT_FALSE(inventory->IsClosed()) << "Tab opens the inventory";
  EXPECT_EQ(InputSystem::Of(world.GetWorld()).CursorLockState(), CursorLockMode::None) << "and frees the cursor";

  Slot* cleaver = SlotHolding("Pocket", "Cleaver");
  Slot* second = SlotOf("Second Tool", 0);
  ASSERT_NE(cleaver, nullptr) << "the starting kit has a cleaver in the pocket";
  ASSERT_NE(second, nullptr);
  // The slot has to start empty, or the check after the drag would pass without the drag doing
  // anything.
  ASSERT_FALSE(second->HasItem());
  Drag(Centre(*cleaver), Centre(*second));
  ASSERT_TRUE(second->HasItem()) << "dropped on the character's second-tool slot";
  EXPECT_EQ(second->CurrentItem()->Name(), "Cleaver");
  EXPECT_EQ(SlotHolding("Pocket", "Cleaver"), nullptr) << "and gone from the pocket";

  world.Step(40);  // the inventory changes state at most twice a second
  TapKey(SDLK_ESCAPE);
  EXPECT_TRUE(inventory->IsClosed()) << "Esc closes it";
  EXPECT_EQ(InputSystem::Of(world.GetWorld()).CursorLockState(), CursorLockMode::Locked)
      << "and the view takes the mouse again";
}

TEST_F(DesktopControlsTest, AClickSelectsAStackAndSplitHalvesIt) {
  ASSERT_TRUE(loaded);
  TapKey(SDLK_i);
  ASSERT_FALSE(InventoryController::Instance()->IsClosed()) << "I opens the inventory too";
  int stacks = 0;
  const int meat = CountIn("Pocket", "RawMeat", stacks);
  ASSERT_GE(meat, 2) << "the starting kit has raw meat to split";
  // Starting from exactly one stack ties the two stacks counted at the end to the split.
  ASSERT_EQ(stacks, 1);
  // SlotHolding can't return null here, since one stack was just counted in the same container.
  Click(Centre(*SlotHolding("Pocket", "RawMeat")));
  GameObject* split = Named("Split");
  ASSERT_NE(split, nullptr);
  ASSERT_TRUE(split->ActiveInHierarchy()) << "selecting a stack shows the action bar";
  Click(Centre(*split->GetComponent<RectTransform>()));
  // This call also refreshes stacks, which the next line reads, so the order of the two checks
  // matters.
  EXPECT_EQ(CountIn("Pocket", "RawMeat", stacks), meat) << "splitting keeps every unit";
  EXPECT_EQ(stacks, 2) << "in two stacks";
}

TEST_F(DesktopControlsTest, AHelmetDraggedOntoTheHeadSlotIsWornAndShownOnTheCharacter) {
  ASSERT_TRUE(loaded);
  int32_t added = 0;
  ASSERT_TRUE(InventoryController::Instance()->AddItemToCollection("WoodenHelmet", 1, "Pocket", added));
  // Looked up while the inventory is still closed, which works because Named finds inactive
  // objects as well. The same pointer is then checked before and after the helmet is put on.
  GameObject* preview = Named("WoodenHelmet");
  ASSERT_NE(preview, nullptr) << "the character preview has a piece for the helmet";
  TapKey(SDLK_TAB);
  ASSERT_FALSE(InventoryController::Instance()->IsClosed());
  EXPECT_FALSE(preview->ActiveInHierarchy()) << "not worn yet";
  Slot* helmet = SlotHolding("Pocket", "WoodenHelmet");
  Slot* head = SlotOf("Head Equipment", 0);
  ASSERT_NE(helmet, nullptr);
  ASSERT_NE(head, nullptr);
  Drag(Centre(*helmet), Centre(*head));
  ASSERT_TRUE(head->HasItem()) << "the head slot takes the helmet";
  EXPECT_EQ(head->CurrentItem()->Name(), "WoodenHelmet");
  EXPECT_TRUE(preview->ActiveInHierarchy()) << "and the character wears it";
  // A helmet is not a tool: dropped on the second-tool slot it goes back where it came from.
  Slot* second = SlotOf("Second Tool", 0);
  ASSERT_NE(second, nullptr);
  // Both ends are checked afterwards: an empty tool slot alone would also fit a helmet lost on the
  // way.
  Drag(Centre(*head), Centre(*second));
  EXPECT_FALSE(second->HasItem());
  EXPECT_TRUE(head->HasItem());
}

TEST_F(DesktopControlsTest, WalkingWithWAndTurningWithTheLockedMouse) {
  ASSERT_TRUE(loaded);
  PlayerEventHandler* player = world->FindObjectOfType<PlayerEventHandler>();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(InputSystem::Of(world.GetWorld()).CursorLockState(), CursorLockMode::Locked)
      << "the view has the mouse from the start";
  Transform& body = player->GetTransform();
  // These are copies taken before any input, so the later readings of the moving body can be
  // compared with them.
  const Vector3 start = body.Position(), facing = body.Forward();
  Key(SDLK_w, true);
  world.Step(60);
  Key(SDLK_w, false);
  // Half as many frames again with the key up, before the distance is measured.
  world.Step(30);
  const Vector3 walked = body.Position() - start;
  // Height is left out of both vectors, so a slope or a drop doesn't count as walking. The dot
  // product measures progress along the starting direction; sideways movement adds nothing and
  // backward movement counts against it.
  EXPECT_GT(glm::dot(Vector3(walked.x, 0, walked.z), Vector3(facing.x, 0, facing.z)), 1.f) << "a second of W walks ahead";

  for (int i = 0; i < 20; ++i) {
    SDL_Event e = BlankEvent(SDL_MOUSEMOTION);
    // Only the relative motion is filled in, as the cursor is locked. Twenty events of 20 add up
    // to 400 units to the right, spread over twenty frames.
    e.motion.xrel = 20;
    Send(e);
    world.Step();
  }
  const Vector3 now = body.Forward();
  // The angle is taken between the two headings flattened to the ground. Rounding can push the dot
  // product of unit vectors just past 1, where acos gives NaN, hence the clamp. The angle has no
  // sign, so a turn to either side passes.
  EXPECT_GT(glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vector3(now.x, 0, now.z)),
                                                        glm::normalize(Vector3(facing.x, 0, facing.z))),
                                               -1.f, 1.f))),
            5.f)
      << "moving the mouse sideways turns the body";
}

}  // namespace
}  // namespace drovanel
