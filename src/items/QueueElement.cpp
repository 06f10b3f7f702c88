/*
 * Runs a crafting order as a coroutine on a widget. Initialize has to succeed before StartCrafting
 * does anything; C_Countdown then advances once per frame until no units remain. The count of
 * remaining units drives the label, the end of the order and the refund. An order ends through
 * Finish or through CancelCrafting, and both set _finished before they notify anyone, which keeps
 * the other from acting as well.
 */
#include "items/QueueElement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/log/ClassLogger.h"
#include "items/CraftingTexts.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/Recipe.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(QueueElementLog, "QueueElement");

}  // namespace

DROVANEL_COMPONENT(QueueElement);
void QueueElement::Register(ComponentRegistry& registry) {
  registry.Register<QueueElement>("QueueElement")
      .Field("m_Icon", &QueueElement::m_Icon)
      .Field("m_RemainedTime", &QueueElement::m_RemainedTime)
      .Field("m_ProgressBar", &QueueElement::m_ProgressBar)
      .Field("m_CancelButton", &QueueElement::m_CancelButton);
}

bool QueueElement::Initialize(const CraftData& craftData, ItemContainer* inventory) {
  if (m_Initialized) return false;
  const Recipe* recipe = craftData.Result ? craftData.Result->Recipe() : nullptr;
  if (!recipe || !inventory) {
    QueueElementLog().Err("A crafting order needs an item with a recipe and a container");
    return false;
  }
  // The whole order is paid for up front: 3 units of an item that needs 2 of an input take 6 of it
  // here.
  for (const RequiredItem& input : recipe->RequiredItems())
    inventory->RemoveItems(input.Name(), input.Amount() * craftData.Amount);
  if (Image* icon = m_Icon.Get()) icon->SetSprite(craftData.Result->Icon());
  m_CraftData = craftData;
  m_Result = craftData.Result;
  m_Inventory = inventory;
  m_AmountToCraftRemained = craftData.Amount;
  m_Initialized = true;
  // Show prints m_AmountToCraftRemained, so this has to follow its assignment.
  Show(recipe->Duration(), 0);
  return true;
}

void QueueElement::Start() {
  if (Button* cancel = m_CancelButton.Get())
    _cancelListener = cancel->OnClick().AddListener([this] { CancelCrafting(); });
}

void QueueElement::OnDestroy() {
  if (Button* cancel = m_CancelButton.Get()) cancel->OnClick().RemoveListener(_cancelListener);
}

void QueueElement::StartCrafting() {
  if (!m_Initialized || _finished || _countdown) return;
  _countdown = StartRoutine(C_Countdown());
}

void QueueElement::Show(int32_t seconds, float progress) {
  _progress = progress;
  _timeText = CraftingText("RemainedTimeKey", std::to_string(seconds), std::to_string(m_AmountToCraftRemained));
  if (Label* text = m_RemainedTime.Get()) text->SetText(_timeText);
  if (Image* bar = m_ProgressBar.Get()) bar->SetFillAmount(progress);
}

void QueueElement::Finish() {
  // Set before Complete goes out, so a listener that calls CancelCrafting is turned away and
  // triggers no refund.
  _finished = true;
  Complete.Send();
  Object().Destroy();
}

Routine QueueElement::C_Countdown() {
  if (m_AmountToCraftRemained <= 0) {
    Finish();
    co_return;
  }
  const float duration = static_cast<float>(std::max(m_Result->Recipe()->Duration(), 0));
  float remaining = duration;
  while (true) {
    co_await NextFrame();
    // Time beyond zero is dropped, not carried over: the next unit starts from the full duration.
    remaining = std::max(remaining - GetWorld().GetClock().DeltaTime(), 0.f);
    // With 2.5 of 5 seconds left the label says 3 and the bar stands at 0.5. A zero duration shows
    // a full bar and avoids the division.
    Show(static_cast<int32_t>(std::ceil(remaining)), duration > 0 ? 1 - remaining / duration : 1);
    // Runs once per unit for a positive duration. With a zero duration `remaining` stays at 0, so
    // all units still due are delivered within this frame.
    while (remaining <= 0) {
      ItemContainer* inventory = m_Inventory.Get();
      if (!inventory || !inventory->TryAddItem(*m_Result, 1))
        QueueElementLog().WarnF("No room for a crafted {0}; it is lost", m_Result->Name());
      --m_AmountToCraftRemained;
      Show(0, 0);
      if (m_AmountToCraftRemained <= 0) {
        Finish();
        co_return;
      }
      remaining = duration;
    }
  }
}

void QueueElement::CancelCrafting() {
  if (!m_Initialized || _finished) return;
  // From here a repeated call returns at the guard, so nothing is refunded twice.
  _finished = true;
  if (_countdown) StopRoutine(_countdown);
  ItemContainer* inventory = m_Inventory.Get();
  if (m_AmountToCraftRemained > 0 && inventory) {
    for (const RequiredItem& input : m_Result->Recipe()->RequiredItems()) {
      const int32_t refund = input.Amount() * m_AmountToCraftRemained;
      int32_t added = 0;
      inventory->TryAddItem(input.Name(), refund, added);
      if (added < refund)
        QueueElementLog().WarnF("No room to give back {0} of {1}; they are lost", refund - added, input.Name());
    }
  }
  // Cleared before Cancel is sent, so its listeners read 0 units remaining.
  m_AmountToCraftRemained = 0;
  Cancel.Send(Ref<QueueElement>(this));
  Object().Destroy();
}

}  // namespace drovanel
