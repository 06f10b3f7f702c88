#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class ItemContainer;

// At the root of the in-game screens: collects every container below it (active or not) when
// it wakes, and finds them by name.
class GUIController : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  // The controller of the running world (active or not), or null.
  static GUIController* Find();

  // The containers below this object in hierarchy order (collected on first use if the
  // controller has not woken yet).
  const std::vector<Ref<ItemContainer>>& Containers();
  // Collects the containers afresh (screens built after this controller woke).
  void CollectContainers();
  // The first container named `name`; null with a warning when there is none.
  ItemContainer* GetContainer(std::string_view name);

 protected:
  void Awake() override;

 private:
  std::vector<Ref<ItemContainer>> m_Containers;
  bool m_Collected = false;
};

}  // namespace drovanel
