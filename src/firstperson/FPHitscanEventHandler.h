#pragma once
#include <string>
#include <vector>

#include "core/hub/Message.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class ComponentRegistry;

// Relays the firearm animation's events: "PlaySound" (a clip of its list by number, such as the
// cocking click) and "SpawnObject" (the firearm throws a shell on "Shell").
class FPHitscanEventHandler : public Component, public AnimationEventReceiver {
 public:
  FPHitscanEventHandler();
  static void Register(ComponentRegistry& registry);

  Message<std::string> AnimEvent_SpawnObject;

  // Plays clip number `index` (kept within the list) once at m_Volume; nothing without a source
  // or clips.
  void PlaySound(int32_t index);
  void SpawnObject(const std::string& name);

  void SetAudioSource(AudioSource* source);
  void SetSounds(std::vector<AudioClipPtr> sounds) { m_Sounds = std::move(sounds); }

 private:
  Ref<AudioSource> m_AudioSource;
  float m_Volume = 0.7f;
  std::vector<AudioClipPtr> m_Sounds;
};

}  // namespace drovanel
