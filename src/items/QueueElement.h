#pragma once
#include <cstdint>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "items/CraftData.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Image;
class ItemContainer;
class ItemData;
class Label;

// One crafting order of a queue, shown as a widget. Initializing it takes the inputs of every
// unit from the container at once; while it runs it counts the recipe's duration down for each
// unit and delivers one unit into the same container each time (a unit that does not fit is
// lost). Cancelling refunds the inputs of the units not yet made, the one in progress included.
// The widget destroys itself when it is done or cancelled.
class QueueElement : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Message<Ref<QueueElement>> Cancel;
  Message<> Complete;

  // Only the first call counts; a second one, or one without a recipe or container, is refused.
  bool Initialize(const CraftData& craftData, ItemContainer* inventory);
  void StartCrafting();
  void CancelCrafting();

  bool Initialized() const { return m_Initialized; }
  bool IsCrafting() const { return static_cast<bool>(_countdown); }
  int32_t AmountToCraftRemained() const { return m_AmountToCraftRemained; }
  const ItemData* Result() const { return m_Result; }
  // What the widget shows: the time text and the progress (0..1).
  const std::string& TimeText() const { return _timeText; }
  float Progress() const { return _progress; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Routine C_Countdown();
  void Show(int32_t seconds, float progress);
  void Finish();

  Ref<Image> m_Icon;
  Ref<Label> m_RemainedTime;
  Ref<Image> m_ProgressBar;
  Ref<Button> m_CancelButton;

  CraftData m_CraftData;
  const ItemData* m_Result = nullptr;
  Ref<ItemContainer> m_Inventory;
  int32_t m_AmountToCraftRemained = 0;
  bool m_Initialized = false;
  bool _finished = false;
  RoutineHandle _countdown;
  std::string _timeText;
  float _progress = 0;
  int32_t _cancelListener = 0;
};

}  // namespace drovanel
