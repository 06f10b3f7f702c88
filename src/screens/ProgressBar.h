#pragma once
#include <functional>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Image;

// A bar that fills for a while and then calls back (the crafting progress). The fill runs on
// the routine launcher, so closing the screen does not cut a craft short; a bar destroyed
// meanwhile ends the fill without calling back.
class ProgressBar : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Shows `startValue` and keeps the fill rate and the callback for the next fill.
  void Init(float startValue, float fillTime, std::function<void()> onFilled);
  // Restarts at 0 and grows every frame by the fill time x the first frame's duration; once
  // more than one second of game time has passed, the callback runs (once).
  void StartFill();
  void Stop();
  bool IsFilling() const { return static_cast<bool>(_fillRoutine); }
  float Value() const { return _value; }

 private:
  static Routine C_Fill(Ref<ProgressBar> bar);
  void SetValue(float value);

  std::function<void()> _onFilled;
  Ref<GameObject> _bg;
  Ref<Image> _progress;
  float _fillTime = 1;
  float _value = 0;
  RoutineHandle _fillRoutine;
};

}  // namespace drovanel
