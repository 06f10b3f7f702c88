/*
 * Drives the settings screen the way a player reaches it, from the pause menu, and checks that a
 * change made by click, key press or code shows in the rows and takes effect in the input
 * bindings, audio, graphics, camera and touch button. Build makes the scene, and values a test
 * wants in force from the start must be in LocalStorage before it runs. OpenSettings then goes
 * through the pause screen, so the game stays paused behind the settings. The last test stands
 * apart from the fixture and checks that the text keys the screen puts together have English
 * terms.
 */
#include "screens/SettingsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/QualitySettings.h"
#include "platform/input/InputRemaps.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localizer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWindow.h"
#include "screens/PauseScreen.h"
#include "storage/GameSettings.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The pause and settings screens as the game scene places them, on an 1280 x 720 canvas with
// the game's content and input bindings, a main camera and one on-screen button.
class SettingsScreenTest : public ::testing::Test {
 protected:
  // Audio and quality settings are static and outlive the test's world, so a test that turns
  // shadows off or lowers a volume would otherwise change the starting point of the next one.
  ~SettingsScreenTest() override {
    AudioSystem::ResetForTests();
    QualitySettings::SetShadows(true);
    QualitySettings::SetShadowDistance(40);
  }
  // Stored settings and remaps have to be written before this call to count as present at the
  // start. The camera carries the MainCamera tag and the touch button sits on the canvas so that
  // view distance, touch size and opacity have something to act on.
  void Build() {
    world.Create("Player").AddComponent<PlayerEventHandler>();
    GameObject& cameraObject = world.Create("Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<Camera>();
    GameObject& canvasObject = world.Create("Canvas");
    canvasObject.AddComponent<Canvas>().SetScreenSize({1280, 720});
    events = &world.Create("EventSystem").AddComponent<EventSystem>();
    touchButton = &world.Create("JumpButton", &canvasObject).AddComponent<OnScreenButton>();
    touchButton->Object().AddComponent<RectTransform>();
    GameObject* pauseRoot = world->Scenes().Instantiate("PauseScreen", &canvasObject);
    ASSERT_NE(pauseRoot, nullptr);
    pause = pauseRoot->GetComponent<PauseScreen>();
    GameObject* settingsRoot = world->Scenes().Instantiate("SettingsScreen", &canvasObject);
    ASSERT_NE(settingsRoot, nullptr);
    screen = settingsRoot->GetComponent<SettingsScreen>();
    ASSERT_NE(screen, nullptr);
    world.Step();
  }
  // Paths start below the canvas, so they name the screen first, as in "PauseScreen/PauseWindow".
  GameObject& Find(const std::string& path) {
    Transform* t = world->FindObjectOfType<Canvas>()->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->Object();
  }
  // The centre matters for more than hitting the widget: on a slider it is also the value chosen,
  // half of the range.
  void Click(const std::string& path) {
    const Vector2 centre = Find(path).GetComponent<RectTransform>()->ScreenRect().Center();
    events->PointerDown(centre);
    events->PointerUp(centre);
    world.Step();
  }
  // One frame down and one frame up, so the next call is a new press. Mouse buttons go through
  // here by name as well, which sets the button's state without sending a click to the widgets.
  void Press(const char* key) {
    Input().Keyboard().SetKey(key, true);
    world.Step();
    Input().Keyboard().SetKey(key, false);
    world.Step();
  }
  // Call it with the game running: Escape toggles, so on a paused game it would resume and the
  // first check would fail.
  void OpenSettings() {
    Press("Escape");
    ASSERT_TRUE(pause->IsPaused());
    Click("PauseScreen/PauseWindow/Settings");
    ASSERT_TRUE(screen->IsOpen());
  }
  // Finds the row by its label and the ": " after it, so "Move" would not match "Move right: D,
  // RightArrow". A missing row fails the test but returns an empty text, so the checks after it
  // still run.
  std::string Row(const std::string& label) {
    for (const std::string& text : screen->RowTexts())
      if (text.rfind(label + ": ", 0) == 0) return text;
    ADD_FAILURE() << "no row " << label;
    return {};
  }
  // Reads the bindings in force now, as key indices; Key turns a name into the same kind of index
  // for comparison.
  std::vector<int> KeysOf(const char* slot) { return InputRemaps::KeysOf(Input().Bindings(), slot); }
  static int Key(const char* name) { return KeyboardMouseState::KeyIndex(name); }
  InputSystem& Input() { return InputSystem::Of(world.GetWorld()); }
  GameSettings& Settings() { return GameSettings::Get(); }
  const std::string rows = "SettingsScreen/SettingsWindow/Rows/";

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  EventSystem* events = nullptr;
  Camera* camera = nullptr;
  OnScreenButton* touchButton = nullptr;
  PauseScreen* pause = nullptr;
  SettingsScreen* screen = nullptr;
};

TEST_F(SettingsScreenTest, OpensFromThePauseMenuAndThePauseKeyGoesBackToIt) {
  Build();
  EXPECT_FALSE(screen->IsOpen());
  OpenSettings();
  UIWindow* pauseWindow = Find("PauseScreen/PauseWindow").GetComponent<UIWindow>();
  EXPECT_EQ(screen->CurrentSection(), SettingSection::Controls);
  EXPECT_FALSE(pauseWindow->IsOpen()) << "the settings take the pause screen's place";
  // Escape goes back one level at a time: this press closes the settings, and a second one resumes
  // the game.
  Press("Escape");
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_TRUE(pause->IsPaused()) << "the key that closed the settings does not resume the game";
  EXPECT_TRUE(pauseWindow->IsOpen());
  Press("Escape");
  EXPECT_FALSE(pause->IsPaused());
  OpenSettings();
  // The Back button must lead to the same place as the key: settings closed, game still paused.
  Click("SettingsScreen/SettingsWindow/Back");
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_TRUE(pause->IsPaused());
}

TEST_F(SettingsScreenTest, ListsEveryNamedInputWithItsKeys) {
  Build();
  OpenSettings();
  // The expected number of rows comes from the default bindings, so an input added to the content
  // does not break the test.
  const std::vector<InputSlot> slots = InputRemaps::Slots(Input().DefaultBindings());
  ASSERT_FALSE(slots.empty());
  EXPECT_EQ(screen->RowTexts().size(), slots.size() + 2) << "sensitivity, invert and one row per input";
  EXPECT_EQ(Row("Jump"), "Jump: Space");
  EXPECT_EQ(Row("Move right"), "Move right: D, RightArrow");
  EXPECT_EQ(Row("Pause"), "Pause: Escape, P");
  EXPECT_EQ(Row("Attack"), "Attack: Mouse0") << "sharings of the content are no clash";
}

TEST_F(SettingsScreenTest, ChoosingARowBindsTheNextKeyPressedAtOnceAndKeepsIt) {
  Build();
  OpenSettings();
  Click(rows + "Jump/Keys");
  EXPECT_TRUE(screen->IsCapturing());
  EXPECT_EQ(Row("Jump"), "Jump: Press a key...");
  Press("J");
  EXPECT_FALSE(screen->IsCapturing());
  EXPECT_EQ(KeysOf("Jump"), std::vector<int>{Key("J")});
  EXPECT_EQ(Row("Jump"), "Jump: J");
  // Just the changed input is stored, not the whole set of bindings.
  EXPECT_EQ(LocalStorage::GetString("ostrik_input_remaps"), R"({"Jump":["J"]})");
  // In force for the game at once.
  Input().Keyboard().SetKey("J", true);
  // The key needs a frame to be read before GetButton can report it.
  world.Step();
  EXPECT_TRUE(Input().GetButton("Jump"));
  Input().Keyboard().SetKey("J", false);
}

// A quick click's button may come a frame after the click that chose the row: it is not the key,
// but a mouse button pressed later is.
TEST_F(SettingsScreenTest, TheClickThatChoseTheRowIsNotTheKeyButALaterMouseButtonIs) {
  Build();
  OpenSettings();
  // Starts waiting without a click, so the test itself decides in which frame the mouse button
  // arrives.
  screen->StartCapture("Aim");
  // Comes in the first frame after the choice, where it still counts as the choosing click; by the
  // next Press, that moment is over.
  Press("Mouse0");
  EXPECT_TRUE(screen->IsCapturing());
  Press("Mouse2");
  EXPECT_FALSE(screen->IsCapturing());
  EXPECT_EQ(KeysOf("Aim"), std::vector<int>{Key("Mouse2")});
}

TEST_F(SettingsScreenTest, EscapeGivesUpWaitingForAKey) {
  Build();
  OpenSettings();
  Click(rows + "Jump/Keys");
  Press("Escape");
  EXPECT_FALSE(screen->IsCapturing());
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_EQ(KeysOf("Jump"), std::vector<int>{Key("Space")});
  // Giving up stores nothing, so a later start would still find the content's own keys.
  EXPECT_FALSE(LocalStorage::HasKey("ostrik_input_remaps"));
}

TEST_F(SettingsScreenTest, AKeyBoundToTwoInputsIsMarkedOnBothAndResetBringsTheDefaultsBack) {
  Build();
  OpenSettings();
  Click(rows + "Jump/Keys");
  // E is the key Interact already has, so both rows carry the mark until one of them changes.
  Press("E");
  EXPECT_EQ(Row("Jump"), "Jump: E (clash) !");
  EXPECT_EQ(Row("Interact"), "Interact: E (clash) !");
  // Mouse0 is shared in the content itself, and a sharing that comes with the defaults is not
  // marked.
  EXPECT_EQ(Row("Attack"), "Attack: Mouse0");
  EXPECT_EQ(screen->Conflicts(), (std::set<std::string>{"Interact", "Jump"}));

  // Changed so that Reset has a second thing to undo: it restores the section's sensitivity to 0.5
  // as well as the keys.
  Settings().SetNumber(Setting::LookSensitivity, 1.5f);
  Click("SettingsScreen/SettingsWindow/Reset");
  EXPECT_EQ(KeysOf("Jump"), std::vector<int>{Key("Space")});
  EXPECT_EQ(Row("Jump"), "Jump: Space");
  EXPECT_EQ(Row("Interact"), "Interact: E");
  EXPECT_TRUE(screen->Conflicts().empty());
  EXPECT_EQ(Settings().Number(Setting::LookSensitivity), 0.5f);
}

TEST_F(SettingsScreenTest, RemapsStoredBeforeTheStartAreLaidOverTheContentsBindings) {
  // A stored list replaces an input's keys and is not added to them: Jump loses Space and keeps K
  // alone. The two directions of an axis are separate inputs, so changing "Vertical+" leaves S and
  // DownArrow on "Vertical-", and inputs that are not named keep their defaults.
  LocalStorage::SetString("ostrik_input_remaps", R"({"Jump":["K"],"Vertical+":["UpArrow"]})");
  Build();
  EXPECT_EQ(KeysOf("Jump"), std::vector<int>{Key("K")});
  EXPECT_EQ(KeysOf("Vertical+"), std::vector<int>{Key("UpArrow")});
  EXPECT_EQ(KeysOf("Vertical-"), (std::vector<int>{Key("S"), Key("DownArrow")}));
  EXPECT_EQ(KeysOf("Interact"), std::vector<int>{Key("E")});
}

TEST_F(SettingsScreenTest, TheWidgetsChangeTheSettingsWhichApplyAtOnce) {
  Build();
  OpenSettings();
  Click("SettingsScreen/SettingsWindow/AudioTab");
  EXPECT_EQ(screen->CurrentSection(), SettingSection::Audio);
  Click(rows + "master_volume/Slider");  // the middle of the slider
  // Compared with a tolerance because the value comes from a screen position.
  EXPECT_NEAR(Settings().Number(Setting::MasterVolume), 0.5f, 1e-4f);
  EXPECT_NEAR(AudioSystem::MasterVolume(), 0.5f, 1e-4f);
  EXPECT_EQ(Row("Master volume"), "Master volume: 50%");

  Click("SettingsScreen/SettingsWindow/VideoTab");
  Click(rows + "shadows/Next");  // high wraps round to off
  EXPECT_EQ(Settings().Text(Setting::Shadows), "off");
  EXPECT_FALSE(QualitySettings::Shadows());
  // The second step goes from off to low, which turns shadows back on with a distance of 20.
  Click(rows + "shadows/Next");
  EXPECT_TRUE(QualitySettings::Shadows());
  EXPECT_EQ(QualitySettings::ShadowDistance(), 20.f);
  EXPECT_EQ(Row("Shadows"), "Shadows: Low");

  Click("SettingsScreen/SettingsWindow/GameplayTab");
  // The switch starts on, so one click turns aim assist off, both in RpgData and in the row.
  Click(rows + "aim_assist/Switch");
  EXPECT_FALSE(RpgData::UseAimAssist().Get());
  EXPECT_EQ(Row("Aim assist"), "Aim assist: Off");
}

TEST_F(SettingsScreenTest, SettingsChangedElsewhereReachTheGameAndTheRows) {
  Build();
  // The settings window has not been opened yet: applying a value does not depend on the screen
  // being shown.
  Settings().SetNumber(Setting::ViewDistance, 250);
  EXPECT_EQ(camera->FarClipPlane(), 250.f);
  Settings().SetNumber(Setting::EffectsVolume, 0.3f);
  EXPECT_FLOAT_EQ(AudioSystem::GroupVolume(AudioGroup::Effects), 0.3f);
  // Changing the effects volume must not reach the music group.
  EXPECT_FLOAT_EQ(AudioSystem::GroupVolume(AudioGroup::Music), 1);
  Settings().SetNumber(Setting::TouchSize, 1.2f);
  Settings().SetNumber(Setting::TouchOpacity, 0.4f);
  EXPECT_FLOAT_EQ(touchButton->GetTransform().LocalScale().x, 1.2f);
  // Build adds no CanvasGroup to the button itself, so its presence is checked before its alpha is
  // read.
  ASSERT_NE(touchButton->Object().GetComponent<CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(touchButton->Object().GetComponent<CanvasGroup>()->Alpha(), 0.4f);
  OpenSettings();
  Click("SettingsScreen/SettingsWindow/AudioTab");
  // Changed while the audio section is showing and read back without a click or a frame between,
  // so the row has to follow the setting directly.
  Settings().SetNumber(Setting::MusicVolume, 0.25f);
  EXPECT_EQ(Row("Music volume"), "Music volume: 25%");
}

TEST_F(SettingsScreenTest, StoredSettingsAreInForceFromTheFirstFrame) {
  // The values are written before the scene exists and the settings are never opened, so what is
  // checked below comes from loading alone.
  LocalStorage::SetFloat("ostrik_master_volume", 0.4f);
  LocalStorage::SetString("ostrik_shadows", "off");
  LocalStorage::SetFloat("ostrik_view_distance", 300);
  Build();
  EXPECT_FLOAT_EQ(AudioSystem::MasterVolume(), 0.4f);
  EXPECT_FALSE(QualitySettings::Shadows());
  EXPECT_EQ(camera->FarClipPlane(), 300.f);
}

TEST_F(SettingsScreenTest, ALanguageWithoutTermsIsReportedOnceAndTheGameStaysInItsLanguage) {
  LocalStorage::SetString("ostrik_language", "Klingon");
  // Has to exist before Build, since the message is logged while the scene starts.
  testing::LogCapture log;
  Build();
  EXPECT_EQ(Localizer::Of(world.GetWorld()).CurrentLanguage(), "English");
  EXPECT_EQ(log.CountContaining("\"Klingon\" has no terms"), 1u);
  // Stepping through the languages offers only those with terms.
  OpenSettings();
  Click("SettingsScreen/SettingsWindow/LanguageTab");
  Click(rows + "language/Next");
  const std::vector<std::string> languages = Localizer::Of(world.GetWorld()).Languages();
  // The current choice is not a language the game has, yet one step from it must land on one of
  // the localizer's own.
  EXPECT_NE(std::find(languages.begin(), languages.end(), Settings().Text(Setting::Language)), languages.end());
  // Still one: neither opening the tab nor choosing another language repeats the report.
  EXPECT_EQ(log.CountContaining("has no terms"), 1u);
}

}  // namespace
}  // namespace drovanel

