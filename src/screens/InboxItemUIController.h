#pragma once
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;
class InboxItemView;
class ShopController;
struct InboxItemDto;

// The inbox page of the shop: one row (a copy of the template `_inboxItemTemplate`) per entry,
// in the order the inbox announced them, and `_inboxEmptyLabel` while there is none.
class InboxItemUIController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  void OnAddedToInbox(const InboxItemDto& dto);
  void OnTakeFromInbox(const InboxItemDto& dto);
  std::vector<InboxItemView*> Rows() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowEmptyLabel();
  GameObject& RowsParent();

  std::string _inboxItemTemplate;
  Ref<GameObject> _inboxEmptyLabel;
  Ref<GameObject> _rowsParent;
  std::vector<Ref<InboxItemView>> _inboxItemViews;
  Ref<ShopController> _shop;
  ListenerId _added = 0, _taken = 0;
};

}  // namespace drovanel
