/*
 * Builds a pool of audio sources on waking, hands them out in turn to random clips, and destroys
 * them with the player. PlayType depends on Awake having filled the pool.
 */
#include "meta/TypoPlayer.h"

#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(TypoPlayerLog, "TypoPlayer");
}  // namespace

DROVANEL_COMPONENT(TypoPlayer);
void TypoPlayer::Register(ComponentRegistry& registry) {
  registry.Register<TypoPlayer>("TypoPlayer")
      .Field("_clips", &TypoPlayer::_clips)
      .Field("_sourceCount", &TypoPlayer::_sourceCount);
}

void TypoPlayer::Awake() {
  for (int32_t i = 0; i < _sourceCount; ++i) {
    GameObject& channel = GetWorld().CreateObject("channel");
    _channels.emplace_back(&channel.AddComponent<AudioSource>());
  }
}

void TypoPlayer::OnDestroy() {
  // The channels are separate objects, not children of this one, so they have to be destroyed
  // explicitly. Clearing the list leaves a later PlayType silent.
  for (const Ref<AudioSource>& channel : _channels)
    if (AudioSource* source = channel.Get()) GetWorld().Destroy(source->Object());
  _channels.clear();
}

void TypoPlayer::PlayType() {
  if (_clips.empty() || _channels.empty()) {
    if (!_reported) TypoPlayerLog().ErrF("\"{0}\" has no clips or no channels; the typing is silent", Name());
    _reported = true;
    return;
  }
  const std::shared_ptr<const AudioClip>& clip = _clips[GameRandom().Below(static_cast<uint32_t>(_clips.size()))];
  AudioSource* source = _channels[static_cast<size_t>(_currentChannel)].Get();
  // The ring moves on before the null check, so a destroyed source costs one sound and does not
  // block the rest. With 3 channels the order is 0, 1, 2, 0.
  _currentChannel = (_currentChannel + 1) % static_cast<int32_t>(_channels.size());
  if (!source) return;
  source->Stop();
  source->SetClip(clip);
  source->Play();
}

}  // namespace drovanel
