/*
 * Feeds touch buttons, keys and mouse motion into the input system, steps the world by frames and
 * checks what the input handler asks of the player's hub. The hub's requests are answered by the
 * fixture, which writes each one down before approving or refusing it, so tests can compare the
 * order of requests as well as their outcome. Inputs are set before the frame that should read
 * them; buttons and keys stay down until released, while mouse motion lasts for one frame. The
 * last test builds its own worlds, because the device type is chosen before the handler is added.
 */
#include "firstperson/PlayerInputHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// How far a pixel of mouse motion moves a look axis, as the game's bindings scale it.
float MouseScale(const InputSystem& input, const std::string& axis) {
  // The expected values are derived from the bindings, so the tests hold when the game's mouse
  // scale is changed.
  for (const InputBindings::Axis& a : input.Bindings().axes)
    if (a.name == axis) return a.scale;
  // Marks the test as failed but lets it go on; the fatal ASSERT macros cannot be used in a
  // function that returns a value.
  ADD_FAILURE() << "no axis " << axis;
  return 0;
}


// The player's hub with the input handler on it, on the game's input bindings. Every request
// the handler makes is written down ("start Jump", "RotateObject 1" ...) and approved unless
// `approve` says otherwise.
class PlayerInputHandlerTest : public ::testing::Test {
 protected:
  // Hub and handler share one game object, which is the only link between them that the fixture
  // sets up.
  PlayerInputHandlerTest() {
    GameObject& go = world.Create("Player");
    hub = &go.AddComponent<PlayerEventHandler>();
    handler = &go.AddComponent<PlayerInputHandler>();
    Guard(hub->Interact, "Interact");
    Guard(hub->Autocraft, "Autocraft");
    Guard(hub->Jump, "Jump");
    Guard(hub->Run, "Run");
    Guard(hub->Crouch, "Crouch");
    Guard(hub->Aim, "Aim");
    Guard(hub->SelectBuildable, "SelectBuildable");
    Guard(hub->DemolishBuildable, "DemolishBuildable");
    hub->MineOnce.SetTryer([this] { return Note("MineOnce"); });
    hub->AttackContinuously.SetTryer([this] { return Note("AttackContinuously"); });
    hub->AttackOnce.SetTryer([this] { return Note("AttackOnce"); });
    hub->DemolishObject.SetTryer([this] { return Note("DemolishObject"); });
    hub->PlaceObject.SetTryer([this] { return Note("PlaceObject"); });
    hub->RotateObject.SetTryer([this](const float& by) { return Note("RotateObject " + std::to_string(int(by))); });
    hub->AdditionalTool.SetTryer([this](const std::string& tool) { return Note("AdditionalTool " + tool); });
    hub->OpenBuildingPlan.SetTryer(
        [this](const bool& open) { return Note(std::string("OpenBuildingPlan ") + (open ? "true" : "false")); });
  }

  // One tryer for starting and one for stopping, so a request shows up in the list with its
  // direction, and `approve` decides both.
  void Guard(Activity& activity, const std::string& name) {
    activity.AddStartTryer([this, name] { return Note("start " + name); });
    activity.AddStopTryer([this, name] { return Note("stop " + name); });
  }
  // The call is written down before the answer is given, so refused requests appear in the list
  // too. An empty list therefore means that nothing was even asked.
  bool Note(const std::string& call) {
    calls.push_back(call);
    return approve;
  }

  InputSystem& Input() { return InputSystem::Of(world.GetWorld()); }
  // The named input on the touch controls (every game input has a touch button).
  void Touch(const std::string& button, bool down) { ASSERT_TRUE(Input().Touch().SetButton(button, down)) << button; }
  // Holds W and D and moves the mouse right and down during the next frame.
  void MoveAndLook() {
    Input().Keyboard().SetKey("W", true);
    Input().Keyboard().SetKey("D", true);
    // Motion counts for the next frame only, so a steady look needs this call before every frame.
    // The two keys stay down until they are released.
    Input().Keyboard().AddMouseDelta({5, -3});
  }
  // Only the test about holding the player adds an inventory; in all the others the handler has to
  // work without one.
  InventoryController& AddInventory() {
    GameObject& go = world.Create("GameControllers");
    return go.AddComponent<InventoryController>();
  }
  // Counts tries, whether approved or refused.
  int Mines() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "MineOnce")); }

  // Built before the constructor body runs, which fills the two pointers below with components
  // that live in this world.
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  PlayerEventHandler* hub = nullptr;
  PlayerInputHandler* handler = nullptr;
  std::vector<std::string> calls;
  bool approve = true;
};

