/*
 * Keeps one row on the inbox page for each entry the shop reports. Start subscribes to the shop's
 * added and taken events and replays entries that are already there through the same
 * OnAddedToInbox path. A taken event either refreshes the matching row or removes it. Each change
 * to the rows also updates the empty label, and OnDestroy unsubscribes from the shop.
 */
#include "screens/InboxItemUIController.h"

#include "core/log/ClassLogger.h"
#include "items/ShopController.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "screens/InboxItemView.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(InboxItemUIControllerLog, "InboxItemUIController");
}  // namespace

DROVANEL_COMPONENT(InboxItemUIController);
void InboxItemUIController::Register(ComponentRegistry& registry) {
  registry.Register<InboxItemUIController>("InboxItemUIController")
      .Field("_inboxItemTemplate", &InboxItemUIController::_inboxItemTemplate)
      .Field("_inboxEmptyLabel", &InboxItemUIController::_inboxEmptyLabel)
      .Field("_rowsParent", &InboxItemUIController::_rowsParent);
}

void InboxItemUIController::Start() {
  if (ShopController* shop = ShopController::I()) {
    // Kept so that OnDestroy unsubscribes from this same shop instead of asking for the current
    // one again.
    _shop = shop;
    _added = shop->OnAddedToInbox.AddListener([this](const InboxItemDto& dto) { OnAddedToInbox(dto); });
    _taken = shop->OnTakeFromInbox.AddListener([this](const InboxItemDto& dto) { OnTakeFromInbox(dto); });
    // A page that starts after the inbox was read shows what it holds.
    if (shop->Inited())
      for (const InboxItemDto& entry : shop->InboxItems()) OnAddedToInbox(entry);
  }
  // Needed even after the replay: with no shop or an empty inbox, no row was added and nothing
  // else has set the label yet.
  ShowEmptyLabel();
}

void InboxItemUIController::OnDestroy() {
  if (ShopController* shop = _shop.Get()) {
    shop->OnAddedToInbox.RemoveListener(_added);
    shop->OnTakeFromInbox.RemoveListener(_taken);
  }
  _shop.Reset();
}

GameObject& InboxItemUIController::RowsParent() {
  if (GameObject* parent = _rowsParent.Get()) return *parent;
  return Object();
}

std::vector<InboxItemView*> InboxItemUIController::Rows() const {
  // References to destroyed views yield null and are left out, so the empty label counts living
  // rows only.
  std::vector<InboxItemView*> out;
  for (const Ref<InboxItemView>& ref : _inboxItemViews)
    if (InboxItemView* view = ref.Get()) out.push_back(view);
  return out;
}

void InboxItemUIController::ShowEmptyLabel() {
  if (GameObject* label = _inboxEmptyLabel.Get()) label->SetActive(Rows().empty());
}

void InboxItemUIController::OnAddedToInbox(const InboxItemDto& dto) {
  GameObject* row = GetWorld().Scenes().Instantiate(_inboxItemTemplate, &RowsParent());
  InboxItemView* view = row ? row->GetComponent<InboxItemView>() : nullptr;
  if (!view) {
    InboxItemUIControllerLog().ErrF("The row template \"{0}\" has no InboxItemView", _inboxItemTemplate);
    // A copy without a view could never be updated or removed by id, so it is destroyed at once.
    if (row) GetWorld().Destroy(*row);
    return;
  }
  view->Init(&dto);
  _inboxItemViews.emplace_back(view);
  ShowEmptyLabel();
}

void InboxItemUIController::OnTakeFromInbox(const InboxItemDto& dto) {
  for (size_t i = 0; i < _inboxItemViews.size(); ++i) {
    InboxItemView* view = _inboxItemViews[i].Get();
    if (!view || view->Id() != dto.Id) continue;
    // A count of 0 means the entry is used up. For example, an entry of 3 reported again with 2
    // keeps its row and shows 2.
    if (dto.ItemCount == 0) {
      // Taken off the list before its object is destroyed, so the label update below no longer
      // counts it.
      _inboxItemViews.erase(_inboxItemViews.begin() + static_cast<std::ptrdiff_t>(i));
      GetWorld().Destroy(view->Object());
    } else {
      view->Init(&dto);
    }
    ShowEmptyLabel();
    return;
  }
  InboxItemUIControllerLog().ErrF("Try to get item with unknown id {0}", dto.Id);
}

}  // namespace drovanel
