#pragma once
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// A prepared tween of its object between a start and an end state: the CanvasGroup's alpha,
// the RectTransform's anchored position and the uniform scale, each only when switched on.
// `Restart` plays it from its start state (as prepared, whatever it shows now), `PlayBackwards`
// plays it back from where it stands, `Pause` stops it where it stands. Time is unscaled frame
// time, so a paused game still animates its screens. When a run forwards reaches the end state the
// command `endCommand` of the screen's context is called, when a run backwards reaches the start
// state `backCommand` (the end-of-animation notices a screen sends its context). A tween of the
// alpha lets the pointer through while the element is wholly transparent.
class TweenAnimation : public Component {
  DROVANEL_COMPONENT_CLASS(TweenAnimation, Component)
 public:
  TweenAnimation();
  ~TweenAnimation() override;

  void Restart();
  void PlayBackwards();
  void Pause();
  // Shows the start (false) or end (true) state at once, without playing or calling anything.
  void Snap(bool atEnd);

  bool IsPlaying() const { return _playing; }
  // 0 at the start state, 1 at the end state.
  float Progress() const { return _progress; }
  // +1 playing towards the end, -1 towards the start.
  int Direction() const { return _direction; }
  float Duration() const { return _duration; }
  void SetDuration(float seconds);
  void SetEndCommand(std::string command) { _endCommand = std::move(command); }
  void SetBackCommand(std::string command) { _backCommand = std::move(command); }
  // The eased value (0..1) shown at the current progress.
  float Eased() const;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Curve;
  void Apply();
  void Finish();

  float _duration = 0.3f;
  std::string _easing = "quadraticOut";
  bool _animateAlpha = false;
  float _fromAlpha = 0, _toAlpha = 1;
  bool _animatePosition = false;
  Vector2 _fromPosition{0, 0}, _toPosition{0, 0};
  bool _animateScale = false;
  float _fromScale = 0.8f, _toScale = 1;
  std::string _endCommand;
  std::string _backCommand;

  std::unique_ptr<Curve> _curve;
  float _progress = 0;
  int _direction = 1;
  bool _playing = false;
};

}  // namespace drovanel
