#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "core/hub/ListenerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class EquipmentUIHolder;
class ItemHolder;

// The 3D preview of the character on the character screen: from its first frame it follows the
// worn-clothing holders, the main tool and the bag tool, and lets the first preview group that
// cares about a changed holder show or hide its piece.
class CharacterEquipment : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  ~CharacterEquipment() override;

  // Lets the groups, in order, show what `holder` holds now; the first that cares takes it.
  void OnHolderUpdated(const ItemHolder& holder);
  // The preview groups below this object (active or not), in hierarchy order.
  std::vector<EquipmentUIHolder*> EquipmentHolders() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  std::vector<Ref<EquipmentUIHolder>> _equipmentHolders;
  std::vector<std::pair<std::weak_ptr<ItemHolder>, ListenerId>> _subscriptions;
};

}  // namespace drovanel
