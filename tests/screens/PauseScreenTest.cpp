/*
 * Runs the pause screen from its real template in a test world, presses its key and clicks its
 * buttons through the input and event systems, and checks what follows for the clock, the window,
 * the cursor, the saves and the request to quit. Build sets up the scene and fills in the pointers
 * that Widget and Click read, so it has to come before them. The parameterised part at the end
 * reuses the same fixture to put the inventory key's handler before or after the screen, since
 * both react to the same press.
 */
#include "screens/PauseScreen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "screens/InventoryInputHandler.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWindow.h"
#include "testkit/RecordingSaves.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Whether the inventory key is in the scene, and whether it runs before or after the screen.
enum class InventoryKey { None, BeforeTheScreen, AfterTheScreen };

// The two cases with a key also serve as test names, where GoogleTest accepts letters, digits and
// underscores but no spaces. None is not among the instantiated values, so its text can be a
// phrase.
const char* Describe(InventoryKey key) {
  switch (key) {
    case InventoryKey::None: return "no inventory key";
    case InventoryKey::BeforeTheScreen: return "InventoryKeyFirst";
    case InventoryKey::AfterTheScreen: return "PauseScreenFirst";
  }
  // Reached just for a value outside the enumerators. With no default case in the switch, a
  // compiler can still warn when a new enumerator is not handled.
  return "?";
}
// GoogleTest finds this by argument-dependent lookup and prints the parameter's name in messages
// where it would otherwise show a bare value.
void PrintTo(InventoryKey key, std::ostream* os) { *os << Describe(key); }

// The pause screen template on an 800 x 600 canvas, with the player, the inventory and
// (optionally) the inventory key, on the game's content and input bindings.
class PauseScreenTest : public ::testing::Test {
 protected:
  void Build(InventoryKey key = InventoryKey::None) {
    player = &world.Create("Player").AddComponent<PlayerEventHandler>();
    GameObject& controllers = world.Create("GameControllers");
    inventory = &controllers.AddComponent<InventoryController>();
    // Added before the screen is instantiated here, or after it further down: the place of these
    // two lines is what the enumerators stand for, so moving either one changes what the
    // parameterised test covers.
    if (key == InventoryKey::BeforeTheScreen) controllers.AddComponent<InventoryInputHandler>();
    GameObject& canvasObject = world.Create("Canvas");
    canvasObject.AddComponent<Canvas>().SetScreenSize({800, 600});
    events = &world.Create("EventSystem").AddComponent<EventSystem>();
    GameObject* root = world->Scenes().Instantiate("PauseScreen", &canvasObject);
    ASSERT_NE(root, nullptr);
    screen = root->GetComponent<PauseScreen>();
    ASSERT_NE(screen, nullptr);
    window = Child(*root, "PauseWindow")->GetComponent<UIWindow>();
    ASSERT_NE(window, nullptr);
    if (key == InventoryKey::AfterTheScreen) world.Create("Late").AddComponent<InventoryInputHandler>();
    world.Step();
  }

