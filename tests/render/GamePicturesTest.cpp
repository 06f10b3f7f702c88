// Pictures of the game as a player sees it, drawn by the executable offscreen at 1280 x 720, and
// checked against where the game's own layout puts things: sky above the horizon, the island
// below it, the vitals and the crosshair on the HUD; with the inventory open, its slots.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "items/InventoryController.h"
#include "items/Slot.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "render/GameSceneWorld.h"
#include "render/OffscreenGame.h"
#include "render/RenderFixture.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

constexpr int SHOT_WIDTH = 1280;
constexpr int SHOT_HEIGHT = 720;
// Enough for the sign-in, the loading and the island start of a player who has seen the intro
// (the tutorial's question is still to come), and a few seconds on the island.
constexpr const char* FRAMES = "480";

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool Load(const std::string& file) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
  }
  // A pixel at screen coordinates (from the bottom-left corner, y up, as the game counts them).
  testing::Pixel At(int x, int y) const {
    const size_t row = static_cast<size_t>(height - 1 - y),
                 i = (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f};
  }
  // The share of pixels of a screen rectangle that pass `test`.
  template <class F>
  float Share(int x0, int y0, int x1, int y1, F test) const {
    int passed = 0, all = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2, ++all)
        if (test(At(x, y))) ++passed;
    return all ? static_cast<float>(passed) / static_cast<float>(all) : 0.f;
  }
};

bool IsSky(const testing::Pixel& p) { return p.b > 0.55f && p.b > p.r + 0.15f && p.b >= p.g; }
bool IsLand(const testing::Pixel& p) { return p.g > p.b + 0.05f; }  // grass, sand, trunks, rock in light
bool IsRed(const testing::Pixel& p) { return p.r > 0.55f && p.r > p.g + 0.35f && p.r > p.b + 0.35f; }
bool IsBright(const testing::Pixel& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; }

// Where the game scene lays out a widget on a 1280 x 720 screen, with the inventory open or not.
class Layout {
 public:
  explicit Layout(bool inventoryOpen) : _scene(SHOT_WIDTH, SHOT_HEIGHT), _world(_scene.World()) {
    _loaded = _scene.Loaded();
    if (!_loaded) return;
    if (inventoryOpen) {
      _world.Step(40);  // the inventory refuses changes within half a second of the last one
      if (InventoryController* inventory = InventoryController::Instance())
        _loaded = inventory->SetState.Try(InventoryState::Normal);
    }
    _world.Step(3);
  }
  bool Loaded() const { return _loaded; }
  Rect Of(const std::string& name) {
    for (RectTransform* r : _world->FindObjectsOfType<RectTransform>())
      if (r->Object().Name() == name && r->Object().ActiveInHierarchy()) return r->ScreenRect();
    return {};
  }
  std::vector<Rect> Slots() {
    std::vector<Rect> out;
    for (Slot* s : _world->FindObjectsOfType<Slot>())
      if (s->Object().ActiveInHierarchy()) out.push_back(s->Object().GetComponent<RectTransform>()->ScreenRect());
    return out;
  }

 private:
  testing::GameSceneWorld _scene;
  testing::TestWorld& _world;
  bool _loaded = false;
};

class GamePicturesTest : public testing::RenderFixture {
 protected:
  // Runs the game to its last frame and loads the picture of it; empty on failure (reported).
  Picture Draw(const std::string& name, const std::string& extra = "") {
    const std::string file = data.Path() + "/" + name + ".png";
    EXPECT_EQ(testing::RunOffscreenGame("prefs --data-dir '" + data.Path() + "/" + name +
                                        "' set ostrik_show_intro bool false")
                  .exitCode,
              0);
    const testing::GameRun run = testing::RunOffscreenGame(
        "--content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() + "/" + name +
        "' --config-server http://127.0.0.1:9 --frames " + FRAMES + " " + extra + " --screenshot '" + file + "'");
    const std::string& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_NE(output.find("in scene \"GameSceneDrovanelIsland\""), std::string::npos) << "the run ended on the island\n"
                                                                                      << output;
    Picture picture;
    EXPECT_TRUE(picture.Load(file)) << "no picture at " << file << "\n" << output;
    EXPECT_EQ(picture.width, SHOT_WIDTH);
    EXPECT_EQ(picture.height, SHOT_HEIGHT);
    if (picture.width != SHOT_WIDTH || picture.height != SHOT_HEIGHT) picture = {};
    return picture;
  }
  testing::TempDir data;
};

