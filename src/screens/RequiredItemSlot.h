#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Image;
class ItemData;
class Label;

// One input row of a recipe panel: the input's icon and name and "held/needed", red while the
// player holds too few.
class RequiredItemSlot : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  void Set(const ItemData& item, int32_t amount, int32_t held);
  const std::string& CountText() const { return _countText; }
  bool IsShort() const { return _short; }

 private:
  Ref<Image> _icon;
  Ref<Label> _name;
  Ref<Label> _count;
  std::string _countText;
  bool _short = false;
};

}  // namespace drovanel
