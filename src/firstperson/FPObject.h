#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/hub/Message.h"
#include "entities/PlayerBehaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

class SavableItem;
namespace ItemProperty {
class Value;
}

// A view model under the player's camera: the hands, a tool, a weapon or the torch, shown while
// the item of the same name is in hand. The first-person manager draws and holsters it.
class FPObject : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type) {
    type.template Field<std::string>("m_ObjectName", &FPObject::m_ObjectName)
        .template Field<int32_t>("m_TargetFOV", &FPObject::m_TargetFOV);
  }

  Message<> Draw;
  Message<> Holster;

  bool IsEnabled() const { return m_IsEnabled; }
  const std::shared_ptr<SavableItem>& CorrespondingItem() const { return m_CorrespondingItem; }
  float LastDrawTime() const { return m_LastDrawTime; }
  // The name of the item this object shows.
  const std::string& ObjectName() const { return m_ObjectName; }
  void SetObjectName(std::string name) { m_ObjectName = std::move(name); }
  int32_t TargetFOV() const { return m_TargetFOV; }
  // The drawn item's "Durability" value; null when the item has none.
  const std::shared_ptr<ItemProperty::Value>& Durability() const { return m_Durability; }

  // Shows `item` in hand: remembers it, its durability and the draw time, then sends Draw.
  virtual void On_Draw(const std::shared_ptr<SavableItem>& item);
  // Puts the item away: forgets it and sends Holster.
  virtual void On_Holster();

 protected:
  float Now() const;
  // Lowers the drawn item's durability by one point and stores it back into the item; true when
  // it has just reached exactly 0 (the item breaks). Nothing happens without a durability value.
  bool WearOnePoint();

  std::string m_ObjectName = "Unnamed";
  int32_t m_TargetFOV = 45;
  bool m_IsEnabled = false;
  std::shared_ptr<SavableItem> m_CorrespondingItem;
  float m_LastDrawTime = 0;
  std::shared_ptr<ItemProperty::Value> m_Durability;
};

}  // namespace drovanel
