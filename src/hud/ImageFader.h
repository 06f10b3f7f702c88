#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Component;
class Image;

// Flashes an image: fades its colour's alpha in to a target, holds it, and fades it out to
// nothing, on the timed routines of the component that owns the fader. A new cycle replaces
// the running one and starts from the alpha the image has.
class ImageFader {
 public:
  Ref<Image> m_Image;
  float m_MinAlpha = 0;
  float m_FadeInSpeed = 6;
  float m_FadeOutSpeed = 1.5f;
  float m_FadeOutPause = 0.5f;

  // Runs one cycle towards max(|targetAlpha|, m_MinAlpha) on `host`'s routines.
  void DoFadeCycle(Component& host, float targetAlpha);
  // Stops a running cycle where it is.
  void Stop();
  bool Fading() const { return _fading; }

 private:
  Routine C_FadeCycle(float targetAlpha);

  bool _fading = false;
  Ref<Component> _host;
  RoutineHandle _cycle;
};

}  // namespace drovanel
