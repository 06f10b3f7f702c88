#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "core/hub/ListenerList.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class ComponentRegistry;
class ItemHolder;

// On the equipment screen: tells the inventory service (and so the player's defence) whenever
// a holder of a slot below it changes, and plays an equip sound when something is put on.
class CharacterEquipmentHandler : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  ~CharacterEquipmentHandler() override;

  SoundPlayer& EquipAudio() { return m_EquipAudio; }
  void SetAudioSource(AudioSource* source);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void On_HolderUpdated(const ItemHolder& holder);
  void Unsubscribe();

  Ref<AudioSource> m_AudioSource;
  SoundPlayer m_EquipAudio;
  std::vector<std::pair<std::weak_ptr<ItemHolder>, ListenerId>> _subscriptions;
};

}  // namespace drovanel
