#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioClip;
class AudioSource;
class ComponentRegistry;

// The typing sound of a text typed out letter by letter: a ring of `_sourceCount` audio sources
// (objects named "channel" at the scene root, made when the player wakes), each `PlayType` a
// random clip of `_clips` on the next source of the ring, so up to `_sourceCount` sounds overlap
// and, once the ring wraps, a new one cuts the oldest. Without clips, or with a count below 1 (the
// screen's author's mistake), it stays silent and says so once.
class TypoPlayer : public Component {
  DROVANEL_COMPONENT_CLASS(TypoPlayer, Component)
 public:
  static constexpr int32_t DEFAULT_SOURCE_COUNT = 20;

  void PlayType();
  const std::vector<Ref<AudioSource>>& Channels() const { return _channels; }
  int32_t CurrentChannel() const { return _currentChannel; }

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<const AudioClip>> _clips;
  std::vector<Ref<AudioSource>> _channels;
  int32_t _currentChannel = 0;
  int32_t _sourceCount = DEFAULT_SOURCE_COUNT;
  bool _reported = false;
};

}  // namespace drovanel
