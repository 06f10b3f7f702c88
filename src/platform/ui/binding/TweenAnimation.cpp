/*
 * Moves a UI element between two prepared states by stepping a progress of 0..1 and writing the
 * eased result into alpha, anchored position and scale. Awake builds the curve; Restart,
 * PlayBackwards, Pause and Snap only set the shared progress, direction and playing flag, and
 * Update does the stepping. Each change of the progress is followed by Apply, so the element shows
 * the state the progress stands for. A run that arrives goes through Finish, which calls a command
 * on the surrounding context.
 */
#include "platform/ui/binding/TweenAnimation.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/binding/ContextScope.h"

namespace drovanel {

// The easing as Tweeny computes it: a tween of 0..1 over 1000 steps, sought to the progress.
struct TweenAnimation::Curve {
  tweeny::tween<float> tween;
};

namespace {

tweeny::tween<float> MakeTween(const std::string& easing, const std::string& owner) {
  auto tween = tweeny::from(0.f).to(1.f).during(1000);
  if (easing == "linear") return tween.via(tweeny::easing::linear);
  if (easing == "quadraticIn") return tween.via(tweeny::easing::quadraticIn);
  if (easing == "quadraticInOut") return tween.via(tweeny::easing::quadraticInOut);
  if (easing == "cubicOut") return tween.via(tweeny::easing::cubicOut);
  if (easing == "backOut") return tween.via(tweeny::easing::backOut);
  if (easing == "bounceOut") return tween.via(tweeny::easing::bounceOut);
  // The default name is tested last, so only a name that matches nothing is logged; both cases
  // share the return below.
  if (easing != "quadraticOut")
    Console::Write(Console::Level::Error, "TweenAnimation on \"" + owner + "\": unknown easing \"" + easing +
                                              "\" (linear, quadraticIn, quadraticOut, quadraticInOut, cubicOut, "
                                              "backOut, bounceOut); quadraticOut is used");
  return tween.via(tweeny::easing::quadraticOut);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

TweenAnimation::TweenAnimation() = default;
TweenAnimation::~TweenAnimation() = default;

void TweenAnimation::Awake() {
  // The easing name is read only here, so changing it afterwards leaves the curve as it is.
  _curve = std::make_unique<Curve>(Curve{MakeTween(_easing, Name())});
  Apply();
}

void TweenAnimation::SetDuration(float seconds) {
  // NaN, infinity and negative values leave the old duration in place. Zero is accepted: Update
  // then covers the whole way in one step.
  if (std::isfinite(seconds) && seconds >= 0) _duration = seconds;
}

float TweenAnimation::Eased() const {
  // Before Awake there is no curve, and the progress passes through unchanged.
  if (!_curve) return _progress;
  return _curve->tween.seek(_progress, true);
}

void TweenAnimation::Restart() {
  _progress = 0;
  _direction = 1;
  _playing = true;
  Apply();
}

// The progress is kept, so turning back at 0.4 takes 0.4 of the duration. Called at 0, the next
// Update finishes at once and calls the back command.
void TweenAnimation::PlayBackwards() {
  _direction = -1;
  _playing = true;
}

void TweenAnimation::Pause() { _playing = false; }

void TweenAnimation::Snap(bool atEnd) {
  _progress = atEnd ? 1.f : 0.f;
  _direction = atEnd ? 1 : -1;
  _playing = false;
  Apply();
}

void TweenAnimation::Update() {
  if (!_playing) return;
  const float dt = GetWorld().GetClock().UnscaledDeltaTime();
  // With a duration of 0.3 s and a frame of 0.016 s the step is about 0.053, so a full run takes
  // 19 frames.
  const float step = _duration > 0 ? dt / _duration : 1.f;
  _progress = std::clamp(_progress + static_cast<float>(_direction) * step, 0.f, 1.f);
  Apply();
  // The direction is tested too, because a forward run starts at 0 and would otherwise count as
  // arrived if its first frame took no time.
  if ((_direction > 0 && _progress >= 1.f) || (_direction < 0 && _progress <= 0.f)) Finish();
}

void TweenAnimation::Finish() {
  // Cleared before the command runs, so a command that restarts this tween isn't stopped again
  // afterwards.
  _playing = false;
  const std::string& command = _direction > 0 ? _endCommand : _backCommand;
  if (command.empty()) return;
  if (ContextScope* scope = GetComponentInParent<ContextScope>()) scope->Invoke(command, "TweenAnimation");
}

void TweenAnimation::Apply() {
  const float t = Eased();
  if (_animateAlpha)
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
      // An easing such as backOut swings past 1 on its way, which would give an alpha above 1
      // without the clamp.
      const float alpha = std::clamp(Lerp(_fromAlpha, _toAlpha, t), 0.f, 1.f);
      group->SetAlpha(alpha);
      // An element faded out entirely lets the pointer through to what lies below it.
      group->SetBlocksRaycasts(alpha > 0.01f);
    }
  if (_animatePosition)
    if (RectTransform* rect = GetComponent<RectTransform>())
      rect->SetAnchoredPosition({Lerp(_fromPosition.x, _toPosition.x, t), Lerp(_fromPosition.y, _toPosition.y, t)});
  if (_animateScale) {
    const float s = Lerp(_fromScale, _toScale, t);
    GetTransform().SetLocalScale({s, s, 1});
  }
}

void TweenAnimation::Register(ComponentRegistry& registry) {
  // The duration goes through its setter so that its range check applies; the other values are
  // written straight into their fields.
  registry.Register<TweenAnimation>("TweenAnimation")
      .Setter("duration", &TweenAnimation::SetDuration)
      .Field("easing", &TweenAnimation::_easing)
      .Field("animateAlpha", &TweenAnimation::_animateAlpha)
      .Field("fromAlpha", &TweenAnimation::_fromAlpha)
      .Field("toAlpha", &TweenAnimation::_toAlpha)
      .Field("animatePosition", &TweenAnimation::_animatePosition)
      .Field("fromPosition", &TweenAnimation::_fromPosition)
      .Field("toPosition", &TweenAnimation::_toPosition)
      .Field("animateScale", &TweenAnimation::_animateScale)
      .Field("fromScale", &TweenAnimation::_fromScale)
      .Field("toScale", &TweenAnimation::_toScale)
      .Field("endCommand", &TweenAnimation::_endCommand)
      .Field("backCommand", &TweenAnimation::_backCommand);
}

}  // namespace drovanel
