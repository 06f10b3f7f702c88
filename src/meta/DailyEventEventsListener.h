#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Delivers the daily reward and the random gift: each goes into the player's inbox, and a banner
// ("AddedToInboxKey", the item's icon) offers to open the shop on its inbox page. An item the item
// database does not know still goes into the inbox, without a banner.
class DailyEventEventsListener : public Component {
  DROVANEL_COMPONENT_CLASS(DailyEventEventsListener, Component)
 public:
  static constexpr const char* ADDED_TO_INBOX_KEY = "AddedToInboxKey";
  static constexpr const char* OPEN_INBOX_KEY = "OpenInteractKey";

  void OnGiveReward(const std::string& itemName, int32_t itemCount);

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  uint64_t _daily = 0;
  uint64_t _gift = 0;
};

}  // namespace drovanel
