/*
 * Ties a view model to the item in hand. On_Draw keeps the item and its durability value,
 * WearOnePoint writes wear through that value, and On_Holster lets go of both.
 */
#include "firstperson/FPObject.h"

#include "items/ItemProperty.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/World.h"

namespace drovanel {

DROVANEL_COMPONENT(FPObject);
void FPObject::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPObject>("FPObject");
  AddFields(type);
}

float FPObject::Now() const { return GetWorld().GetClock().Time(); }

void FPObject::On_Draw(const std::shared_ptr<SavableItem>& item) {
  m_IsEnabled = true;
  m_CorrespondingItem = item;
  m_LastDrawTime = Now();
  m_Durability = item ? item->GetPropertyValue("Durability") : nullptr;
  // A "Durability" that is not a number counts as none: the object works without wear.
  if (m_Durability && m_Durability->Type() != ItemProperty::Type::Float) m_Durability.reset();
  // Sent last, so that listeners already see the new item, draw time and durability.
  Draw.Send();
}

void FPObject::On_Holster() {
  m_IsEnabled = false;
  m_CorrespondingItem.reset();
  m_Durability.reset();
  Holster.Send();
}

bool FPObject::WearOnePoint() {
  if (!m_Durability) return false;
  // The lowered record takes effect only through SetValue. From 2 it becomes 1 and the answer is
  // false; from 1 it becomes 0 and the answer is true.
  ItemProperty::Float record = m_Durability->Float();
  record.SetCurrent(record.Current() - 1);
  m_Durability->SetValue(ItemProperty::Type::Float, record);
  return m_Durability->Float().Current() == 0;
}

}  // namespace drovanel
