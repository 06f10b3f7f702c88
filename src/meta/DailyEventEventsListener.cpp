/*
 * Subscribes to the two reward events for the life of the component and sends both through one
 * handler, which stores the item in the shop's inbox and then posts a banner. The inbox step comes
 * first and decides the rest: without a shop, or when the shop refuses the item, no banner
 * appears.
 */
#include "meta/DailyEventEventsListener.h"

#include "core/INotificationBanner.h"
#include "core/IShopScreen.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "items/ShopController.h"
#include "meta/DailyRewardContext.h"
#include "meta/RandomGiftContext.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(DailyEventEventsListenerLog, "DailyEventEventsListener");
}  // namespace

DROVANEL_COMPONENT(DailyEventEventsListener);
void DailyEventEventsListener::Register(ComponentRegistry& registry) {
  registry.Register<DailyEventEventsListener>("DailyEventEventsListener");
}

void DailyEventEventsListener::Start() {
  _daily = DailyRewardContext::OnDailyRewardClaimed().Add(
      [this](const std::string& name, int32_t count) { OnGiveReward(name, count); });
  _gift = RandomGiftContext::OnGetReward().Add(
      [this](const std::string& name, int32_t count) { OnGiveReward(name, count); });
}

void DailyEventEventsListener::OnDestroy() {
  // The handlers capture this, so they must be removed before the component goes, or a later
  // reward would call into a destroyed object.
  DailyRewardContext::OnDailyRewardClaimed().Remove(_daily);
  RandomGiftContext::OnGetReward().Remove(_gift);
  _daily = _gift = 0;
}

void DailyEventEventsListener::OnGiveReward(const std::string& itemName, int32_t itemCount) {
  ShopController* shop = ShopController::I();
  if (!shop) shop = LocateService<ShopController>();
  if (!shop) {
    DailyEventEventsListenerLog().ErrF("There is no shop to put {0} x{1} into the inbox; the reward is lost", itemName,
                                       itemCount);
    return;
  }
  if (!shop->AddToInbox(itemName, itemCount, "")) return;
  const ItemLookup lookup = GameItemLookup();
  // The lookup itself can be unset; an unknown item is then assumed, which skips the banner but
  // leaves the inbox entry in place.
  const KnownItem item = lookup ? lookup(itemName) : KnownItem{};
  if (!item.known) return;
  // The action captures nothing and finds the shop screen only when it runs, so it does not depend
  // on this listener still existing.
  PostNotification(ADDED_TO_INBOX_KEY, item.icon, OPEN_INBOX_KEY, [] {
    if (IShopScreen* screen = LocateService<IShopScreen>()) screen->OpenShop(ShopCategory::Inbox);
  });
}

}  // namespace drovanel
