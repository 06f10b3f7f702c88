// The island's clock: day and night by the hour, what it publishes and when, the lighting at key
// hours, and bad settings.
#include "creatures/daynight/TimeOfDayClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Services.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"
#include "world/Lamp.h"

namespace drovanel {
namespace {

using testing::TestWorld;

// A world with a sun (on the render settings' object, as the island has it), a moon and a clock
// whose settings a test changes before the first frame.
struct ClockScene {
  TestWorld world;
  RenderSettings* settings = nullptr;
  Light* sun = nullptr;
  Light* moon = nullptr;
  TimeOfDayClock* clock = nullptr;
  std::vector<TimeOfDay> heard;

  explicit ClockScene(bool withMoon = true) {
    GameObject& sunObject = world.Create("Sun");
    sun = &sunObject.AddComponent<Light>();
    settings = &sunObject.AddComponent<RenderSettings>();
    if (withMoon) moon = &world.Create("Moon").AddComponent<Light>();
    clock = &world.Create("Clock").AddComponent<TimeOfDayClock>();
    clock->m_Moon = moon;
    clock->State().AddChangeListener([this] { heard.push_back(clock->State().Get()); });
  }
  void Start() { world.Step(); }
};

float Normalized(float hours) { return hours / 24.f; }

TEST(TimeOfDayClock, DayLiesStrictlyBetweenSunriseAndSunset) {
  ClockScene s;
  s.Start();
  // Time of day (hours) and the state there, with the default 8:30 to 20:30.
  const struct {
    float hour;
    TimeOfDay state;
  } table[] = {{0, TimeOfDay::Night}, {6, TimeOfDay::Night},    {8.5f, TimeOfDay::Night},  {8.51f, TimeOfDay::Day},
               {12, TimeOfDay::Day},  {20.49f, TimeOfDay::Day}, {20.5f, TimeOfDay::Night}, {23.99f, TimeOfDay::Night}};
  for (const auto& row : table) EXPECT_EQ(s.clock->StateAt(Normalized(row.hour)), row.state) << row.hour;
}

TEST(TimeOfDayClock, SettingTheTimeWrapsItIntoTheDayAndSetsTheHour) {
  ClockScene s;
  s.Start();
  const struct {
    float set, time;
    int32_t hour;
  } table[] = {{1.25f, 0.25f, 6}, {-0.25f, 0.75f, 18}, {0.999f, 0.999f, 23}, {NAN, 0, 0}, {INFINITY, 0, 0}};
  for (const auto& row : table) {
    s.clock->SetNormalizedTime(row.set);
    EXPECT_NEAR(s.clock->NormalizedTime(), row.time, 1e-5f) << row.set;
    EXPECT_EQ(s.clock->CurrentHour(), row.hour) << row.set;
  }
}

TEST(TimeOfDayClock, TheFirstFrameStepsAtOnceAndLaterStepsKeepPaceWithPlay) {
  ClockScene s;
  s.Start();
  const float step = 900.f / (4 * 24);
  EXPECT_FLOAT_EQ(s.clock->UpdateTime(), step);
  // The first step counts the update time plus a second.
  EXPECT_NEAR(s.clock->NormalizedTime(), 0.25f + (step + 1) / 900.f, 1e-5f);
  const float before = s.clock->NormalizedTime();
  s.world.Step(60, 0.1f);  // 6 s: not yet a step
  EXPECT_FLOAT_EQ(s.clock->NormalizedTime(), before);
  s.world.Step(40, 0.1f);  // past 9.375 s: one step of the time gathered
  EXPECT_NEAR(s.clock->NormalizedTime(), before + 9.4f / 900.f, 0.2f / 900.f);
}

TEST(TimeOfDayClock, AWholeDayPublishesNightAtStartThenEachChangeOnceAndLogsIt) {
  testing::LogCapture log;
  ClockScene s;
  s.clock->m_DayDuration = 96;  // a second a step with four steps an hour
  s.Start();
  ASSERT_EQ(s.heard, std::vector<TimeOfDay>{TimeOfDay::Night}) << "6:00 is night";
  // The hours at which the state changed, over one day from 6:00.
  std::vector<float> changes;
  for (int i = 0; i < 96 * 60 * 12 / 10; ++i) {
    const size_t count = s.heard.size();
    s.world.Step();
    if (s.heard.size() != count) changes.push_back(s.clock->NormalizedTime() * 24);
  }
  ASSERT_EQ(s.heard, (std::vector<TimeOfDay>{TimeOfDay::Night, TimeOfDay::Day, TimeOfDay::Night, TimeOfDay::Day}));
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 8.5f, 0.3f);
  EXPECT_NEAR(changes[1], 20.5f, 0.3f);
  EXPECT_NEAR(changes[2], 8.5f, 0.3f);
  EXPECT_EQ(log.CountContaining("Day begins at 08:"), 2u);
  EXPECT_EQ(log.CountContaining("Night begins at 20:"), 1u);
  EXPECT_EQ(CurrentTimeOfDay(), TimeOfDay::Day) << "the world's time of day is the clock's";
}

TEST(TimeOfDayClock, AStoppedClockStandsStillButStillLights) {
  ClockScene s;
  s.clock->m_StopTime = true;
  s.clock->m_CurrentHour = 12;
  s.clock->m_SunIntensity = FloatCurve({{0, 0.2f}, {0.5f, 1.2f}, {1, 0.2f}});
  s.Start();
  s.world.Step(200, 0.1f);
  EXPECT_FLOAT_EQ(s.clock->NormalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(s.sun->Intensity(), 1.2f);
}

// The game's own clock template: the lighting at midnight, at noon and at dusk.
TEST(TimeOfDayClock, TheIslandClockLightsByItsGradientsAtKeyHours) {
  TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  GameObject& sunObject = world.Create("Sun");
  Light& sun = sunObject.AddComponent<Light>();
  RenderSettings& settings = sunObject.AddComponent<RenderSettings>();
  GameObject* root = world->Scenes().Instantiate("DayNightCycle");
  ASSERT_NE(root, nullptr);
  auto* clock = root->GetComponent<TimeOfDayClock>();
  ASSERT_NE(clock, nullptr);
  clock->m_StopTime = true;
  world.Step();
  ASSERT_EQ(clock->Sun(), &sun) << "without a sun of its own the clock drives the scene's";
  Light* moon = clock->Moon();
  ASSERT_NE(moon, nullptr);
  const Material* sky = settings.Skybox();
  ASSERT_NE(sky, nullptr) << "the clock's sky is the scene's";

  // Sets the hour and lets the clock take two steps (the ambient follows the sun a step behind).
  const int framesPerStep = static_cast<int>(clock->UpdateTime() / 0.1f) + 2;
  const auto at = [&](float hour) {
    clock->SetNormalizedTime(Normalized(hour));
    world.Step(2 * framesPerStep, 0.1f);
  };
  at(12);
  EXPECT_TRUE(sun.Enabled());
  EXPECT_FALSE(moon->Enabled()) << "no moon by day";
  EXPECT_GT(sun.Intensity(), 1.f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Blend"), 1.f);
  EXPECT_FLOAT_EQ(settings.AmbientIntensity(), 1.f);
  EXPECT_EQ(settings.AmbientSkyColor(), sun.GetColor()) << "at noon the ambient is the sun's colour";
  EXPECT_GT(settings.FogColor().b, 0.8f);

  at(0);
  EXPECT_TRUE(moon->Enabled());
  EXPECT_LT(sun.Intensity(), 0.3f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Blend"), 0.f);
  EXPECT_EQ(settings.AmbientSkyColor(), moon->GetColor()) << "at midnight the ambient is the moon's colour";
  EXPECT_LT(settings.FogColor().r + settings.FogColor().g + settings.FogColor().b, 0.4f);
  EXPECT_NEAR(settings.AmbientIntensity(), sun.Intensity(), 1e-5f);

  at(20.4f);  // dusk: the sun low and red, the fog warm
  EXPECT_GT(sun.GetColor().r, sun.GetColor().b + 0.3f);
  EXPECT_GT(settings.FogColor().r, settings.FogColor().b);
  EXPECT_EQ(clock->State().Get(), TimeOfDay::Day);
}

TEST(TimeOfDayClock, LampsLightUpAtNightfallAndGoOutAtDawn) {
  ClockScene s;
  GameObject& lampObject = s.world.Create("Lamp");
  Light& bulb = s.world.Create("Bulb", &lampObject).AddComponent<Light>();
  bulb.SetType(Light::LightType::Point);
  Lamp& lamp = lampObject.AddComponent<Lamp>();
  lamp.m_Mode = Lamp::Mode::TimeOfDay_Dependent;
  lamp.m_Light = &bulb;
  s.clock->m_CurrentHour = 20;
  s.clock->m_DayDuration = 96;
  s.Start();
  EXPECT_FALSE(lamp.IsOn()) << "20:00 is still day";
  ASSERT_TRUE(s.world.StepUntil([&] { return s.clock->State().Get() == TimeOfDay::Night; }, 60 * 5));
  EXPECT_TRUE(lamp.IsOn());
  ASSERT_TRUE(s.world.StepUntil([&] { return s.clock->State().Get() == TimeOfDay::Day; }, 60 * 60));
  EXPECT_FALSE(lamp.IsOn());
}

TEST(TimeOfDayClock, WithoutAMoonItSaysSoAndNeverRuns) {
  testing::LogCapture log;
  ClockScene s(false);
  s.Start();
  s.world.Step(30, 1.f);
  EXPECT_EQ(log.CountContaining("The moon or sun are not assigned in the inspector!"), 1u);
  EXPECT_FALSE(s.clock->Enabled());
  EXPECT_EQ(s.clock->State().Get(), TimeOfDay::Day);
  EXPECT_TRUE(s.heard.empty());
}

TEST(TimeOfDayClock, BadDayLengthStepsOrStartHourAreReportedOnceAndReplaced) {
  // Setting, bad value, what the log names, and the check on the value used.
  for (int which = 0; which < 3; ++which) {
    testing::LogCapture log;
    ClockScene s;
    const char* key = which == 0 ? "m_DayDuration" : which == 1 ? "m_TimeUpdatePerHour" : "m_CurrentHour";
    if (which == 0) s.clock->m_DayDuration = 0;
    if (which == 1) s.clock->m_TimeUpdatePerHour = -3;
    if (which == 2) s.clock->m_CurrentHour = 30;
    s.Start();
    s.world.Step(100, 0.5f);
    EXPECT_EQ(log.Count(Console::Level::Error), 1u) << key;
    EXPECT_TRUE(log.Contains(Console::Level::Error, key)) << key;
    if (which < 2) EXPECT_FLOAT_EQ(s.clock->UpdateTime(), 900.f / 96) << key;
    if (which == 2) EXPECT_LT(s.clock->NormalizedTime(), Normalized(7.5f)) << "30 wraps to 6:00";
    EXPECT_TRUE(std::isfinite(s.clock->NormalizedTime()));
  }
}

}  // namespace
}  // namespace drovanel
