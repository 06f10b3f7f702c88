#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class PackSlot;
struct SimpleItemDto;

// The strip of items won since the pack window last closed: each shown reward takes the next
// slot, and once all are used the first again.
class RewardItemsController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Nothing for null.
  void Show(const SimpleItemDto* item);
  void Close();
  int32_t Counter() const { return _counter; }

 private:
  // Every PackSlot below, inactive ones included, gathered on first use.
  const std::vector<Ref<PackSlot>>& Slots();

  std::vector<Ref<PackSlot>> _slots;
  bool _gathered = false;
  int32_t _counter = 0;
};

}  // namespace drovanel
