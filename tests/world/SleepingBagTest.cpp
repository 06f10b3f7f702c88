// Sleeping in a bag: only at night, the night run fast to the wake-up hour, the player back where
// they stood, and the bag the place a death brings them back to.
#include "world/SleepingBag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "firstperson/FirstPersonScene.h"
#include "player/PlayerDeathHandler.h"
#include "platform/scene/Transform.h"
#include "storage/LocalStorage.h"
#include "testkit/LogCapture.h"
#include "world/PlayerSleepHandler.h"

namespace drovanel {
namespace {

// A clock that only moves when set (as the sleep does), day from 8:30 to 20:30.
class SettableClock : public Component, public ITimeOfDay {
 public:
  Value<TimeOfDay>& State() override { return state; }
  float NormalizedTime() const override { return time; }
  int32_t CurrentHour() const override { return static_cast<int32_t>(std::floor(time * 24)); }
  void SetNormalizedTime(float t) override {
    time = t - std::floor(t);
    ++sets;
    state.Set(time > 8.5f / 24 && time < 20.5f / 24 ? TimeOfDay::Day : TimeOfDay::Night);
  }
  void SetHour(float hour) { SetNormalizedTime(hour / 24); }
  Value<TimeOfDay> state{TimeOfDay::Day};
  float time = 0.5f;
  int sets = 0;

 protected:
  void Awake() override { ProvideService<ITimeOfDay>(*this); }
};

struct SleepScene {
  testing::FirstPersonScene fp;
  SettableClock& clock = fp.world.Create("Clock").AddComponent<SettableClock>();
  PlayerSleepHandler& sleeper = fp.playerObject->AddComponent<PlayerSleepHandler>();
  GameObject& hands = fp.world.Create("Hands", fp.playerObject);
  SleepingBag* bag = nullptr;

