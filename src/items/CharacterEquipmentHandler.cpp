/*
 * Listens to the item holders of the slots below this object and passes each change on as the
 * inventory's equipment event, with a sound when an item is present. Subscriptions are made in
 * Start and removed on destruction, because the listeners capture this object.
 */
#include "items/CharacterEquipmentHandler.h"

#include "items/InventoryController.h"
#include "items/ItemHolder.h"
#include "items/Slot.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(CharacterEquipmentHandler);
void CharacterEquipmentHandler::Register(ComponentRegistry& registry) {
  registry.Register<CharacterEquipmentHandler>("CharacterEquipmentHandler")
      .Field("m_AudioSource", &CharacterEquipmentHandler::m_AudioSource)
      .Field("m_EquipAudio", &CharacterEquipmentHandler::m_EquipAudio);
}

CharacterEquipmentHandler::~CharacterEquipmentHandler() { Unsubscribe(); }

void CharacterEquipmentHandler::SetAudioSource(AudioSource* source) { m_AudioSource = source; }

void CharacterEquipmentHandler::Start() {
  // Only holders that the slots have at this moment are followed; a holder given to a slot later
  // is not subscribed here.
  for (Slot* slot : Object().GetComponentsInChildren<Slot>(true)) {
    const std::shared_ptr<ItemHolder>& holder = slot->ItemHolder();
    if (!holder) continue;
    const ListenerId id = holder->Updated.AddListener([this](const ItemHolder& changed) { On_HolderUpdated(changed); });
    _subscriptions.emplace_back(holder, id);
  }
}

void CharacterEquipmentHandler::OnDestroy() { Unsubscribe(); }

void CharacterEquipmentHandler::Unsubscribe() {
  // The holder may already be gone, and its listeners with it, so only living ones are
  // unsubscribed. Clearing the list makes the second call, from the destructor after OnDestroy, do
  // nothing.
  for (auto& [weak, id] : _subscriptions)
    if (const std::shared_ptr<ItemHolder> holder = weak.lock()) holder->Updated.RemoveListener(id);
  _subscriptions.clear();
}

void CharacterEquipmentHandler::On_HolderUpdated(const ItemHolder& holder) {
  // Sent for emptied holders too, so that listeners also learn of removed equipment.
  if (InventoryController* inventory = InventoryController::Instance()) inventory->EquipmentChanged.Send(holder);
  // Taking an item off leaves the holder empty and so makes no sound.
  if (holder.HasItem())
    if (AudioSource* source = m_AudioSource.Get()) m_EquipAudio.Play(ItemSelectionMethod::InSequence, source);
}

}  // namespace drovanel
