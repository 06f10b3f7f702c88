/*
 * Sends a test request to the notification banner from the text, caption and icon in its
 * registered fields.
 */
#include "meta/NotificationTester.h"

#include "core/INotificationBanner.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(NotificationTester);
void NotificationTester::Register(ComponentRegistry& registry) {
  registry.Register<NotificationTester>("NotificationTester")
      .Field("TextKey", &NotificationTester::TextKey)
      .Field("ActionKey", &NotificationTester::ActionKey)
      .Field("Icon", &NotificationTester::Icon);
}

bool NotificationTester::ScheduleTestNotif() {
  // The lambda is empty but is not a null std::function, so the request does carry an action.
  return PostNotification(TextKey, Icon, ActionKey, [] {});
}

}  // namespace drovanel
