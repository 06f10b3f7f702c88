// The window's frame loop as the game runs it, offscreen, with frames of the lengths a real
// window gives: keys reach the game through SDL's queue, the world ticks by the frame's time and
// every frame is drawn. A player who jumps and opens the inventory in mid-air, while the frames
// around the opening take long, lands as unhurt as with steady frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "main/WindowLoop.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"
#include "render/GameSceneWorld.h"
#include "render/SdlTestEvents.h"

namespace drovanel {
namespace {

constexpr float FRAME = 1.f / 60.f;

void PushKey(SDL_Keycode code, bool down) {
  SDL_Event e = testing::BlankEvent(down ? SDL_KEYDOWN : SDL_KEYUP);
  e.key.keysym.sym = code;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// How long the frames are while the inventory opens in mid-air.
struct FrameCase {
  const char* name;
  float opening;  // the frame the inventory opens in and the one after it
  float other;    // every other frame from the take-off on
};

const FrameCase FRAME_CASES[] = {
    {"Steady", FRAME, FRAME},
    {"AThirdOfASecondAtTheOpening", 1.f / 3, FRAME},
    {"AFifthOfASecondAtTheOpening", 0.2f, FRAME},
    {"IrregularThroughout", 0.3f, 0.09f},
};

class WindowLoopTest : public ::testing::TestWithParam<FrameCase> {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
  void SetUp() override {
    window = Window::Open("window loop test", 320, 180);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here (offscreen SDL driver)";
  }
  std::unique_ptr<Window> window;
};

// The script of the run, one call a frame before the world ticks: settle on the beach, jump,
// open the inventory once well off the ground, then wait for the landing.
class MidAirInventory {
 public:
  MidAirInventory(World& world, const FrameCase& frames) : _frames(frames) {
    GameObject* player = world.FindWithTag("Player");
    _player = player ? player->GetComponent<PlayerEventHandler>() : nullptr;
  }

  bool Ready() const { return _player != nullptr; }
  // Done, or given up after 20 s of frames.
  bool Done() const { return _step == Step::Done || _frameCount > 1200; }
  float Peak() const { return _peak - _ground; }
  bool OpenedInTheAir() const { return _openedInTheAir; }

  float NextFrame() {
    ++_frameCount;
    const float feet = _player->GetTransform().Position().y;
    const InventoryController* inventory = InventoryController::Instance();
    const bool open = inventory && !inventory->IsClosed();
    switch (_step) {
      case Step::Settle:
        // The inventory also refuses a change within half a second of the start.
        if (_player->IsGrounded.Get() && ++_settled > 60) {
          _ground = _peak = feet;
          PushKey(SDLK_SPACE, true);
          _step = Step::Rise;
        }
        return FRAME;
      case Step::Rise:
        PushKey(SDLK_SPACE, false);
        _peak = std::max(_peak, feet);
        if (feet > _ground + 0.45f) {
          PushKey(SDLK_TAB, true);
          _step = Step::Open;
        }
        return _peak > _ground ? _frames.other : FRAME;
      case Step::Open:
        _peak = std::max(_peak, feet);
        if (!open) return _frames.other;
        PushKey(SDLK_TAB, false);
        _openedInTheAir = !_player->IsGrounded.Get();
        _step = Step::Land;
        _longFrames = 1;
        return _frames.opening;
      case Step::Land:
        _peak = std::max(_peak, feet);
        if (_longFrames-- > 0) return _frames.opening;
        if (_player->IsGrounded.Get() && ++_landedFrames > 30) _step = Step::Done;
        return _frames.other;
      case Step::Done:
        return FRAME;
    }
    return FRAME;
  }

  PlayerEventHandler* Player() const { return _player; }

 private:
  enum class Step { Settle, Rise, Open, Land, Done };
  FrameCase _frames;
  PlayerEventHandler* _player = nullptr;
  Step _step = Step::Settle;
  int _settled = 0, _landedFrames = 0, _longFrames = 0, _frameCount = 0;
  float _ground = 0, _peak = 0;
  bool _openedInTheAir = false;
};

TEST_P(WindowLoopTest, OpeningTheInventoryInMidAirDoesNotHurtWhateverTheFrameTimes) {
  const FrameCase& frames = GetParam();
  testing::GameSceneWorld scene(320, 180);
  ASSERT_TRUE(scene.Loaded());
  MidAirInventory script(scene.World().GetWorld(), frames);
  ASSERT_TRUE(script.Ready());
  PlayerEventHandler& player = *script.Player();
  const float fullHealth = player.Health.Current();
  ASSERT_GT(fullHealth, 0);

  WindowLoopSettings settings;
  settings.stop = [&] { return script.Done(); };
  settings.frameSeconds = [&] { return script.NextFrame(); };
  EXPECT_TRUE(RunWindowLoop(scene.World().GetWorld(), *window, settings));

  EXPECT_GT(script.Peak(), 0.8f) << "the jump took the player up";
  EXPECT_LT(script.Peak(), 1.1f) << "and no higher than a jump on steady frames";
  EXPECT_TRUE(script.OpenedInTheAir());
  const InventoryController* inventory = InventoryController::Instance();
  ASSERT_NE(inventory, nullptr);
  EXPECT_FALSE(inventory->IsClosed()) << "Tab from the window's queue opened the inventory";
  EXPECT_TRUE(player.IsGrounded.Get());
  EXPECT_FLOAT_EQ(player.Health.Current(), fullHealth) << "a jump's landing never hurts";
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowLoopTest, ::testing::ValuesIn(FRAME_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drovanel
