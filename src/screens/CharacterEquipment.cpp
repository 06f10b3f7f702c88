#include "screens/CharacterEquipment.h"

#include "platform/scene/ComponentCatalog.h"
#include "screens/CharacterUIController.h"
#include "screens/EquipmentUIHolder.h"
#include "items/ItemHolder.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(CharacterEquipment);
void CharacterEquipment::Register(ComponentRegistry& registry) {
  registry.Register<CharacterEquipment>("CharacterEquipment");
}

CharacterEquipment::~CharacterEquipment() { Unsubscribe(); }

void CharacterEquipment::Awake() {
  for (EquipmentUIHolder* group : Object().GetComponentsInChildren<EquipmentUIHolder>(true))
    _equipmentHolders.emplace_back(group);
}

std::vector<EquipmentUIHolder*> CharacterEquipment::EquipmentHolders() const {
  std::vector<EquipmentUIHolder*> out;
  for (const auto& ref : _equipmentHolders)
    if (EquipmentUIHolder* group = ref.Get()) out.push_back(group);
  return out;
}

void CharacterEquipment::Start() {
  const CharacterUIController* character = CharacterUIController::I();
  if (!character) return;
  std::vector<std::shared_ptr<ItemHolder>> watched = character->ClothHolders();
  watched.push_back(character->MainToolHolder());
  watched.push_back(character->BagToolHolder());
  for (const std::shared_ptr<ItemHolder>& holder : watched) {
    const ListenerId id = holder->Updated.AddListener([this](const ItemHolder& changed) { OnHolderUpdated(changed); });
    _subscriptions.emplace_back(holder, id);
    // What was put on before the preview's first frame shows at once.
    if (holder->HasItem()) OnHolderUpdated(*holder);
  }
}

void CharacterEquipment::OnDestroy() { Unsubscribe(); }

void CharacterEquipment::Unsubscribe() {
  for (auto& [weak, id] : _subscriptions)
    if (const std::shared_ptr<ItemHolder> holder = weak.lock()) holder->Updated.RemoveListener(id);
  _subscriptions.clear();
}

void CharacterEquipment::OnHolderUpdated(const ItemHolder& holder) {
  for (EquipmentUIHolder* group : EquipmentHolders())
    if (group->TryConfigureEquipmentPreview(holder)) return;
}

}  // namespace drovanel