TEST_F(GamePicturesTest, FromTheSpawnPointThePlayerSeesSkyIslandAndHud) {
  const Picture shot = Draw("island");
  ASSERT_FALSE(shot.rgba.empty());
  // Above the horizon, away from the palm beside the spawn point: sky.
  EXPECT_GT(shot.Share(420, 560, 860, 700, IsSky), 0.9f);
  // Below it: the island, not sky and not the clear colour.
  EXPECT_GT(shot.Share(300, 40, 800, 300, IsLand), 0.9f);
  EXPECT_LT(shot.Share(300, 40, 800, 300, IsSky), 0.02f);

  Layout layout(false);
  ASSERT_TRUE(layout.Loaded());
  // A new game starts with the stone hatchet in hand, which has the default crosshair: its upper
  // arm (the centre of the four-armed crosshair is left clear).
  const Rect health = layout.Of("HealthBar"), crosshair = layout.Of("ArmUp");
  ASSERT_GT(health.width, 100.f);
  ASSERT_GT(crosshair.width, 2.f);
  EXPECT_GT(
      shot.Share(static_cast<int>(health.x) + 4, static_cast<int>(health.y) + 4,
                 static_cast<int>(health.x + health.width) - 4, static_cast<int>(health.y + health.height) - 4, IsRed),
      0.6f)
      << "a full health bar where the HUD lays it out";
  EXPECT_TRUE(IsBright(shot.At(static_cast<int>(crosshair.x + crosshair.width / 2),
                               static_cast<int>(crosshair.y + crosshair.height / 2))))
      << "the crosshair in the middle of the screen";
}

TEST_F(GamePicturesTest, WithTheInventoryOpenItsSlotsAreWhereTheLayoutPutsThem) {
  const std::string script = data.Path() + "/open-inventory.json";
  std::ofstream(script) << R"([{"t": 1, "tap": "Inventory", "duration": 0.1}])";
  const Picture shot = Draw("inventory", "--input-script '" + script + "'");
  ASSERT_FALSE(shot.rgba.empty());
  const Picture closed = Draw("closed");
  ASSERT_FALSE(closed.rgba.empty());

  Layout layout(true);
  ASSERT_TRUE(layout.Loaded());
  const std::vector<Rect> slots = layout.Slots();
  ASSERT_GE(slots.size(), 16u) << "pocket, bag and the character's eight";
  // Each slot's left edge (inside its rim, beside any icon, above the durability bar) is the
  // slot's dark backing, which the same screen without the inventory does not show.
  auto slotLike = [](const testing::Pixel& p) { return p.r < 0.3f && p.g < 0.3f && p.b < 0.3f; };
  int shown = 0, hiddenWhenClosed = 0;
  for (const Rect& r : slots) {
    ASSERT_GE(r.x, 0.f);
    ASSERT_LE(r.x + r.width, static_cast<float>(SHOT_WIDTH));
    const int x0 = static_cast<int>(r.x) + 3, x1 = x0 + 3, y0 = static_cast<int>(r.y) + 20, y1 = y0 + 24;
    if (shot.Share(x0, y0, x1, y1, slotLike) > 0.9f) ++shown;
    if (closed.Share(x0, y0, x1, y1, slotLike) < 0.5f) ++hiddenWhenClosed;
  }
  EXPECT_EQ(shown, static_cast<int>(slots.size())) << "every slot drawn where it is laid out";
  EXPECT_GE(hiddenWhenClosed, static_cast<int>(slots.size()) - 2) << "and not there while the inventory is closed";
  // Between the two windows the island still shows through.
  EXPECT_FALSE(slotLike(shot.At(SHOT_WIDTH / 2, 80)));
}

// Turned from the spawn point to look west along the beach, the sea fills the lower left: its
// own colour, not the fog's and not the sky's above the horizon.
TEST_F(GamePicturesTest, LookingOutToSeaTheWaterStandsApartFromFogAndSky) {
  const std::string script = data.Path() + "/look-out-to-sea.json";
  std::ofstream(script) << R"([{"t": 0.5, "axis": "Mouse X", "value": 1}, {"t": 1.1, "axis": "Mouse X"}])";
  const Picture shot = Draw("sea", "--input-script '" + script + "'");
  ASSERT_FALSE(shot.rgba.empty());
  const testing::Pixel fog{0.7f, 0.8f, 0.88f};  // the island's fog colour
  auto apart = [](const testing::Pixel& a, const testing::Pixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  auto water = [&](const testing::Pixel& p) { return p.b > p.r + 0.3f && apart(p, fog) > 0.45f; };
  EXPECT_GT(shot.Share(40, 240, 400, 310, water), 0.9f) << "the sea below the horizon, left of the beach";
  // The sky over the same stretch of horizon looks nothing like it.
  EXPECT_GT(shot.Share(40, 440, 400, 500, IsSky), 0.9f);
  EXPECT_LT(shot.Share(40, 440, 400, 500, water), 0.02f);
}

}  // namespace
}  // namespace drovanel
