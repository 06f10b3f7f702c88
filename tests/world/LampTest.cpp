// A lamp's light: switched by hand, and by the time of day in the modes that follow it.
#include "world/Lamp.h"

#include <gtest/gtest.h>

#include "core/ITimeOfDay.h"
#include "firstperson/FirstPersonScene.h"
#include "platform/graphics/Light.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// Checks Lamp::IsOn after interaction and after changes of a settable clock. LampScene creates
// FakeClock, builds the lamp and its bulb from scene text, and runs one step, so each test starts
// after the lamp's first frame. From there tests either call Use or set the clock's state. The
// result is read straight after the set, with no step between, so the lamp has to respond to the
// change itself rather than on its next frame.
class FakeClock : public Component, public ITimeOfDay {
 public:
  Value<TimeOfDay>& State() override { return state; }
  Value<TimeOfDay> state{TimeOfDay::Day};
};

struct LampScene {
  testing::FirstPersonScene fp;
  // Declared after fp because members are initialised in declaration order and the clock is
  // created in fp's world.
  FakeClock& clock = fp.world.Create("Clock").AddComponent<FakeClock>();
  Lamp* lamp = nullptr;

  explicit LampScene(const char* mode, bool withLight = true) {
    // Without the light only the reference is left out; the Bulb child and its Light are still
    // built.
    const std::string light = withLight ? R"(, "m_Light": {"ref": "bulb"})" : "";
    const auto roots = fp.world->Scenes().BuildFromText(R"({"objects": [{"id": "lamp", "name": "Lamp",
        "components": [{"type": "BoxCollider"}, {"type": "Lamp", "fields": {"m_Mode": ")" +
                                                            std::string(mode) + "\"" + light + R"(}}],
        "children": [{"id": "bulb", "name": "Bulb", "components": [{"type": "Light", "fields": {"type": "Point"}}]}]}]})",
                                                        "lamp");
    lamp = roots.at(0)->GetComponent<Lamp>();
    fp.world.Step();
  }
  void Use() { lamp->OnInteract(*fp.player, *fp.manager); }
};

// Whether the lamp shines after its first frame by day, after nightfall, and after dawn.
struct ModeCase {
  const char* mode;
  bool atNight;  // after nightfall
};
class LampModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LampModeTest, EveryLampStartsDarkByDayAndOnlyTheFollowersLightAtNightfall) {
  LampScene s(GetParam().mode);
  EXPECT_FALSE(s.lamp->IsOn());
  s.clock.state.Set(TimeOfDay::Night);
  EXPECT_EQ(s.lamp->IsOn(), GetParam().atNight);
  s.clock.state.Set(TimeOfDay::Day);
  EXPECT_FALSE(s.lamp->IsOn());
}
INSTANTIATE_TEST_SUITE_P(Modes, LampModeTest,
                         ::testing::Values(ModeCase{"TimeOfDay_Dependent", true}, ModeCase{"Manual", false},
                                           ModeCase{"Both", true}));

TEST(Lamp, UsingItTogglesTheLightInEveryModeAndALampLitAtNightStartsOn) {
  for (const char* mode : {"TimeOfDay_Dependent", "Manual", "Both"}) {
    LampScene s(mode);
    s.Use();
    EXPECT_TRUE(s.lamp->IsOn()) << mode;
    s.Use();
    EXPECT_FALSE(s.lamp->IsOn()) << mode;
  }
  LampScene night("Manual");
  // Night is set before the late lamp exists, so it sees no change of state. Manual does not
  // follow nightfall, which leaves its first frame as the cause of the light.
  night.clock.state.Set(TimeOfDay::Night);
  auto& late = night.fp.world.Create("Late lamp");
  auto& bulb = night.fp.world.Create("Late bulb", &late).AddComponent<Light>();
  auto& lamp = late.AddComponent<Lamp>();
  lamp.m_Mode = Lamp::Mode::Manual;
  lamp.m_Light = &bulb;
  night.fp.world.Step();
  EXPECT_TRUE(lamp.IsOn()) << "switched on at its first frame because it is night";
}

TEST(Lamp, WithoutALightItSaysSoInsteadOfSwitching) {
  // Capturing starts before the scene is built because the first message comes from the lamp's
  // first frame; Use adds the second.
  testing::LogCapture log;
  LampScene s("Manual", false);
  EXPECT_EQ(log.CountContaining("No Light component assigned to this Lamp!"), 1u);
  s.Use();
  EXPECT_EQ(log.CountContaining("No Light component assigned to this Lamp!"), 2u);
  EXPECT_FALSE(s.lamp->IsOn());
}

}  // namespace
}  // namespace drovanel
