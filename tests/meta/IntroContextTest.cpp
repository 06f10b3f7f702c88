/*
 * Builds a small intro scene from JSON text and plays it in simulated time, checking the typed
 * read-out, the hand-over to the dialog, the end of the intro and the music fade. Control runs
 * from the read-out to the dialog, whose closing phrase calls the over controller, which clears a
 * stored flag and loads the next scene. The scene has no layout, so the tests read the contexts
 * directly and call their commands by hand. World, store and event counting come from
 * MetaScreenFixture.
 */
#include "meta/IntroContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/DialogContext.h"
#include "meta/MetaScreenFixture.h"
#include "meta/TypoPlayer.h"
#include "platform/audio/AudioSource.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// The intro's parts without its layout: the read-out screen, a dialog box, the typing sounds, the
// intro's dialog (unless left out) and the end of the intro.
std::string IntroParts(bool withDialog) {
  // The phrase's action names its target by the id "over", an object that comes later in the text.
  // That object stays when the dialog is left out, so the intro can still end. Both pieces before
  // it end in a comma, which keeps the JSON valid either way. The 100 sound sources leave room for
  // a channel number as high as the 79 characters typed.
  return std::string(R"({"objects": [
    {"name": "Typing", "components": [{"type": "TypoPlayer", "fields": {"_clips": ["impacts/arrow_wood_1"], "_sourceCount": 100}}]},
    {"name": "Dialog", "components": [{"type": "ContextHost", "fields": {"context": "DialogContext"}}]},)") +
         (withDialog ? R"({"name": "IntroDialog", "components": [{"type": "IntroDialog", "fields": {"Phrases": [
       {"NameKey": "IntroPilotNameKey", "TextKey": "IntroPhrase1Key"},
       {"NameKey": "IntroSurvivorNameKey", "TextKey": "IntroPhrase3Key", "Action": [{"target": {"ref": "over"}, "call": "OverAction"}]}]}}]},)"
                     : "") +
         R"({"id": "over", "name": "Over", "components": [{"type": "IntroOverController"}]},
    {"name": "Readout", "components": [{"type": "ContextHost", "fields": {"context": "IntroContext"}}]}]})";
}

class IntroContextTest : public testing::MetaScreenFixture {
 protected:
  // Must run before `typing` or `dialog` is used, as both are null until then. The pointers are
  // borrowed from the world, so don't use them once another scene has replaced this one.
  IntroContext* Build(bool withDialog = true) {
    world->Scenes().BuildFromText(IntroParts(withDialog), "intro test");
    typing = world->FindObjectOfType<TypoPlayer>();
    dialog = DialogContext::I();
    return world->Find("Readout")->GetComponent<ContextHost>()->ContextAs<IntroContext>();
  }
  TypoPlayer* typing = nullptr;
  DialogContext* dialog = nullptr;
};

// Frames of 1 ms: every time below is that exact, give or take the frames each wait rounds up.
TEST_F(IntroContextTest, TheReadOutIsTypedLetterByLetterWithASoundEach) {
  IntroContext* intro = Build();
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(intro->IsEnabled());
  EXPECT_EQ(Reported("IntroStart"), 1);
  std::vector<std::string> firstLine;
  double started = -1, line4Done = -1, line5Begun = -1, lastTyped = -1, bgHidden = -1, screenOff = -1, opened = -1;
  int sounds = 0;
  // The cap is 16 s of game time. The loop normally ends sooner, when the dialog opens at about
  // 10.4 + 2.05 + 1 + 1.5 = 14.95 s.
  for (int frame = 1; frame <= 16000 && opened < 0; ++frame) {
    world.Step(1, 0.001f);
    const double t = frame * 0.001;
    // A letter stands for about 50 frames, so the text is recorded only when it differs from the
    // last entry.
    if (firstLine.empty() || firstLine.back() != intro->Line(1))
      if (!intro->Line(1).empty()) firstLine.push_back(intro->Line(1));
    if (started < 0 && intro->TextStarted()) started = t;
    if (line4Done < 0 && intro->Line(4) == "A345BL") line4Done = t;
    if (line5Begun < 0 && !intro->Line(5).empty()) line5Begun = t;
    if (lastTyped < 0 && intro->Line(10) == "Unknown") lastTyped = t;
    if (bgHidden < 0 && intro->HideBg()) bgHidden = t;
    if (screenOff < 0 && !intro->IsEnabled()) screenOff = t;
    if (opened < 0 && dialog->IsEnabled()) opened = t;
    // This overwrites rather than adds: the channel number itself serves as the running count of
    // sounds.
    sounds = typing->CurrentChannel();
  }
  EXPECT_EQ(firstLine, (std::vector<std::string>{"A", "Al", "Alt", "Alti", "Altit", "Altitu", "Altitud", "Altitude",
                                                 "Altitude:"}));
  EXPECT_EQ(sounds, 79) << "one typing sound per character of the ten lines";
  const std::vector<std::string> lines{"Altitude:",     "7986 ft", "Aircraft No.:", "A345BL",    "Date:",
                                       "June 15, 2018", "Time:",   "14:23",         "Location:", "Unknown"};
  for (size_t k = 1; k <= 10; ++k) EXPECT_EQ(intro->Line(k), lines[k - 1]);
  EXPECT_NEAR(started, 2.0, 0.01);
  EXPECT_NEAR(line5Begun - line4Done, 0.55, 0.01) << "the last letter's 0.05 s and the line's 0.5 s pause";
  // 2 s of delay, 78 letter waits of 0.05 s (3.9 s) and nine line pauses of 0.5 s (4.5 s) give
  // 10.4 s when the 79th letter appears. The wide tolerance covers the frame rounding of all those
  // waits.
  EXPECT_NEAR(lastTyped, 10.4, 0.2);
  EXPECT_NEAR(bgHidden - lastTyped, 2.05, 0.01) << "2 s after the last line";
  EXPECT_NEAR(screenOff - bgHidden, 1.0, 0.01);
  EXPECT_NEAR(opened - screenOff, 1.5, 0.01);
  EXPECT_EQ(dialog->TextKey(), "IntroPhrase1Key");
}

