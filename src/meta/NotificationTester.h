#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Tries the banner: `ScheduleTestNotif` (bound to a control) posts a request with the tester's
// text key, icon and caption key, and an action that does nothing.
class NotificationTester : public Component {
  DROVANEL_COMPONENT_CLASS(NotificationTester, Component)
 public:
  bool ScheduleTestNotif();
  static void Register(ComponentRegistry& registry);

 private:
  std::string TextKey;
  std::string ActionKey;
  std::string Icon;
};

}  // namespace drovanel
