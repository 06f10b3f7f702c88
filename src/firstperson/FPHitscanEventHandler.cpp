/*
 * Receives named animation events and turns them into sounds or a message that the firearm listens
 * to.
 */
#include "firstperson/FPHitscanEventHandler.h"

#include <algorithm>

#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(FPHitscanEventHandler);
void FPHitscanEventHandler::Register(ComponentRegistry& registry) {
  registry.Register<FPHitscanEventHandler>("FPHitscanEventHandler")
      .Field("m_AudioSource", &FPHitscanEventHandler::m_AudioSource)
      .Field("m_Volume", &FPHitscanEventHandler::m_Volume)
      .Field("m_Sounds", &FPHitscanEventHandler::m_Sounds);
}

FPHitscanEventHandler::FPHitscanEventHandler() {
  // The strings must match the event names in the animation, as the methods are reached by name.
  AddAnimationEvent("PlaySound", &FPHitscanEventHandler::PlaySound);
  AddAnimationEvent("SpawnObject", &FPHitscanEventHandler::SpawnObject);
}

void FPHitscanEventHandler::SetAudioSource(AudioSource* source) { m_AudioSource = source; }

void FPHitscanEventHandler::PlaySound(int32_t index) {
  AudioSource* source = m_AudioSource.Get();
  if (!source || m_Sounds.empty()) return;
  const auto last = static_cast<int32_t>(m_Sounds.size()) - 1;
  // With three clips, index 5 plays number 2 and -1 plays number 0; the empty list had to leave
  // earlier, as the clamp would get an upper bound of -1, below its lower one.
  if (const AudioClipPtr& clip = m_Sounds[static_cast<size_t>(std::clamp(index, 0, last))])
    source->PlayOneShot(clip, m_Volume);
}

void FPHitscanEventHandler::SpawnObject(const std::string& name) { AnimEvent_SpawnObject.Send(name); }

}  // namespace drovanel
