#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "items/ItemData.h"
#include "items/ItemProperty.h"

namespace drovanel {

class ItemDatabase;

// One stack of items in the game: a definition, how many units, and the live property values
// (durability, burn time ...) that change while the item is used. Owned by whatever holds it
// (a holder, the hand, a station) through std::shared_ptr.
class SavableItem : public std::enable_shared_from_this<SavableItem> {
 public:
  // A new stack of `currentInStack` units (kept within 1 .. the stack size) with copies of
  // `customPropertyValues`, or of the definition's defaults when none are given.
  SavableItem(const drovanel::ItemData& data, int32_t currentInStack,
              const ItemProperty::ValueList* customPropertyValues = nullptr);
  // An item read back from a saved form: it knows its id, name, count and values but not its
  // definition until OnLoad binds it.
  SavableItem(int32_t id, std::string name, int32_t currentInStack, ItemProperty::ValueList values);
  ~SavableItem();
  SavableItem(const SavableItem&) = delete;
  SavableItem& operator=(const SavableItem&) = delete;

  // A property value of this item changed (sent with the value).
  Message<ItemProperty::Value> PropertyChanged;
  // The unit count was assigned (even to the same number).
  Message<> StackChanged;

  bool Initialized() const { return m_Initialized; }
  // The definition; null on an item that was never bound.
  const drovanel::ItemData* ItemData() const { return m_ItemData; }
  int32_t Id() const { return m_ItemData ? m_ItemData->Id() : m_UnboundId; }
  const std::string& Name() const { return m_ItemData ? m_ItemData->Name() : m_UnboundName; }

  int32_t CurrentInStack() const { return m_CurrentInStack; }
  // Stores the count as given (no clamping) and sends StackChanged.
  void SetCurrentInStack(int32_t count);

  // This item's own values, in the order of the list they were copied from.
  const ItemProperty::ValueList& CurrentPropertyValues() const { return m_CurrentPropertyValues; }
  // The first value named exactly `name`. On an item that is not bound these log an error and
  // answer false / empty.
  bool HasProperty(std::string_view name) const;
  std::shared_ptr<ItemProperty::Value> GetPropertyValue(std::string_view name) const;
  std::shared_ptr<ItemProperty::Value> FindPropertyValue(std::string_view name) const;

  // Description template `index` with the property texts as its arguments ({0} is the first
  // property's text); empty when out of range or when the template names a missing property
  // (logged).
  std::string GetDescription(int32_t index) const;

  // Binds an item read back from a saved form to its definition (by id), and relays its value
  // changes. Calling it on a bound item subscribes once more: each change is then relayed twice.
  void OnLoad(const ItemDatabase* itemDatabase);

 private:
  void SubscribeToValues();
  bool CheckInitialized(std::string_view prefix) const;

  const drovanel::ItemData* m_ItemData = nullptr;
  bool m_Initialized = false;
  int32_t m_CurrentInStack = 0;
  ItemProperty::ValueList m_CurrentPropertyValues;
  // Id and name of an item that is not bound (bound items read them from their definition).
  int32_t m_UnboundId = 0;
  std::string m_UnboundName;
  std::vector<std::pair<ItemProperty::Value*, ListenerId>> m_ValueListeners;
};

}  // namespace drovanel
