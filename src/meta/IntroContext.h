#pragma once
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/binding/ViewContext.h"
#include "meta/IntroDialog.h"

namespace drovanel {

class AudioSource;
class ComponentRegistry;
class TypoPlayer;

// The intro's flight-recorder read-out. Two seconds after the screen opens, ten lines (labels
// and values, not localized) are typed into P1..P10 a character every 0.05 s, each character with
// one typing sound; 0.5 s pass after each line, 2 s after the last. Then the background goes
// (HideBg), a second later the read-out screen (IsEnabled), and 1.5 s later the scene's
// IntroDialog plays on the DialogContext.
//
// The typing sounds come from the TypoPlayer the screen hands over (SetTypoPlayer), else the
// scene's first one; without any the read-out types silently (said once). A scene without its
// IntroDialog or a dialog box is reported once and the intro ends at once, so the player is never
// left in it.
class IntroContext : public ViewContext {
 public:
  static constexpr float _printLetterDelay = 0.05f;
  static constexpr float _printPause = 0.5f;
  static constexpr size_t LINES = 10;

  explicit IntroContext(Component& site);

  bool IsEnabled() const { return _isEnabled.Get(); }
  bool HideBg() const { return _hideBg.Get(); }
  bool TextStarted() const { return _textStarted.Get(); }
  // Line k (1..10) as typed so far.
  const std::string& Line(size_t k) const { return _lines.at(k - 1).Get(); }
  void SetTypoPlayer(TypoPlayer* player);

 private:
  Routine C_ReadOut();
  void PlayType();
  void OpenDialog();

  Observable<bool> _isEnabled{true};
  Observable<bool> _hideBg{false};
  Observable<bool> _textStarted{false};
  std::array<Observable<std::string>, LINES> _lines;
  std::array<std::string, LINES> _text;
  Ref<TypoPlayer> _typoPlayer;
  bool _reportedSilent = false;
};

// Ends the intro: `OverAction` (the closing phrase's action) waits 2 s, fades the screen,
// clears the stored wish for the intro and goes back to the loading scene, which now opens the
// island. A second call while one is under way does nothing.
class IntroOverController : public Component, public IDialogActionReceiver {
  DROVANEL_COMPONENT_CLASS(IntroOverController, Component)
 public:
  static constexpr const char* SHOW_INTRO_KEY = "ostrik_show_intro";
  static constexpr const char* LOAD_SCENE = "LoadScene";
  static constexpr float END_DELAY = 2.f;

  void OverAction();
  bool OnDialogAction(std::string_view name) override;
  // Clears the flag and loads the loading scene (the end of OverAction's routine).
  static void FinishIntro(World& world);

  static void Register(ComponentRegistry& registry);

 private:
  Routine C_Over();
  bool _ending = false;
};

// Fades the intro's music to `_fadeTo` over `_duration` seconds, when it wakes (`_fadeOnAwake`)
// or on `Fade()`.
class IntroAudioFade : public Component {
  DROVANEL_COMPONENT_CLASS(IntroAudioFade, Component)
 public:
  void Fade();
  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  Routine C_Fade();
  Ref<AudioSource> _audio;
  float _duration = 1;
  float _fadeTo = 1;
  bool _fadeOnAwake = true;
  RoutineHandle _running;
};

}  // namespace drovanel