using Calls = std::vector<std::string>;

// How an input is worked in the frame under test.
enum class Gesture { Press, Hold, Release };

// One line of the table: an input, how it is worked, the state of the player at that moment and
// the exact requests that should follow.
struct Row {
  const char* what;
  const char* input;
  Gesture gesture;
  std::function<void(PlayerEventHandler&)> setup;  // just before the frame under test
  Calls expected;                                  // requests in the frame under test, in order
};

// Runs every row in the same world, so each row has to leave the player and the buttons at rest.
// The whole list of requests is compared, so an extra request or a different order fails as well.
TEST_F(PlayerInputHandlerTest, EachInputTriesItsRequestUnderItsCondition) {
  const auto none = [](PlayerEventHandler&) {};
  const auto building = [](PlayerEventHandler& p) { p.SelectBuildable.ForceStart(); };
  const Row rows[] = {
      {"jump", "Jump", Gesture::Press, none, {"start Jump"}},
      {"automatic action", "Autocraft", Gesture::Press, none, {"start Autocraft"}},
      {"crouch down", "Crouch", Gesture::Press, none, {"start Crouch"}},
      {"stand up", "Crouch", Gesture::Press, [](PlayerEventHandler& p) { p.Crouch.ForceStart(); }, {"stop Crouch"}},
      {"rotate left", "Rotate Left", Gesture::Hold, none, {"RotateObject 1"}},
      {"rotate right", "Rotate Right", Gesture::Hold, none, {"RotateObject -1"}},
      {"attack pressed: held comes first", "Attack", Gesture::Press, none, {"AttackContinuously", "AttackOnce"}},
      {"attack held", "Attack", Gesture::Hold, none, {"AttackContinuously"}},
      {"second tool on release", "Second Tool", Gesture::Release, none, {"AdditionalTool Second Tool"}},
      {"second tool not on press", "Second Tool", Gesture::Press, none, {}},
      {"pocket tool on release", "Pocket Tool", Gesture::Release, none, {"AdditionalTool Pocket Tool"}},
      {"aim", "Aim", Gesture::Press, none, {"start Aim"}},
      {"building plan on release", "Open Build Plan", Gesture::Release, none, {"OpenBuildingPlan true"}},
      {"demolish while demolishing", "Demolish Object", Gesture::Release,
       [](PlayerEventHandler& p) { p.DemolishBuildable.ForceStart(); }, {"DemolishObject"}},
      {"demolish otherwise", "Demolish Object", Gesture::Release, none, {}},
      {"place while choosing a piece", "Place Object", Gesture::Press,
       [](PlayerEventHandler& p) {
         // Placing needs a piece being chosen, a visible preview and no demolishing going on. This
         // row meets all three, and the rows after it each break one.
         p.SelectBuildable.ForceStart();
         p.CanShowObjectPreview.Set(true);
       },
       {"PlaceObject"}},
      {"place without a preview", "Place Object", Gesture::Press,
       [](PlayerEventHandler& p) {
         // Hidden just before the frame under test. Frames with a piece chosen bring the preview
         // back, but this press still finds it hidden and places nothing.
         p.SelectBuildable.ForceStart();
         p.CanShowObjectPreview.Set(false);
       },
       {}},
      {"place while demolishing", "Place Object", Gesture::Press,
       [](PlayerEventHandler& p) {
         // With both building activities on, demolishing wins and the press places nothing,
         // although the preview is visible.
         p.SelectBuildable.ForceStart();
         p.DemolishBuildable.ForceStart();
         p.CanShowObjectPreview.Set(true);
       },
       {}},
      {"place while not building", "Place Object", Gesture::Press,
       [](PlayerEventHandler& p) { p.CanShowObjectPreview.Set(true); }, {}},
      {"close the building selection", "Close Buildable", Gesture::Press, building, {"stop SelectBuildable"}},
      {"close with nothing selected", "Close Buildable", Gesture::Press, none, {}},
      {"run on the ground", "Run", Gesture::Press, none, {"start Run"}},
      {"run in the air", "Run", Gesture::Press, [](PlayerEventHandler& p) { p.IsGrounded.Set(false); }, {}},
      {"keep running", "Run", Gesture::Hold, none, {}},
      {"interact", "Interact", Gesture::Press, none, {"start Interact", "MineOnce"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Holding and releasing need the button to be down already, so it is pressed one frame
    // earlier.
    if (row.gesture != Gesture::Press) {
      Touch(row.input, true);
      world.Step();
    }
    // Applied after that extra frame, so that the earlier press cannot act on the state the row is
    // about.
    row.setup(*hub);
    // Drops the requests of the extra frame. For a held attack that frame asks for
    // AttackContinuously and AttackOnce, while the frame under test asks for AttackContinuously
    // alone.
    calls.clear();
    // A held button is set down a second time, which is no new press; only a release lets it up
    // here.
    Touch(row.input, row.gesture != Gesture::Release);
    world.Step();
    EXPECT_EQ(calls, row.expected);
    // Back to rest for the next row.
    Touch(row.input, false);
    // Approved starts leave their activities on. A crouch left over from one row, for example,
    // would turn the next press of Crouch into a stop.
    for (Activity* a : {&hub->Interact, &hub->Autocraft, &hub->Jump, &hub->Run, &hub->Crouch, &hub->Aim,
                        &hub->SelectBuildable, &hub->DemolishBuildable})
      a->ForceStop();
    // Undoes the row that runs in the air; without it, later rows would start off the ground.
    hub->IsGrounded.Set(true);
    // A frame with the button up, so that the next row's press counts as a new one.
    world.Step();
  }
}

// Run and Aim end whatever the stop tryers would say. Crouch is different: its stop is a request,
// seen as "stop Crouch" in the table above.
TEST_F(PlayerInputHandlerTest, LettingGoOfRunOrAimStopsThemWithoutAsking) {
  world.Step();
  Touch("Run", true);
  Touch("Aim", true);
  world.Step();
  ASSERT_TRUE(hub->Run.Active() && hub->Aim.Active());
  approve = false;  // a stop that asked would be refused
  calls.clear();
  Touch("Run", false);
  Touch("Aim", false);
  world.Step();
  EXPECT_FALSE(hub->Run.Active());
  EXPECT_FALSE(hub->Aim.Active());
  EXPECT_EQ(calls, Calls{});
}

TEST_F(PlayerInputHandlerTest, MovementAndLookFollowTheAxes) {
  world.Step();
  // 30 frames are half a second, the time the keys need to reach full strength.
  for (int i = 0; i < 30; ++i) {
    MoveAndLook();
    world.Step();
  }
  EXPECT_EQ(hub->MovementInput.Get(), Vector2(1, 1)) << "keys ramp up to full within half a second";
  // The look is not ramped like the keys: it is the pixels of that one frame times the axis scale.
  EXPECT_NEAR(hub->LookInput.Get().x, 5 * MouseScale(Input(), "Mouse X"), 1e-5f);
  EXPECT_NEAR(hub->LookInput.Get().y, -3 * MouseScale(Input(), "Mouse Y"), 1e-5f);
  Input().Keyboard().AddWheel(2);
  world.Step();
  // Two notches of the wheel give 0.2, so one notch counts 0.1.
  EXPECT_NEAR(hub->ScrollValue.Get(), 0.2f, 1e-5f);
  EXPECT_EQ(hub->LookInput.Get(), Vector2(0.0f)) << "the mouse stood still in that frame";
}

// Each of these holds the player: movement and look come to rest and the keys ask for nothing,
// but the automatic action, when on, goes on until it is interrupted.
struct Block {
  const char* what;
  std::function<void()> apply;
};

// Each block goes through the same round: walk at full input, apply the block, check that
// everything rests, check the automatic action, then lift the block.
TEST_F(PlayerInputHandlerTest, AnOpenInventoryALockedViewAPauseOrDeathHoldThePlayer) {
  InventoryController& inventory = AddInventory();
  world.Step();
  const Block blocks[] = {
      {"inventory open", [&] { ASSERT_TRUE(inventory.SetState.Try(InventoryState::Normal)); }},
      {"view locked", [this] { hub->ViewLocked.Set(true); }},
      {"paused", [this] { world->GetClock().SetTimeScale(0); }},
      {"dead", [this] { hub->Health.SetCurrent(0); }},
  };
  // Kept so that the player can be revived after the last block.
  const float fullHealth = hub->Health.Current();
  ASSERT_GT(fullHealth, 0);
  for (const Block& block : blocks) {
    SCOPED_TRACE(block.what);
    for (int i = 0; i < 30; ++i) {
      MoveAndLook();
      world.Step();
    }
    // The player has to be moving first, or the zero movement below would prove nothing about the
    // block.
    ASSERT_NE(hub->MovementInput.Get(), Vector2(0.0f));
    block.apply();
    calls.clear();
    // W and D are still held and the mouse moves again, so there is input for the block to
    // suppress.
    MoveAndLook();
    Touch("Jump", true);
    Touch("Interact", true);
    world.Step();
    EXPECT_EQ(hub->MovementInput.Get(), Vector2(0.0f));
    EXPECT_EQ(hub->LookInput.Get(), Vector2(0.0f));
    EXPECT_EQ(calls, Calls{});
    Touch("Jump", false);
    Touch("Interact", false);

    // The automatic action steers on its own; only its interrupt key counts.
    hub->Autocraft.ForceStart();
    // A value that is neither zero nor the (1, 1) of the held keys: it would show both a handler
    // that clears the movement and one that writes the keys into it.
    hub->MovementInput.Set(Vector2(0.3f, 1));
    world.Step(5);
    EXPECT_EQ(hub->MovementInput.Get(), Vector2(0.3f, 1));
    Touch("InteruptAutocraft", true);
    world.Step();
    EXPECT_FALSE(hub->Autocraft.Active());
    Touch("InteruptAutocraft", false);

    // Lift the block.
    hub->ViewLocked.Set(false);
    // View, clock and health are all put back whichever block was applied, so the blocks need no
    // undo step of their own.
    world->GetClock().SetTimeScale(1);
    hub->Health.SetCurrent(fullHealth);
    world.Step(31);  // past the inventory's half second between changes
    // Only the first block leaves the inventory open.
    if (!inventory.IsClosed()) ASSERT_TRUE(inventory.SetState.Try(InventoryState::Closed));
    // W and D have been down since the walk; the next block starts from released keys.
    Input().Keyboard().ReleaseAll();
    world.Step();
  }
}

// The counterpart of the test above: the same key ends the automatic action only while something
// holds the player.
TEST_F(PlayerInputHandlerTest, TheInterruptKeyMeansNothingWhileThePlayerIsFree) {
  world.Step();
  hub->Autocraft.ForceStart();
  Touch("InteruptAutocraft", true);
  world.Step();
  EXPECT_TRUE(hub->Autocraft.Active());
}

TEST_F(PlayerInputHandlerTest, AHeldInteractionMinesEveryFrameAndEndsWithTheKey) {
  world.Step();
  Input().Keyboard().SetKey("E", true);
  world.Step(30);
  EXPECT_TRUE(hub->Interact.Active());
  // The frame of the press already mines, so 30 frames give 30 tries.
  EXPECT_EQ(Mines(), 30);
  Input().Keyboard().SetKey("E", false);
  // The frame that sees the key go up ends the interaction without another try; the count is still
  // 30 at the end.
  world.Step();
  EXPECT_FALSE(hub->Interact.Active());
  world.Step(10);
  EXPECT_EQ(Mines(), 30);
}

// Mining depends on the interaction being active, not on the key. Refused tries would be counted
// too, so 0 means that none was made.
TEST_F(PlayerInputHandlerTest, ARefusedInteractionNeverMines) {
  world.Step();
  approve = false;
  Input().Keyboard().SetKey("E", true);
  world.Step(10);
  EXPECT_FALSE(hub->Interact.Active());
  EXPECT_EQ(Mines(), 0);
}

// Mining put a new tool in hand: the interaction goes on without the key while it is drawn.
TEST_F(PlayerInputHandlerTest, AToolChangeCarriesTheInteractionOnForAboutOnePointSevenSeconds) {
  world.Step();
  Input().Keyboard().SetKey("E", true);
  world.Step(10);
  // Arrives while the interaction is running; that is what makes it carry on.
  hub->EquippedItemChanged.Set(true);
  Input().Keyboard().SetKey("E", false);
  // The key is already up in the first of these frames, so all 96 are mined without it, on top of
  // the 10 before.
  world.Step(96);  // 1.6 s
  EXPECT_TRUE(hub->Interact.Active());
  EXPECT_EQ(Mines(), 10 + 96) << "one mining try every frame";
  // Makes 108 frames in all. The end falls somewhere between 1.6 s and 1.8 s, so the exact number
  // of tries is not checked, only that it stops growing.
  world.Step(12);  // 1.8 s
  EXPECT_FALSE(hub->Interact.Active());
  const int mined = Mines();
  world.Step(10);
  EXPECT_EQ(Mines(), mined);
  // The remaining time has run down past zero.
  EXPECT_LT(handler->InteractTime(), 0.f);
}

// The change comes only 10 frames before the key, well within 1.7 s, yet the interaction still
// ends in the frame the key goes up. Its three tries are those of the three held frames.
TEST_F(PlayerInputHandlerTest, AnEarlierToolChangeDoesNotStretchANewInteraction) {
  world.Step();
  hub->EquippedItemChanged.Set(true);  // a tool drawn from the inventory, nothing being mined
  world.Step(10);
  Input().Keyboard().SetKey("E", true);
  world.Step(3);
  Input().Keyboard().SetKey("E", false);
  world.Step();
  EXPECT_FALSE(hub->Interact.Active());
  EXPECT_EQ(Mines(), 3);
}

TEST_F(PlayerInputHandlerTest, APlacedPieceHidesThePreviewARefusedOneDoesNot) {
  world.Step();
  hub->SelectBuildable.ForceStart();
  world.Step();
  ASSERT_TRUE(hub->CanShowObjectPreview.Get()) << "choosing a piece shows its preview";
  for (const bool placed : {false, true}) {
    SCOPED_TRACE(placed ? "placed" : "refused");
    // Answers the placing request of this round; the piece was chosen earlier, while requests were
    // still approved.
    approve = placed;
    Touch("Place Object", true);
    world.Step();
    EXPECT_EQ(hub->CanShowObjectPreview.Get(), !placed);
    Touch("Place Object", false);
    world.Step();
    // The piece is still chosen, so the frame after a placement shows the preview again, ready for
    // the next one.
    EXPECT_TRUE(hub->CanShowObjectPreview.Get());
  }
}

TEST_F(PlayerInputHandlerTest, ADestroyedHandlerNoLongerListensToTheHub) {
  world.Step();
  // The handler is the only listener here, so the count shows directly whether it has let go.
  ASSERT_EQ(hub->EquippedItemChanged.ListenerCount(), 1u);
  handler->Destroy();
  // The listener is checked only after a frame has passed since the handler was told to go.
  world.Step();
  EXPECT_EQ(hub->EquippedItemChanged.ListenerCount(), 0u);
  hub->CanShowObjectPreview.Set(true);
  // The request itself still succeeds, since the fixture answers it, but nobody hides the preview
  // any more.
  EXPECT_TRUE(hub->PlaceObject.Try());
  EXPECT_TRUE(hub->CanShowObjectPreview.Get());
}

// One kind of device and which of the two look inputs should win on it.
struct LookSource {
  InputType type;
  bool mouse;  // the mouse moves by (5, -3) pixels, the touch pad reads (0.25, 0.75)
};

// Both devices get mouse motion and touch pad values at once, so reading the wrong source gives a
// wrong result instead of zero.
TEST(PlayerInputHandlerLookTest, OnATouchDeviceTheViewFollowsTheTouchPad) {
  for (const LookSource& source : {LookSource{InputType::Standalone, true}, LookSource{InputType::Mobile, false}}) {
    testing::TestWorld local(DROVANEL_GAME_CONTENT_DIR);
    InputSystem& input = InputSystem::Of(local.GetWorld());
    // Set before the handler is added, so that it starts out on the right kind of device.
    input.SetType(source.type);
    GameObject& go = local.Create("Player");
    PlayerEventHandler& player = go.AddComponent<PlayerEventHandler>();
    PlayerInputHandler& handler = go.AddComponent<PlayerInputHandler>();
    local.Step();
    ScriptedInput script;
    script.SetAxis(0, "TouchPad X", 0.25f).SetAxis(0, "TouchPad Y", 0.75f);
    input.RunScript(std::move(script));
    local.Step();
    // Added after the script has had its first frame, because the motion would be gone by the
    // frame that is checked.
    input.Keyboard().AddMouseDelta({5, -3});
    local.Step();
    // Mouse pixels are scaled by the bindings, while the touch pad values arrive unchanged.
    const Vector2 expected = source.mouse ? Vector2(5 * MouseScale(input, "Mouse X"), -3 * MouseScale(input, "Mouse Y"))
                                          : Vector2(0.25f, 0.75f);
    EXPECT_NEAR(player.LookInput.Get().x, expected.x, 1e-5f) << handler.LookAxisXName;
    EXPECT_NEAR(player.LookInput.Get().y, expected.y, 1e-5f) << handler.LookAxisYName;
  }
}

}  // namespace
}  // namespace drovanel