TEST_F(IntroContextTest, TheClosingPhraseEndsTheIntroTwoSecondsLaterWithTheFlagCleared) {
  Build();
  ASSERT_TRUE(world.StepUntil([&] { return dialog->IsEnabled(); }, 200, 0.1f));
  Seconds(1.6);
  dialog->OnClickCmd();   // the closing phrase runs OverAction
  dialog->SkipCommand();  // the box is closing already: nothing more
  // The default passed is true, so a missing key also reads as true; only a stored false can
  // satisfy the later check.
  EXPECT_TRUE(LocalStorage::GetBool(IntroOverController::SHOW_INTRO_KEY, true)) << "not before the 2 s";
  Seconds(1.9);
  EXPECT_TRUE(LocalStorage::GetBool(IntroOverController::SHOW_INTRO_KEY, true));
  // Brings the time since the click to 2.1 s, just past the 2 s delay.
  Seconds(0.2);
  EXPECT_FALSE(LocalStorage::GetBool(IntroOverController::SHOW_INTRO_KEY, true));
  ASSERT_TRUE(world.StepUntil([&] { return world->Scenes().ActiveSceneName() == "LoadScene"; }, 50, 0.1f));
}

TEST_F(IntroContextTest, AnIntroWithoutItsDialogIsReportedOnceAndEndsAnyway) {
  // Has to exist before Build, or a message logged while the scene is built would be missed.
  testing::LogCapture log;
  Build(/*withDialog=*/false);
  ASSERT_TRUE(world.StepUntil([&] { return world->Scenes().ActiveSceneName() == "LoadScene"; }, 300, 0.1f));
  EXPECT_EQ(log.CountContaining("The intro scene has no IntroDialog"), 1u);
  EXPECT_FALSE(LocalStorage::GetBool(IntroOverController::SHOW_INTRO_KEY, true));
}

TEST_F(IntroContextTest, TheMusicFadesOnAwakeOrOnlyWhenAsked) {
  world->Scenes().BuildFromText(R"({"objects": [
    {"id": "a", "name": "Eager", "components": [{"type": "AudioSource", "fields": {"volume": 0.2}},
      {"type": "IntroAudioFade", "fields": {"_audio": {"ref": "a"}, "_fadeTo": 1, "_duration": 1}}]},
    {"id": "b", "name": "Patient", "components": [{"type": "AudioSource", "fields": {"volume": 0.2}},
      {"type": "IntroAudioFade", "fields": {"_audio": {"ref": "b"}, "_fadeTo": 0, "_duration": 2, "_fadeOnAwake": false}}]}]})",
                                "fade test");
  AudioSource* eager = world->Find("Eager")->GetComponent<AudioSource>();
  AudioSource* patient = world->Find("Patient")->GetComponent<AudioSource>();
  Seconds(0.5);
  // Halfway through the 1 s fade: 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(eager->Volume(), 0.6f, 0.06f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(eager->Volume(), 1.f);
  EXPECT_FLOAT_EQ(patient->Volume(), 0.2f) << "no fade until asked";
  world->Find("Patient")->GetComponent<IntroAudioFade>()->Fade();
  Seconds(1.0);
  // Halfway from 0.2 to 0 over 2 s. One frame changes the volume by 0.01, so the tolerance allows
  // two frames.
  EXPECT_NEAR(patient->Volume(), 0.1f, 0.02f);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(patient->Volume(), 0.f);
}

}  // namespace
}  // namespace drovanel
