// Finishing a station's job at once for coins.
#include "world/ProgressInteractableObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/IShopScreen.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Pays for a skip through Skip.Try and checks every trace it leaves: the coin balance, the
// station's hook, the listeners and the shop. Coins live in static RpgData and not in the scene,
// so each test sets its balance before trying. The fake shop only records which category it was
// asked to open, which shows where a player short of coins is sent. A station accepts a skip only
// after the world has stepped a frame, so ProgressScene does that while it is built.
class FakeShop : public Component, public IShopScreen {
 public:
  bool OpenShop(ShopCategory category) override {
    opened.push_back(category);
    return true;
  }
  std::vector<ShopCategory> opened;
};

// A station whose job ends when the skip goes through.
class Furnace final : public ProgressInteractableObject {
 public:
  void On_SkipSuccessed(int32_t amount) override {
    // The base runs first, so the zeros below are what remains whatever it leaves in the two
    // values.
    ProgressInteractableObject::On_SkipSuccessed(amount);
    Progress.Set(0);
    TimeToFinish.Set(0);
    ++finished;
  }
  int finished = 0;
};

struct ProgressScene {
  // Must stay above the two references, since members are initialised in order and both are
  // created from it.
  testing::TestWorld world;
  FakeShop& shop = world.Create("Shop").AddComponent<FakeShop>();
  Furnace& furnace = world.Create("Furnace").AddComponent<Furnace>();
  ProgressScene() {
    world.Step();  // the station takes charge of its skip on its first frame
    furnace.Progress.Set(0.25f);
    furnace.TimeToFinish.Set(90);
  }
};

// A price of 4: the player's coins, whether the skip goes through, and what is left.
struct SkipCase {
  int32_t coins;
  bool skipped;
  int32_t left;
};
class ProgressSkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(ProgressSkipTest, ExactlyThePriceIsEnoughAndOneCoinLessSendsThePlayerToTheShop) {
  ProgressScene s;
  RpgData::Coins().Set(GetParam().coins);
  std::vector<int32_t> heard;
  s.furnace.Skip.AddListener([&](int32_t amount) { heard.push_back(amount); });

  EXPECT_EQ(s.furnace.Skip.Try(4), GetParam().skipped);
  EXPECT_EQ(RpgData::Coins().Get(), GetParam().left);
  EXPECT_EQ(s.furnace.finished, GetParam().skipped ? 1 : 0);
  EXPECT_EQ(heard, GetParam().skipped ? std::vector<int32_t>{4} : std::vector<int32_t>{});
  EXPECT_EQ(s.shop.opened,
            GetParam().skipped ? std::vector<ShopCategory>{} : std::vector<ShopCategory>{ShopCategory::Money});
  EXPECT_FLOAT_EQ(s.furnace.Progress.Get(), GetParam().skipped ? 0.f : 0.25f)
      << "a refused skip leaves the job running";
}
// With 4 coins 4 - 4 leaves 0, the tightest balance that passes; with 10 the rest is 6. Refused
// balances of 3 and 0 stay untouched.
INSTANTIATE_TEST_SUITE_P(Balances, ProgressSkipTest,
                         ::testing::Values(SkipCase{4, true, 0}, SkipCase{3, false, 3}, SkipCase{10, true, 6},
                                           SkipCase{0, false, 0}));

TEST(ProgressInteractableObject, ANegativePriceIsRefusedAndHandsOutNoCoins) {
  ProgressScene s;
  testing::LogCapture log;
  RpgData::Coins().Set(5);
  // Subtracting -10 from 5 would give 15, so the unchanged 5 shows that no coins were handed out.
  EXPECT_FALSE(s.furnace.Skip.Try(-10));
  EXPECT_EQ(RpgData::Coins().Get(), 5);
  EXPECT_EQ(s.furnace.finished, 0);
  EXPECT_EQ(log.CountContaining("skip for -10 coins"), 1u);
}

TEST(ProgressInteractableObject, StartsIdleAndItsSkipIsRefusedBeforeItsFirstFrame) {
  testing::TestWorld world;
  auto& station = world.Create("Anvil").AddComponent<ProgressInteractableObject>();
  EXPECT_EQ(station.Progress.Get(), 0.f);
  EXPECT_EQ(station.TimeToFinish.Get(), 0.f);
  RpgData::Coins().Set(10);
  // Ten coins cover a price of 4, so only the missing frame can cause this refusal; after the step
  // the same call leaves 6.
  EXPECT_FALSE(station.Skip.Try(4)) << "nobody guards it yet";
  world.Step();
  EXPECT_TRUE(station.Skip.Try(4));
  EXPECT_EQ(RpgData::Coins().Get(), 6);
}

}  // namespace
}  // namespace drovanel
