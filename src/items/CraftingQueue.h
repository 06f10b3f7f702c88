#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "items/CraftData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class InventoryController;
class ItemContainer;
class QueueElement;

// The timed crafting queue of a station's crafting window. On its first frame it installs
// itself as the tryer of InventoryController::CraftItem (when its container is assigned): an
// order becomes a QueueElement widget that takes its inputs at once; orders run one at a time,
// first in, first out, up to m_MaxElements running and waiting together.
class CraftingQueue : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // The tryer of CraftItem: false when the queue is full or the order cannot be made.
  bool Try_CraftItem(const CraftData& craftData);

  QueueElement* ActiveElement() const;
  // The waiting orders, the next to run last.
  std::vector<QueueElement*> Waiting() const;
  int32_t MaxElements() const { return m_MaxElements; }
  ItemContainer* Inventory() const;
  // Authoring from code (tests, stations built in code); before the first frame.
  void SetInventory(ItemContainer* inventory);
  void SetQueueParent(GameObject* parent) { m_QueueParent = parent; }
  void SetMaxElements(int32_t max) { m_MaxElements = max; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int32_t CountActiveElements() const;
  void Run(QueueElement& element);
  void StartNext();
  void On_CraftingCanceled(const Ref<QueueElement>& element);

  Ref<ItemContainer> m_Inventory;
  std::string m_QueueElementTemplate = "CraftingQueueElement";
  Ref<GameObject> m_QueueParent;
  int32_t m_MaxElements = 8;
  std::vector<Ref<QueueElement>> m_Queue;
  Ref<QueueElement> m_ActiveElement;
  Ref<InventoryController> _controller;
};

}  // namespace drovanel
