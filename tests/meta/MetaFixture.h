#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "config/AdConfigDto.h"
#include "core/RoutineLauncher.h"
#include "items/GameController.h"
#include "items/ShopController.h"
#include "items/TestItems.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/ContextScope.h"
#include "services/AdController.h"
#include "services/IAdProvider.h"
#include "storage/DateTime.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// An ad network whose readiness and answers the test decides: requests wait until the test
// answers them, oldest first.
class FakeAds : public IAdProvider {
 public:
  struct Request {
    std::string tag;
    Success onSuccess;
    Failure onFail;
  };
  static inline bool loaded = true;
  static inline std::deque<Request> pending;

  void Init() override {}
  void ShowInterstitial(const std::string&) override {}
  void ShowRewardedVideo(const std::string& tag, Success onSuccess, Failure onFail) override {
    pending.push_back({tag, std::move(onSuccess), std::move(onFail)});
  }
  bool IsRewardedVideoLoaded() const override { return loaded; }
  std::string_view TypeName() const override { return "FakeAds"; }

  // Answers the oldest request; false when there is none.
  static bool Answer(bool success) {
    if (pending.empty()) return false;
    Request request = std::move(pending.front());
    pending.pop_front();
    if (success) {
      request.onSuccess();
    } else if (request.onFail) {
      request.onFail("no fill");
    }
    return true;
  }
};

// A world with the small item database, a shop with its inbox, the fake ad network for the two
// reward occasions, the tutorial done, and the content folder `Content()` the tables are read
// from. The UTC clock is set by the test (SetUtc), in seconds since 1970.
class MetaFixture : public ::testing::Test {
 protected:
  static constexpr double T0 = 1'800'000'000.0;
  static constexpr double HOUR = 3600.0;

  MetaFixture() {
    LocalStorage::SetBackend(nullptr);
    AppModel::ResetForTests();
    FakeAds::loaded = true;
    FakeAds::pending.clear();
    AdConfigDto config;
    config.enabledAdsTags = {TagDto{"DailyReward", 1}, TagDto{"RandomGift", 1}};
    config.providersManager = AdProvidersManagerDto{};
    config.providersManager->currentProviderAndroid = "FakeAds";
    AdProviderRegistry registry;
    registry.Register("FakeAds", [](const AdProviderContext&) { return std::make_unique<FakeAds>(); });
    AppModel::ReplaceAdControllerForTests(std::make_unique<AdController>(config, std::move(registry)));
    world->GetClock().SetUtcSource([this] { return _utc; });
    GameObject& go = world.Create("Game");
    game = &go.AddComponent<GameController>();
    game->SetItemDatabase(SmallDatabase());
    world->Services().Provide<GameController>(game);
    shop = &world.Create("Shop").AddComponent<ShopController>();
    RpgData::SetShowTutorial(false);
    WriteContent("InitialInbox.json", "[]");
    WriteContent("DailyRewardData.json",
                 R"({"DailyRewards": [{"Id": "Stone", "Count": 5, "Icon": "icons/Stone"}, {"Id": "Meat", "Count": 2},
                     {"Id": "Plank", "Count": 3}, {"Id": "Axe", "Count": 1}]})");
    WriteContent("RandomGiftData.json", R"({"IntervalInMinutes": 5, "Items": [{"Id": "Stone", "Count": 1},
                     {"Id": "Meat", "Count": 2}, {"Id": "Plank", "Count": 3}, {"Id": "Axe", "Count": 4},
                     {"Id": "Stone", "Count": 5}]})");
    world.Step();
  }
  ~MetaFixture() override {
    FakeAds::pending.clear();
    AppModel::ResetForTests();
    LocalStorage::SetBackend(nullptr);
  }

  void WriteContent(const std::string& name, const std::string& text) {
    std::ofstream(_content.File(name), std::ios::binary) << text;
  }
  void SetUtc(double seconds) { _utc = seconds; }
  static int64_t Ticks(double seconds) {
    return DateTime::UNIX_EPOCH_TICKS + static_cast<int64_t>(seconds * static_cast<double>(DateTime::TICKS_PER_SECOND));
  }

  // A screen object hosting a context of `className`; null when the class gives none.
  template <class T>
  T* Host(const std::string& className, const std::string& name = "Screen") {
    const std::vector<GameObject*> roots = world->Scenes().BuildFromText(
        R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "ContextHost", "fields": {"context": ")" +
            className + R"("}}]}]})",
        "test screen");
    if (roots.size() != 1) return nullptr;
    hosts.push_back(roots.front());
    return roots.front()->GetComponent<ContextHost>()->ContextAs<T>();
  }
  // Destroys the screen built last (its context is handed Deactivate).
  void DestroyLastScreen() {
    world->Destroy(*hosts.back());
    hosts.pop_back();
    world.Step();
  }
  // Steps whole seconds of game time, a frame of 1/10 s at a time.
  void Seconds(double seconds) { world.Step(static_cast<int>(seconds * 10 + 0.5), 0.1f); }

  TempDir _content;
  TestWorld world{_content.Path()};
  GameController* game = nullptr;
  ShopController* shop = nullptr;
  std::vector<GameObject*> hosts;

 private:
  double _utc = T0;
};

}  // namespace drovanel::testing