namespace drovanel {
namespace {

// The screen makes its keys from the settings' names, their choices and the inputs' names: each
// has an English text, so no row ever shows a bare key.
TEST(SettingsScreenTerms, EveryKeyTheScreenCanShowHasAnEnglishText) {
  // Needs the content and its terms but no scene: the keys are built here from the same lists of
  // settings and inputs, without a screen.
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  Localizer& localizer = Localizer::Of(world.GetWorld());
  // Find looks in the current language, so it is fixed first and the result does not depend on a
  // stored choice.
  ASSERT_TRUE(localizer.SetLanguage("English"));
  std::vector<std::string> keys{"settings_title",     "settings_open",    "settings_back",
                                "settings_reset",     "settings_on",      "settings_off",
                                "settings_press_key", "settings_unbound", "settings_conflict"};
  for (const char* section : {"controls", "video", "audio", "language", "touch", "gameplay"})
    keys.push_back(std::string("settings_section_") + section);
  for (const SettingInfo& info : GameSettings::Infos()) {
    // Settings of kind Text add no keys to the list.
    if (info.kind == SettingKind::Text) continue;
    keys.push_back("settings_" + info.name);
    // Choices have terms of their own, so a setting "shadows" with a choice "off" gives
    // "settings_shadows_off". Those of Resolution are left out.
    if (info.id != Setting::Resolution)
      for (const std::string& choice : info.choices) keys.push_back("settings_" + info.name + "_" + choice);
  }
  // Taken from the default bindings, so remaps have no say in which inputs are checked.
  for (const InputSlot& slot : InputRemaps::Slots(InputSystem::Of(world.GetWorld()).DefaultBindings()))
    keys.push_back(SettingsScreen::InputTermKey(slot.Id()));
  // EXPECT goes on after a failure, so one run names all the keys without a term.
  for (const std::string& key : keys) EXPECT_NE(localizer.Find(key), nullptr) << key;
}

}  // namespace
}  // namespace drovanel
