#pragma once
#include "core/IInteractionHints.h"
#include "core/hub/ListenerList.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/EnumNames.h"
#include "world/InteractableObject.h"

namespace drovanel {

class AudioSource;
class ITimeOfDay;
class Light;

// A lamp whose light the player switches on and off. In the modes that follow the time of day it
// lights up at nightfall and goes out at dawn; on its first frame every lamp shines exactly when
// it is night. Each switch plays m_ToggleAudio on m_AudioSource. Without a light it logs an error
// instead of switching.
class Lamp : public InteractableObject, public ILampHint {
 public:
  enum class Mode : int32_t { TimeOfDay_Dependent = 0, Manual = 5, Both = 10 };
  friend DROVANEL_ENUM_NAMES(Mode, TimeOfDay_Dependent, Manual, Both)

      static void Register(ComponentRegistry& registry);

  Mode m_Mode = Mode::Both;
  Ref<Light> m_Light;
  Ref<AudioSource> m_AudioSource;
  AudioClipPtr m_ToggleAudio;

  bool IsOn() const override;
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;
  std::string DisplayName() const override { return "LampNameKey"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Lights the lamp exactly at night.
  void FollowTimeOfDay();
  void Switch(bool on);

  Ref<ITimeOfDay> _clock;
  ListenerId _clockListener = 0;
};

}  // namespace drovanel
