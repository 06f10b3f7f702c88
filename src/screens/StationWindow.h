#pragma once
#include <cstdint>
#include <string>

#include "core/hub/ListenerList.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Image;
class Label;
class ProgressInteractableObject;

// The part every station's window shares: the progress bar of the current job, the time left
// ("TimerViewMinKey", minutes and seconds) and the button that finishes the job at once for the
// in-game configuration's PriceToSkipCrafting coins. The timer and the button show only while a
// job runs (time left and some progress). The station-specific parts of a window sit beside it.
class StationWindow : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Ref<Image> m_ProgressBar;  // a filled image
  Ref<Label> m_Timer;
  Ref<Button> m_SkipButton;
  Ref<Label> m_SkipPriceText;  // on the skip button
  AudioClipPtr m_SkipSound;    // played where the station stands when a skip goes through

  // Shows `station` (leaving the one shown before): refreshes once, sets the skip price, and
  // follows the station's progress until Close or another Open.
  void Open(ProgressInteractableObject& station);
  void Close();
  ProgressInteractableObject* Station() const;
  int32_t SkipPrice() const { return _price; }
  // The skip button's action: asks the station to finish for the price.
  void OnSkipPressed();

  // The time left as the timer shows it: "TimerViewMinKey" with the minutes for {0} and the
  // seconds within the minute for {1} (whole ones, cut down).
  static std::string TimerText(float secondsLeft);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();

  Ref<ProgressInteractableObject> _station;
  ListenerId _progressListener = 0;
  ListenerId _skipListener = 0;
  int32_t _clickToken = 0;
  int32_t _price = 0;
};

}  // namespace drovanel