  // The path is relative to root, with "/" between the levels. A missing child gives null and not
  // a failure, so the caller decides what that means.
  static GameObject* Child(const GameObject& root, const std::string& path) {
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->Object() : nullptr;
  }
  GameObject& Widget(const std::string& path) {
    GameObject* go = Child(screen->Object(), path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  // Holds the key for one frame and releases it for another. Without the frame of release, a
  // second call would look like the same key still held, and tests that pause and then resume need
  // two separate presses.
  void PressPause() {
    Input().Keyboard().SetKey("Escape", true);
    world.Step();
    Input().Keyboard().SetKey("Escape", false);
    world.Step();
  }
  // A left click in the middle of the widget, through the event system.
  void Click(const std::string& path) {
    const Vector2 centre = Widget(path).GetComponent<RectTransform>()->ScreenRect().Center();
    events->PointerDown(centre);
    // Down and up land on the same point before the next frame, which makes the pair a click and
    // not a drag.
    events->PointerUp(centre);
    world.Step();
  }
  InputSystem& Input() { return InputSystem::Of(world.GetWorld()); }
  float Time() { return world->GetClock().Time(); }
  float Scale() { return world->GetClock().TimeScale(); }

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  PlayerEventHandler* player = nullptr;
  InventoryController* inventory = nullptr;
  EventSystem* events = nullptr;
  PauseScreen* screen = nullptr;
  UIWindow* window = nullptr;
};

TEST_F(PauseScreenTest, ThePauseKeyStopsTimeShowsTheScreenAndFreesTheCursor) {
  Build();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(window->Object().ActiveSelf());
  // The cursor starts locked and hidden, so the checks after the press can pass only if pausing
  // changed both.
  Input().SetCursorLockState(CursorLockMode::Locked);
  Input().SetCursorVisible(false);

  PressPause();
  EXPECT_TRUE(screen->IsPaused());
  EXPECT_EQ(Scale(), 0.f);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_TRUE(window->Object().ActiveInHierarchy());
  EXPECT_EQ(Input().CursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(Input().CursorVisible());
  EXPECT_EQ(Widget("PauseWindow/Title").GetComponent<Label>()->Text(), "Paused");
  const float stoppedAt = Time();
  world.Step(30);
  // Exact equality holds because a time scale of 0 adds nothing to the game clock, however many
  // frames pass.
  EXPECT_EQ(Time(), stoppedAt) << "no game time passes while paused";
}

// A paused game may be left and killed without a word: pausing commits at once, resuming does not.
TEST_F(PauseScreenTest, PausingCommitsAtOnce) {
  // Created before Build, so the recorder is already in the scene when the screen arrives.
  auto& saves = world.Create("Saves").AddComponent<testing::RecordingSaves>();
  Build();
  PressPause();
  ASSERT_TRUE(screen->IsPaused());
  EXPECT_EQ(saves.now, std::vector<std::string>{"pause"});
  PressPause();
  EXPECT_FALSE(screen->IsPaused());
  // Still the one entry from pausing: resuming adds neither an immediate save nor, as the next
  // check shows, a requested one.
  EXPECT_EQ(saves.now.size(), 1u);
  EXPECT_TRUE(saves.requested.empty());
}

// An input type, with the cursor state expected after pausing and resuming under it.
struct ResumeCase {
  InputType type;
  CursorLockMode cursorLock;
  bool cursorVisible;
};

// Resuming gives back the speed the game had; with keyboard and mouse the cursor is held again
// for looking around, on a touch device it stays as it is.
TEST_F(PauseScreenTest, ThePauseKeyAgainResumesAtTheSpeedTheGameHad) {
  Build();
  // Both cases share one scene. The first ends with the cursor locked and hidden; the second pause
  // frees it again, and on Mobile resuming leaves it free and visible.
  for (const ResumeCase& c : {ResumeCase{InputType::Standalone, CursorLockMode::Locked, false},
                              ResumeCase{InputType::Mobile, CursorLockMode::None, true}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Input().SetType(c.type);
    // Half speed and not 1, so a resume that simply set normal speed would fail.
    world->GetClock().SetTimeScale(0.5f);
    PressPause();
    ASSERT_TRUE(screen->IsPaused());
    PressPause();
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->Object().ActiveSelf());
    EXPECT_EQ(Input().CursorLockState(), c.cursorLock);
    EXPECT_EQ(Input().CursorVisible(), c.cursorVisible);
  }
}

TEST_F(PauseScreenTest, TheResumeButtonCarriesOnAndTheQuitButtonAsksTheGameToQuit) {
  Build();
  PressPause();
  ASSERT_TRUE(screen->IsPaused());
  EXPECT_EQ(Widget("PauseWindow/Resume/Label").GetComponent<Label>()->Text(), "Resume");
  Click("PauseWindow/Resume");
  EXPECT_FALSE(screen->IsPaused());
  EXPECT_EQ(Scale(), 1.f);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(world->QuitRequested());

  // Pausing a second time also shows that resuming by button leaves the pause key working.
  PressPause();
  ASSERT_TRUE(screen->IsPaused());
  EXPECT_EQ(Widget("PauseWindow/Quit/Label").GetComponent<Label>()->Text(), "Quit");
  Click("PauseWindow/Quit");
  // Quitting is a request recorded on the world, which is why the test can go on and read it.
  EXPECT_TRUE(world->QuitRequested());
}

// While the screen is hidden its buttons cannot be reached.
TEST_F(PauseScreenTest, AHiddenScreenTakesNoClicks) {
  Build();
  // Takes the place where Quit would be if shown, so the click fails to act because the window is
  // hidden and not because it missed.
  const Vector2 quit = Widget("PauseWindow/Quit").GetComponent<RectTransform>()->ScreenRect().Center();
  events->PointerDown(quit);
  events->PointerUp(quit);
  world.Step();
  EXPECT_FALSE(world->QuitRequested());
}

// A condition that must block pausing. The lambdas capture nothing, which is what lets them
// convert to this plain function pointer.
struct Refusal {
  const char* what;
  void (*apply)(PlayerEventHandler&, InventoryController&);
};

TEST_F(PauseScreenTest, NoPauseWhileTheInventoryIsOpenOrThePlayerIsDead) {
  Build();
  const Refusal refusals[] = {
      {"inventory open",
       [](PlayerEventHandler&, InventoryController& inv) { ASSERT_TRUE(inv.SetState.Try(InventoryState::Normal)); }},
      {"player dead", [](PlayerEventHandler& p, InventoryController&) { p.Health.SetCurrent(0); }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    world.Step(31);  // past the inventory's half second between changes
    r.apply(*player, *inventory);
    PressPause();
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_EQ(Scale(), 1.f);
    EXPECT_FALSE(window->IsOpen());
    // Opening the inventory counts as a change of state too, so closing it needs its own wait.
    world.Step(31);
    if (!inventory->IsClosed()) ASSERT_TRUE(inventory->SetState.Try(InventoryState::Closed));
    // Both rounds use the same player and inventory, so each undoes its condition: the first
    // closes the inventory, the second restores the health that was set to 0. Otherwise a later
    // round could be refused for the wrong reason.
    player->Health.SetCurrent(100);
  }
}

// The pause key closes an open inventory; that press must not also pause the game, whichever
// of the two components happens to run first in the frame.
class PauseAndInventoryKeyTest : public PauseScreenTest, public ::testing::WithParamInterface<InventoryKey> {};

// The hard case is the handler running first: it closes the inventory, and the screen, later in
// the same frame, sees a closed inventory and a pressed pause key.
TEST_P(PauseAndInventoryKeyTest, ThePressThatClosesTheInventoryDoesNotPause) {
  Build(GetParam());
  world.Step(31);
  ASSERT_TRUE(inventory->SetState.Try(InventoryState::Normal));
  // Without this wait the inventory would refuse to close so soon after opening, and the press
  // would prove nothing.
  world.Step(31);
  PressPause();
  EXPECT_TRUE(inventory->IsClosed());
  EXPECT_FALSE(screen->IsPaused());
  EXPECT_EQ(Scale(), 1.f);
  // The next press pauses.
  PressPause();
  EXPECT_TRUE(screen->IsPaused());
}

// None is left out because without the handler nothing in the scene would close the inventory on
// the key.
INSTANTIATE_TEST_SUITE_P(EitherOrder, PauseAndInventoryKeyTest,
                         ::testing::Values(InventoryKey::BeforeTheScreen, InventoryKey::AfterTheScreen),
                         [](const ::testing::TestParamInfo<InventoryKey>& info) {
                           return std::string(Describe(info.param));
                         });

// The time scale belongs to the world's clock and outlives the screen. If the screen did not
// restore it when destroyed, whatever came next would stand still at 0.
TEST_F(PauseScreenTest, LeavingTheSceneWhilePausedLetsTimeRunAgain) {
  Build();
  PressPause();
  ASSERT_EQ(Scale(), 0.f);
  world->Destroy(screen->Object());
  world.Step();
  EXPECT_EQ(Scale(), 1.f);
}

}  // namespace
}  // namespace drovanel
