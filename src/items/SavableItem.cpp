/*
 * Ties a stack's count and property values to an item definition and relays changes to listeners.
 * An item built from a definition is ready at once; one built from saved data has to go through
 * OnLoad before its property lookups work and its value changes are relayed. Those changes travel
 * from a value's Changed message through a listener registered here to PropertyChanged. The
 * definition is held by plain pointer and must outlive the item.
 */
#include "items/SavableItem.h"

#include <algorithm>

#include "core/log/ClassLogger.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "platform/log/Console.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(SavableItemLog, "SavableItem");

constexpr std::string_view NOT_INITIALIZED =
    "This SavableItem is not initialized, probably it was loaded and not initialized! (call OnLoad() after loading / "
    "deserializing).";

// Cloning keeps the use of one stack from changing the definition's defaults or the values it was
// copied from. Null entries are dropped and the rest keep their order.
ItemProperty::ValueList CloneAll(const ItemProperty::ValueList& values) {
  ItemProperty::ValueList copies;
  copies.reserve(values.size());
  for (const auto& value : values)
    if (value) copies.push_back(value->GetClone());
  return copies;
}

}  // namespace

// The inner max keeps the upper bound at 1 or more even for a stack size of 0. With a stack size
// of 20, a count of 50 becomes 20 and a count of 0 becomes 1.
SavableItem::SavableItem(const drovanel::ItemData& data, int32_t currentInStack,
                         const ItemProperty::ValueList* customPropertyValues)
    : m_CurrentInStack(std::clamp(currentInStack, 1, std::max(1, data.StackSize()))),
      m_CurrentPropertyValues(CloneAll(customPropertyValues ? *customPropertyValues : data.PropertyValues())) {
  m_ItemData = &data;
  m_Initialized = true;
  SubscribeToValues();
}

// Takes the count as it is and the value objects themselves, without cloning.
SavableItem::SavableItem(int32_t id, std::string name, int32_t currentInStack, ItemProperty::ValueList values)
    : m_CurrentInStack(currentInStack),
      m_CurrentPropertyValues(std::move(values)),
      m_UnboundId(id),
      m_UnboundName(std::move(name)) {
  // SubscribeToValues and GetDescription dereference the values without a check.
  std::erase(m_CurrentPropertyValues, nullptr);
}

// The listeners capture a plain pointer to this item, so they must be removed with it. The value
// pointers are still valid here, since m_CurrentPropertyValues is destroyed only after this body.
SavableItem::~SavableItem() {
  // Values may outlive the item (a station keeps the one it burns down).
  for (const auto& [value, id] : m_ValueListeners) value->Changed.RemoveListener(id);
}

void SavableItem::SetCurrentInStack(int32_t count) {
  m_CurrentInStack = count;
  // A listener may empty the holder that owns this item: keep it alive until everyone heard.
  const std::shared_ptr<SavableItem> keepAlive = weak_from_this().lock();
  StackChanged.Send();
}

void SavableItem::SubscribeToValues() {
  m_ValueListeners.reserve(m_ValueListeners.size() + m_CurrentPropertyValues.size());
  for (const auto& value : m_CurrentPropertyValues) {
    const ListenerId id = value->Changed.AddListener([this](const ItemProperty::Value& changed) {
      // A listener may drop the last owner of this item, so it is held until the send is over.
      const std::shared_ptr<SavableItem> keepAlive = weak_from_this().lock();
      PropertyChanged.Send(changed);
    });
    m_ValueListeners.emplace_back(value.get(), id);
  }
}

bool SavableItem::CheckInitialized(std::string_view prefix) const {
  if (m_Initialized) return true;
  SavableItemLog().Err(std::string(prefix) + std::string(NOT_INITIALIZED));
  return false;
}

bool SavableItem::HasProperty(std::string_view name) const {
  if (!CheckInitialized("")) return false;
  return ItemProperty::FindIn(m_CurrentPropertyValues, name) != nullptr;
}

std::shared_ptr<ItemProperty::Value> SavableItem::GetPropertyValue(std::string_view name) const {
  if (!CheckInitialized("")) return nullptr;
  const auto* found = ItemProperty::FindIn(m_CurrentPropertyValues, name);
  return found ? *found : nullptr;
}

// Differs from GetPropertyValue only in the prefix of the logged error.
std::shared_ptr<ItemProperty::Value> SavableItem::FindPropertyValue(std::string_view name) const {
  if (!CheckInitialized("[SavableItem] - ")) return nullptr;
  const auto* found = ItemProperty::FindIn(m_CurrentPropertyValues, name);
  return found ? *found : nullptr;
}

std::string SavableItem::GetDescription(int32_t index) const {
  if (!m_ItemData || index < 0 || static_cast<size_t>(index) >= m_ItemData->Descriptions().size()) return {};
  std::vector<LogArg> args;
  args.reserve(m_CurrentPropertyValues.size());
  // Arguments are positional, so reordering the values changes what a template prints.
  for (const auto& value : m_CurrentPropertyValues) args.emplace_back(value->ToString());
  std::optional<std::string> text = Console::TryFormat(m_ItemData->Descriptions()[static_cast<size_t>(index)], args);
  if (!text) {
    SavableItemLog().ErrF(
        "You tried to access a property through the item description, but the property doesn't exist. The item name "
        "is: {0}",
        Name());
    return {};
  }
  return *text;
}

// Both failures return before anything changes, so an unbound item stays unbound and the call can
// be repeated.
void SavableItem::OnLoad(const ItemDatabase* itemDatabase) {
  if (!itemDatabase) {
    SavableItemLog().Err(
        "This item couldn't be initialized and will not function properly. The item database provided is null!");
    return;
  }
  // Matched by id alone; once bound, Name() answers with the definition's name instead of the
  // saved one.
  const drovanel::ItemData* data = itemDatabase->FindItemById(Id());
  if (!data) {
    SavableItemLog().ErrF(
        "This item couldn't be initialized and will not function properly. No item with the name {0} was found in the "
        "database!",
        Name());
    return;
  }
  m_ItemData = data;
  m_Initialized = true;
  SubscribeToValues();
}

}  // namespace drovanel
