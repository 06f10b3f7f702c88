/*
 * A listener joins AudioSystem's list when enabled and leaves it when disabled or destroyed, so
 * the list keeps no pointer to a destroyed one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void AudioListener::OnEnable() { AudioSystem::AddListener(*this); }
void AudioListener::OnDisable() { AudioSystem::RemoveListener(*this); }
void AudioListener::OnDestroy() { AudioSystem::RemoveListener(*this); }

void AudioListener::Register(ComponentRegistry& registry) { registry.Register<AudioListener>("AudioListener"); }

}  // namespace drovanel