  SleepScene() {
    sleeper.m_ObjectsToDisable = {Ref<GameObject>(&hands)};
    GameObject& bagObject = fp.world.Create("Bag");
    bagObject.GetTransform().SetPosition({4, 0, 2});
    bagObject.GetTransform().SetEulerAngles({0, 90, 0});
    bag = &bagObject.AddComponent<SleepingBag>();
    bag->m_SpawnPosOffset = {0, 0.5f, 1};
    bag->m_SleepPosOffset = {0, 0.3f, 0};
    bag->m_SleepRotOffset = {-80, 0, 0};
    fp.playerObject->GetTransform().SetPosition({1, 0, 1});
    fp.playerObject->GetTransform().SetEulerAngles({0, 30, 0});
    fp.world.Step();
  }
  void Use() { bag->OnInteract(*fp.player, *fp.manager); }
  bool Asleep() { return fp.player->Sleep.Active(); }
  // Runs frames until the player is up again; false when that takes longer than `seconds`.
  bool SleepThrough(float seconds = 60) {
    return fp.world.StepUntil([&] { return !Asleep(); }, static_cast<int>(seconds * 60));
  }
};

TEST(SleepingBag, TheSpotsFollowTheBagsPlacement) {
  SleepScene s;
  // Turned 90 degrees about y, the bag's forward (+z) points along +x.
  EXPECT_NEAR(glm::length(s.bag->SpawnPosOffset() - Vector3(5, 0.5f, 2)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(s.bag->SleepPosition() - Vector3(4, 0.3f, 2)), 0.f, 1e-4f);
  const Vector3 up = s.bag->SleepRotation() * Vector3(0, 0, 1);
  EXPECT_GT(up.y, 0.9f) << "lying with the face up";
}

TEST(SleepingBag, ByDayUsingItDoesNothing) {
  SleepScene s;
  s.clock.SetHour(12);
  s.Use();
  EXPECT_FALSE(s.Asleep());
  EXPECT_TRUE(s.hands.ActiveSelf());
  EXPECT_NEAR(s.clock.time, 0.5f, 1e-6f);
}

TEST(SleepingBag, AtNightTheNightRunsToTheWakeUpHourAndThePlayerGetsUpWhereTheyStood) {
  SleepScene s;
  s.clock.SetHour(22);
  const Vector3 stood = s.fp.playerObject->GetTransform().Position();
  const Quaternion facing = s.fp.playerObject->GetTransform().Rotation();
  const float before = s.clock.time;
  s.Use();
  ASSERT_TRUE(s.Asleep());
  EXPECT_FALSE(s.hands.ActiveSelf()) << "the listed objects are off while asleep";
  // The first frame ran at once, at the full speed: a frame's worth of 0.33 days a second.
  EXPECT_NEAR(s.clock.time - before, s.fp.world->GetClock().DeltaTime() * 0.33f, 1e-4f);
  s.fp.world.Step(30);
  EXPECT_LT(glm::length(s.fp.playerObject->GetTransform().Position() - s.bag->SleepPosition()), 0.1f)
      << "the body lies on the bag";
  s.Use();  // again while asleep: nothing
  EXPECT_FALSE(s.fp.player->StartSleeping.Try(Ref<SleepingBag>(s.bag)));

  ASSERT_TRUE(s.SleepThrough());
  EXPECT_EQ(s.clock.CurrentHour(), 8);
  EXPECT_EQ(s.clock.State().Get(), TimeOfDay::Night) << "woken at 8:00, before the day begins";
  EXPECT_EQ(s.fp.playerObject->GetTransform().Position(), stood);
  EXPECT_NEAR(std::abs(glm::dot(s.fp.playerObject->GetTransform().Rotation(), facing)), 1.f, 1e-6f);
  EXPECT_TRUE(s.hands.ActiveSelf());
  EXPECT_EQ(s.fp.player->LastSleepPosition.Get(), s.bag->SpawnPosOffset());
  EXPECT_EQ(s.sleeper.NightsSlept(), 1);
}

TEST(SleepingBag, TheClockSlowsTowardTheMorning) {
  SleepScene s;
  s.clock.SetHour(2);
  s.Use();
  float last = s.clock.time, first = -1, latest = 0;
  while (s.Asleep() && s.clock.CurrentHour() != 8) {
    s.fp.world.Step();
    const float step = s.clock.time - last;
    last = s.clock.time;
    if (first < 0) first = step;
    if (step > 0) latest = step;
  }
  EXPECT_LT(latest, first / 3) << "the last steps of the night are much slower than the first";
  EXPECT_GE(latest, PlayerSleepHandler::MIN_SPEED * s.fp.world->GetClock().DeltaTime() * 0.999f);
}

TEST(PlayerSleepHandler, HoursToSleepCountFromTheHourLyingDown) {
  SleepScene s;
  const struct { int hour, hours; } table[] = {{22, 10}, {2, 6}, {19, 13}, {23, 9}, {0, 8}, {8, 0}};
  for (const auto& row : table) EXPECT_EQ(s.sleeper.HoursToSleep(row.hour), row.hours) << row.hour;
}

TEST(PlayerSleepHandler, AtTheWakeUpHourItSkipsTheNightAndABadHourIsReportedOnce) {
  SleepScene s;
  s.clock.SetHour(8.2f);
  const int sets = s.clock.sets;
  s.Use();
  ASSERT_TRUE(s.Asleep());
  ASSERT_TRUE(s.SleepThrough(5));
  EXPECT_EQ(s.clock.sets, sets) << "the clock was not moved";

  testing::LogCapture log;
  testing::FirstPersonScene other;
  GameObject& late = other.world.Create("Late");
  late.SetActive(false);
  auto& handler = late.AddComponent<PlayerSleepHandler>();
  handler.m_GetUpHour = 30;
  late.SetActive(true);
  EXPECT_EQ(handler.m_GetUpHour, PlayerSleepHandler::DEFAULT_GET_UP_HOUR);
  EXPECT_EQ(log.CountContaining("m_GetUpHour is 30"), 1u);
}

TEST(PlayerSleepHandler, ADeathAfterSleepingBringsThePlayerBackAtTheBag) {
  SleepScene s;
  auto& death = s.fp.playerObject->AddComponent<PlayerDeathHandler>();
  s.clock.SetHour(23);
  s.Use();
  ASSERT_TRUE(s.SleepThrough());
  s.fp.playerObject->GetTransform().SetPosition({-30, 0, 40});
  death.Respawn(true);
  EXPECT_EQ(s.fp.playerObject->GetTransform().Position(), s.bag->SpawnPosOffset());
}

TEST(PlayerSleepHandler, TheBagSleptInIsWrittenToThePlayerRecordAndRestoredAtTheNextStart) {
  std::string stored;
  {
    SleepScene s;
    s.clock.SetHour(23);
    s.Use();
    ASSERT_TRUE(s.SleepThrough());
    stored = LocalStorage::GetString(PlayerSleepHandler::SLEEP_POSITION_KEY, "");
    const std::optional<Vector3> read = PlayerSleepHandler::StoredSleepPosition();
    ASSERT_TRUE(read) << stored;
    EXPECT_NEAR(glm::length(*read - s.bag->SpawnPosOffset()), 0.f, 1e-5f) << stored;
  }
  // The next run: a fresh scene on a device whose store kept the text.
  testing::FirstPersonScene next;
  LocalStorage::SetString(PlayerSleepHandler::SLEEP_POSITION_KEY, stored);
  auto& death = next.playerObject->AddComponent<PlayerDeathHandler>();
  next.playerObject->AddComponent<PlayerSleepHandler>();
  next.playerObject->GetTransform().SetPosition({-30, 0, 40});
  death.Respawn(true);
  EXPECT_NEAR(glm::length(next.playerObject->GetTransform().Position() - Vector3(5, 0.5f, 2)), 0.f, 1e-5f)
      << "at the first run's bag";
}

// What the record may hold under the key, and where a death then brings the player back: a
// text that is not three finite numbers is reported once, naming the key, and the player goes
// to the spawn point (none in this scene: where they fell); the text is left as it was.
TEST(PlayerSleepHandler, AStoredRespawnPointThatDoesNotReadIsReportedAndLeftAlone) {
  const Vector3 fell(-30, 0, 40);
  const struct {
    const char* text;
    bool reads;
    Vector3 respawn;
  } table[] = {{"-7 1 3", true, {-7, 1, 3}},
               {"-7.5e0 1 3.25", true, {-7.5f, 1, 3.25f}},
               {"", false, fell},
               {"beside the bag", false, fell},
               {"1 2", false, fell},
               {"1 2 3 4", false, fell},
               {"nan 0 0", false, fell},
               {"1 inf 0", false, fell}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.text);
    testing::FirstPersonScene scene;
    LocalStorage::SetString(PlayerSleepHandler::SLEEP_POSITION_KEY, row.text);
    testing::LogCapture log;
    auto& death = scene.playerObject->AddComponent<PlayerDeathHandler>();
    scene.playerObject->AddComponent<PlayerSleepHandler>();
    scene.playerObject->GetTransform().SetPosition(fell);
    death.Respawn(true);
    EXPECT_EQ(scene.playerObject->GetTransform().Position(), row.respawn);
    EXPECT_EQ(log.CountContaining(PlayerSleepHandler::SLEEP_POSITION_KEY), row.reads ? 0u : 1u);
    EXPECT_EQ(LocalStorage::GetString(PlayerSleepHandler::SLEEP_POSITION_KEY, "?"), row.text);
  }
}

}  // namespace
}  // namespace drovanel
