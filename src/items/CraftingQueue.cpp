/*
 * Turns crafting orders into queue element widgets and runs them one after another. An order
 * arrives through the controller's CraftItem tryer, is checked against the container's stock and
 * the queue limit, and gets a widget that either starts at once or waits in m_Queue. When the
 * running element completes or is cancelled, StartNext picks its successor. New orders enter
 * m_Queue at the front and leave from the back, so the oldest runs first.
 */
#include "items/CraftingQueue.h"

#include <algorithm>

#include "core/log/ClassLogger.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/QueueElement.h"
#include "items/Recipe.h"
#include "platform/math/Math.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(CraftingQueueLog, "CraftingQueue");

}  // namespace

DROVANEL_COMPONENT(CraftingQueue);
void CraftingQueue::Register(ComponentRegistry& registry) {
  registry.Register<CraftingQueue>("CraftingQueue")
      .Field("m_Inventory", &CraftingQueue::m_Inventory)
      .Field("m_QueueElementTemplate", &CraftingQueue::m_QueueElementTemplate)
      .Field("m_QueueParent", &CraftingQueue::m_QueueParent)
      .Field("m_MaxElements", &CraftingQueue::m_MaxElements);
}

ItemContainer* CraftingQueue::Inventory() const { return m_Inventory.Get(); }
void CraftingQueue::SetInventory(ItemContainer* inventory) { m_Inventory = inventory; }
QueueElement* CraftingQueue::ActiveElement() const { return m_ActiveElement.Get(); }

std::vector<QueueElement*> CraftingQueue::Waiting() const {
  std::vector<QueueElement*> waiting;
  for (const Ref<QueueElement>& ref : m_Queue)
    if (QueueElement* element = ref.Get()) waiting.push_back(element);
  return waiting;
}

void CraftingQueue::Start() {
  if (!m_Inventory) {
    CraftingQueueLog().Err("The inventory is not assigned as a reference in the inspector!");
    return;
  }
  InventoryController* controller = InventoryController::Instance();
  if (!controller) {
    CraftingQueueLog().Err("There is no inventory service to take crafting orders from");
    return;
  }
  // Remembered so that OnDestroy clears the tryer on the very controller it was installed on.
  _controller = controller;
  controller->CraftItem.SetTryer(this, &CraftingQueue::Try_CraftItem);
}

void CraftingQueue::OnDestroy() {
  // Orders must not reach a queue that is gone.
  if (InventoryController* controller = _controller.Get()) controller->CraftItem.SetTryer({});
}

// Counts the widgets under the parent rather than the entries of m_Queue, so the running order is
// included. A widget already marked for destruction no longer takes up a place.
int32_t CraftingQueue::CountActiveElements() const {
  GameObject* parent = m_QueueParent.Get();
  if (!parent) parent = &Object();
  int32_t count = 0;
  for (const QueueElement* element : parent->GetComponentsInChildren<QueueElement>(false))
    if (element->Initialized() && !element->Object().IsDestroyPending()) ++count;
  return count;
}

bool CraftingQueue::Try_CraftItem(const CraftData& craftData) {
  ItemContainer* inventory = m_Inventory.Get();
  if (!inventory || !craftData.Result || !craftData.Result->Recipe() || craftData.Amount < 1) return false;
  // The order is paid for up front: without every input the queue would make items from nothing.
  for (const RequiredItem& input : craftData.Result->Recipe()->RequiredItems())
    if (inventory->GetItemCount(input.Name()) < input.Amount() * craftData.Amount) return false;
  // Taken before the new widget exists; counted after Initialize, the order would include itself
  // and the test for 0 below could never start it.
  const int32_t count = CountActiveElements();
  if (count >= m_MaxElements) return false;
  GameObject* parent = m_QueueParent.Get();
  if (!parent) parent = &Object();
  GameObject* built = GetWorld().Scenes().Instantiate(m_QueueElementTemplate, parent);
  // The search includes inactive objects because the built widget is only activated further down.
  QueueElement* element = built ? built->GetComponentInChildren<QueueElement>(true) : nullptr;
  if (!element) {
    CraftingQueueLog().ErrF("The queue element template {0} has no QueueElement", m_QueueElementTemplate);
    if (built) built->Destroy();
    return false;
  }
  built->SetActive(true);
  built->GetTransform().SetAsFirstSibling();
  built->GetTransform().SetLocalPosition(Vector3(0));
  built->GetTransform().SetLocalScale(Vector3(1));
  // A refused order destroys its widget before any listener is attached or the queue is touched,
  // so nothing needs undoing here.
  if (!element->Initialize(craftData, inventory)) {
    built->Destroy();
    return false;
  }
  // Attached to waiting and running orders alike, since either can be cancelled; the Complete
  // listener is added only in Run.
  element->Cancel.AddListener([this](const Ref<QueueElement>& e) { On_CraftingCanceled(e); });
  if (count == 0)
    Run(*element);
  else
    m_Queue.insert(m_Queue.begin(), Ref<QueueElement>(element));
  return true;
}

void CraftingQueue::Run(QueueElement& element) {
  // The active element and the listener are in place before StartCrafting, so a completion raised
  // from inside that call would already reach StartNext and not be overwritten afterwards.
  m_ActiveElement = &element;
  element.Complete.AddListener([this] { StartNext(); });
  element.StartCrafting();
}

void CraftingQueue::StartNext() {
  m_ActiveElement.Reset();
  // Widgets can vanish while they wait. Dropping their empty references first guarantees that the
  // one taken from the back can be dereferenced in Run.
  std::erase_if(m_Queue, [](const Ref<QueueElement>& ref) { return !ref; });
  if (m_Queue.empty()) return;
  Ref<QueueElement> next = m_Queue.back();
  m_Queue.pop_back();
  Run(*next.Get());
}

void CraftingQueue::On_CraftingCanceled(const Ref<QueueElement>& element) {
  std::erase(m_Queue, element);
  // Cancelling a waiting order only removes it from the queue; the running order goes on
  // undisturbed. Only a cancelled running order makes room for the next.
  if (element == m_ActiveElement) StartNext();
}

}  // namespace drovanel
