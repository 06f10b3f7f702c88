/*
 * Runs the crafting screen from recipe list to finished item. Start calls Build, which fills the
 * item and slot lists and selects the first slot; Select and ShowDetails then redraw from RpgData
 * and the inventory. Craft makes its checks and hands over to the progress bar, whose callback
 * ends in HandleCraftItem, where items are exchanged. Learn and ConfirmReset change the player
 * record, and the learning points listener refreshes the counter and the slots. _isInstance gates
 * Start, Update, Open and OnDestroy, so a duplicate screen sets nothing up and has nothing to
 * undo.
 */
#include "screens/CraftingUIController.h"

#include <algorithm>
#include <utility>

#include "app/AppModel.h"
#include "core/GameEvents.h"
#include "core/IShopScreen.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "items/CraftingTexts.h"
#include "items/HandRecipe.h"
#include "items/InventoryController.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/BlueprintSlot.h"
#include "screens/CraftingDetailsUIController.h"
#include "screens/CraftingDialog.h"
#include "screens/InventoryUIController.h"
#include "screens/ProgressBar.h"
#include "screens/RequiredItemSlot.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(CraftingUIControllerLog, "CraftingUIController");

// An item without the property yields the fallback, so the caller decides what absence means:
// ShowDetails and Learn pass 0 for "Unlock Level", which leaves such an item unlocked from the
// start.
int32_t IntProperty(const ItemData& item, std::string_view name, int32_t fallback) {
  const ItemProperty::Value* value = item.FindPropertyValue(name);
  return value ? value->Int().Current() : fallback;
}

// The title and description terms of a message: NAME + "TitleKey", NAME + "DescKey".
CraftingDialog::Request DialogOf(std::string_view name, std::string_view descriptionArg = {}) {
  CraftingDialog::Request request;
  // For the name "ResetPoints" the terms are "ResetPointsTitleKey" and "ResetPointsDescKey". The
  // argument goes to the description alone, and callers replace ConfirmText when the button needs
  // another word.
  request.Title = CraftingText(std::string(name) + "TitleKey");
  request.Description = CraftingText(std::string(name) + "DescKey", descriptionArg);
  request.ConfirmText = CraftingText("OkKey");
  return request;
}

}  // namespace

DROVANEL_COMPONENT(CraftingUIController);
void CraftingUIController::Register(ComponentRegistry& registry) {
  registry.Register<CraftingUIController>("CraftingUIController")
      .Field("_blueprintSlotTemplate", &CraftingUIController::_blueprintSlotTemplate)
      .Field("_blueprintList", &CraftingUIController::_blueprintList)
      .Field("_learnPoints", &CraftingUIController::_learnPoints)
      .Field("m_OnCraftedSound", &CraftingUIController::m_OnCraftedSound)
      .Field("m_OnCraftedVolume", &CraftingUIController::m_OnCraftedVolume)
      .Field("_detailsUiController", &CraftingUIController::_detailsUiController)
      .Field("_dialog", &CraftingUIController::_dialog)
      .Field("_window", &CraftingUIController::_window)
      .Field("_craftButton", &CraftingUIController::_craftButton)
      .Field("_learnButton", &CraftingUIController::_learnButton)
      .Field("_resetButton", &CraftingUIController::_resetButton)
      .Field("_closeButton", &CraftingUIController::_closeButton);
}

CraftingUIController* CraftingUIController::I() { return FindService<CraftingUIController>(); }
BlueprintSlot* CraftingUIController::SelectedSlot() const { return _selectedSlot.Get(); }
CraftingDetailsUIController* CraftingUIController::Details() const { return _detailsUiController.Get(); }
CraftingDialog* CraftingUIController::Dialog() const { return _dialog.Get(); }

void CraftingUIController::Awake() {
  // The first screen to register keeps the service. A later one leaves _isInstance false, which
  // makes its remaining lifecycle methods return early even if they still run after Destroy().
  if (CraftingUIController* existing = FindService<CraftingUIController>(); existing && existing != this) {
    CraftingUIControllerLog().Err("A second crafting screen was created; it removes itself");
    Destroy();
    return;
  }
  ProvideService<CraftingUIController>(*this);
  _isInstance = true;
}

void CraftingUIController::Start() {
  // A duplicate must not build slots or add listeners, since its OnDestroy returns early as well
  // and would leave them registered.
  if (!_isInstance) return;
  // The screen's fixed labels are authored as terms.
  for (Label* label : Object().GetComponentsInChildren<Label>(true))
    if (label->Text().ends_with("Key")) label->SetText(CraftingText(label->Text()));
  // Follows the label pass, so labels inside the slots spawned here are not run through it;
  // BlueprintSlot::Init is given the item instead.
  Build();
  if (InventoryController* controller = InventoryController::Instance()) {
    // The controller is remembered so that OnDestroy removes the listener from the same object,
    // whatever Instance() returns by then.
    _stateSource = controller;
    _stateListener = controller->State.AddChangeListener([this] { On_InventoryState(); });
  }
  // Ties a button to a member function and records the pair of button and token for OnDestroy. An
  // unassigned button is skipped, so a layout may leave some of them out.
  auto wire = [this](const Ref<Button>& button, void (CraftingUIController::*action)()) {
    if (Button* b = button.Get())
      _buttonListeners.emplace_back(button, b->OnClick().AddListener([this, action] { (this->*action)(); }));
  };
  wire(_craftButton, &CraftingUIController::Craft);
  wire(_learnButton, &CraftingUIController::Learn);
  wire(_resetButton, &CraftingUIController::OnResetLearnPoints);
  wire(_closeButton, &CraftingUIController::Close);
}

void CraftingUIController::OnDestroy() {
  if (!_isInstance) return;
  // Still 0 when Build returned early for want of a database; there is nothing to remove then.
  if (_learnPointsListener) RpgData::LearnPoints().RemoveChangeListener(_learnPointsListener);
  if (InventoryController* controller = _stateSource.Get()) controller->State.RemoveChangeListener(_stateListener);
  for (const auto& [button, token] : _buttonListeners)
    if (Button* b = button.Get()) b->OnClick().RemoveListener(token);
  _buttonListeners.clear();
  GetWorld().Services().Withdraw<CraftingUIController>(this);
  _isInstance = false;
}

// Fills the screen once, in a fixed order: items first, because the stale check and the slots both
// read _craftableItems, and slots before the first selection. Without a database it returns before
// the points listener is added, and both lists stay empty.
void CraftingUIController::Build() {
  const InventoryController* controller = InventoryController::Instance();
  _database = controller ? controller->Database() : nullptr;
  if (!_database) {
    CraftingUIControllerLog().Err("There is no item database: the crafting screen stays empty");
    return;
  }
  for (const ItemData* item : _database->GetAllCraftableItemsByLevel()) {
    // An empty problem text means the recipe can be used. A faulty item costs its own entry and no
    // other, and since it never enters _craftableItems, no slot can lead ShowDetails or Craft to
    // it.
    if (std::string problem = HandRecipeProblem(*item); !problem.empty()) {
      CraftingUIControllerLog().ErrF("The blueprint of {0} is left out: {1}", item->Name(), problem);
      continue;
    }
    _craftableItems.push_back(item);
  }
  // Needed for its icon in the reset dialog; OnResetLearnPoints copes with a null result.
  _coinItemData = _database->FindItemByName("Coin");
  ReportStaleBlueprints();
  // Any change of the points, from Learn, ConfirmReset or elsewhere, updates the counter and the
  // slots through this one listener, so those methods need not refresh the counter themselves.
  _learnPointsListener = RpgData::LearnPoints().AddChangeListener([this] {
    RefreshLearnPoints();
    UpdateSlotsView();
  });
  GameObject* list = _blueprintList.Get();
  for (const ItemData* item : _craftableItems) {
    GameObject* built = GetWorld().Scenes().Instantiate(_blueprintSlotTemplate, list ? list : &Object());
    BlueprintSlot* slot = built ? built->GetComponentInChildren<BlueprintSlot>(true) : nullptr;
    if (!slot) {
      CraftingUIControllerLog().ErrF("The blueprint template {0} has no BlueprintSlot", _blueprintSlotTemplate);
      if (built) built->Destroy();
      // Every slot comes from the same template, so the next items would fail in the same way;
      // stopping logs the error once instead of once per item.
      break;
    }
    // Resets position and scale after parenting, so the slot does not depend on the values saved
    // in the template.
    built->GetTransform().SetLocalPosition(Vector3(0));
    built->GetTransform().SetLocalScale(Vector3(1));
    slot->Init(*item);
    slot->Higlight(false);
    slot->PointerUp.AddListener([this](const BlueprintPointerEvent& e) { OnSlotPointerUp(e); });
    _slots.emplace_back(slot);
  }
  _built = true;
  // Gives the details panel something to show from the start. The slots follow the database's
  // level order, so this is the first usable item of that order.
  if (!_slots.empty()) Select(_slots.front().Get());
  RefreshLearnPoints();
}

void CraftingUIController::ReportStaleBlueprints() const {
  // A blueprint learned in an earlier version of the game whose item is gone: the record keeps
  // it (a later version may bring the item back), the screen does not show it.
  for (const std::string& name : RpgData::LearnedBlueprintNames()) {
    // Compares against the filtered list, so a learned blueprint whose recipe Build rejected is
    // reported here too, not just one whose item is gone.
    const bool known = std::any_of(_craftableItems.begin(), _craftableItems.end(),
                                   [&](const ItemData* item) { return item->Name() == name; });
    if (!known)
      CraftingUIControllerLog().WarnF("The learned blueprint {0} names no craftable item; it is kept and ignored",
                                      name);
  }
}

// Reads the "Crafting" button, but not while the time scale is 0 or the known player has no health
// left. A player who is not found yet does not block the button; the search is repeated on the
// next frame.
void CraftingUIController::Update() {
  if (!_isInstance || GetWorld().GetClock().TimeScale() == 0) return;
  if (!_player) _player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  if (const PlayerEventHandler* player = _player.Get(); player && player->Health.Current() <= 0) return;
  if (InputSystem::Of(GetWorld()).GetButtonDown("Crafting")) Toggle();
}

bool CraftingUIController::IsOpen() const {
  const UIWindow* window = _window.Get();
  return window && window->IsOpen();
}

void CraftingUIController::Toggle() { IsOpen() ? Close() : Open(); }

void CraftingUIController::Open() {
  if (!_isInstance) return;
  // The flag records that this screen opened the inventory, so that Close shuts it again. If the
  // inventory was already open the flag keeps its value: a second Open() in a row does not lose
  // the first one's result.
  if (InventoryController* controller = InventoryController::Instance(); controller && controller->IsClosed())
    _openedInventory = controller->SetState.Try(InventoryState::Normal);
  if (UIWindow* window = _window.Get()) window->Open();
  // Points, level and item counts may have changed while the screen was closed, so the counter,
  // the slots and the details are all drawn again. The slots come before Select, which redraws the
  // details too.
  RefreshLearnPoints();
  UpdateSlotsView();
  if (BlueprintSlot* selected = _selectedSlot.Get()) Select(selected);
  AppModel::AdController().ShowInterstitial(AdTags::CraftingOpen);
  VisibilityChanged.Send();
}

void CraftingUIController::Close() {
  if (UIWindow* window = _window.Get()) window->Close();
  if (CraftingDialog* dialog = _dialog.Get()) dialog->Close();
  if (_openedInventory) {
    // Cleared before the state changes: that change can reach On_InventoryState, which may call
    // Close again, and a second pass must not repeat this step.
    _openedInventory = false;
    if (InventoryController* controller = InventoryController::Instance(); controller && !controller->IsClosed())
      controller->SetState.Try(InventoryState::Closed);
  }
  VisibilityChanged.Send();
}

// Follows the inventory when something else closes it, so the crafting screen is not left open
// alone. Clearing the flag first keeps Close from touching the inventory state again.
void CraftingUIController::On_InventoryState() {
  const InventoryController* controller = _stateSource.Get();
  if (controller && controller->IsClosed() && IsOpen()) {
    _openedInventory = false;
    Close();
  }
}

// Resolves the references on each call and leaves out slots that no longer exist, so the result
// can be shorter than _slots and its pointers are meant for immediate use.
std::vector<BlueprintSlot*> CraftingUIController::Slots() const {
  std::vector<BlueprintSlot*> slots;
  for (const Ref<BlueprintSlot>& ref : _slots)
    if (BlueprintSlot* slot = ref.Get()) slots.push_back(slot);
  return slots;
}

// The bar is the only record of a running craft; no separate flag has to be kept in step. Without
// a details panel or a bar the answer is false, which fits Craft, as it then finishes at once.
bool CraftingUIController::IsCrafting() const {
  const CraftingDetailsUIController* details = _detailsUiController.Get();
  const ProgressBar* bar = details ? details->Progress() : nullptr;
  return bar && bar->IsFilling();
}

int32_t CraftingUIController::UnlearnedRecipesCount() const {
  const int32_t level = RpgData::PlayerLevel().Get();
  int32_t count = 0;
  for (const ItemData* item : _craftableItems) {
    // An item without "Unlock Level" is not counted here, though ShowDetails treats it as level 0.
    // At player level 4, an unlearned item of level 4 counts and one of level 5 does not.
    const ItemProperty::Value* unlock = item->FindPropertyValue("Unlock Level");
    if (unlock && unlock->Int().Current() <= level && !RpgData::IsLearned(item->Name())) ++count;
  }
  return count;
}

void CraftingUIController::RefreshLearnPoints() {
  if (Label* label = _learnPoints.Get())
    label->SetText(CraftingText("AvailableLearnPointsKey", std::to_string(RpgData::LearnPoints().Get())));
}

void CraftingUIController::UpdateSlotsView() {
  // Calls Init again with the item each slot already has, so it can draw itself from the current
  // record; the selection is not touched.
  for (BlueprintSlot* slot : Slots())
    if (const ItemData* item = slot->Item()) slot->Init(*item);
}

void CraftingUIController::UpdateDetailedView() {
  if (const BlueprintSlot* slot = _selectedSlot.Get(); slot && slot->Item()) ShowDetails(*slot->Item());
}

void CraftingUIController::OnSlotPointerUp(const BlueprintPointerEvent& event) { Select(event.Slot.Get()); }

// Moves the selection and redraws the slot and its details. A null slot or one without an item
// leaves the old selection in place.
void CraftingUIController::Select(BlueprintSlot* slot) {
  if (!slot || !slot->Item()) return;
  // The old highlight goes off before the new one comes on. When Open re-selects the current slot
  // both are the same object, and the reverse order would leave it unmarked.
  if (BlueprintSlot* previous = _selectedSlot.Get()) previous->Higlight(false);
  _selectedSlot = slot;
  slot->Higlight(true);
  slot->Init(*slot->Item());
  ShowDetails(*slot->Item());
}

void CraftingUIController::ShowDetails(const ItemData& item) {
  CraftingDetailsUIController* details = _detailsUiController.Get();
  if (!details) return;
  details->ShowItem(item);
  // Rows of the previous item must go first: a recipe with two inputs fills two rows and would
  // otherwise leave the third row of the last one visible.
  details->ClearRows();
  const std::vector<RequiredItem>& inputs = item.Recipe()->RequiredItems();
  if (inputs.size() > CraftingDetailsUIController::MAX_ROWS)
    CraftingUIControllerLog().ErrF("Max slots number 6. item : {0} has {1}", item.Name(), inputs.size());
  const InventoryUIController* inventory = InventoryUIController::I();
  // Inputs beyond MAX_ROWS are logged above and not shown, but crafting still needs them, because
  // the inventory checks the whole recipe. A missing row or unknown input skips that row and the
  // rest are still filled.
  for (size_t i = 0; i < inputs.size() && i < CraftingDetailsUIController::MAX_ROWS; ++i) {
    RequiredItemSlot* row = details->Row(i);
    if (!row) {
      CraftingUIControllerLog().ErrF("Null i {0}, count {1}", i, details->RowCount());
      continue;
    }
    const ItemData* input = _database ? _database->FindItemByName(inputs[i].Name()) : nullptr;
    if (!input) {
      CraftingUIControllerLog().ErrF("itemdata is null {0}", inputs[i].Name());
      continue;
    }
    // Passes the needed and the owned amount together; without an inventory screen the owned
    // amount counts as 0.
    row->Set(*input, inputs[i].Amount(), inventory ? inventory->GetItemCount(input->Name()) : 0);
    row->Object().SetActive(true);
  }
  // The level is tested before the learned state. With an unlock level of 5, a player at level 4
  // sees the item as locked even if it was learned, and at level 5 it shows as learned or
  // learnable.
  const int32_t unlockLevel = IntProperty(item, "Unlock Level", 0);
  if (RpgData::PlayerLevel().Get() < unlockLevel)
    details->ShowLocked(unlockLevel);
  else if (RpgData::IsLearned(item.Name()))
    details->ShowLearned();
  else
    details->ShowLearnable(IntProperty(item, "Learn Points", 0));
}

// ---- crafting ----

void CraftingUIController::Craft() {
  CraftingDetailsUIController* details = _detailsUiController.Get();
  const BlueprintSlot* slot = _selectedSlot.Get();
  const ItemData* item = slot ? slot->Item() : nullptr;
  InventoryUIController* inventory = InventoryUIController::I();
  if (!details || !item || !inventory) return;
  // Learn turned this highlight on to point at the craft button; pressing the button ends the
  // hint, whether or not the craft goes ahead.
  details->SetCraftHighlight(false);
  // One craft at a time: a second press while the bar fills would start the same craft again.
  if (IsCrafting()) return;
  if (!RpgData::IsLearned(item->Name())) return;
  if (!inventory->IsEnoughResourcesToCraft(*item)) {
    details->Notify(CraftingText("NotEnoughResourcesToCraftKey"));
    return;
  }
  // Room is tested before any input is taken, so a place that the inputs would free does not
  // count.
  if (!inventory->CanAddItem(item->Name(), 1)) {
    OfferInventory();
    return;
  }
  ProgressBar* bar = details->Progress();
  if (!bar) {
    HandleCraftItem(*item);
    return;
  }
  details->ShowProgress(true);
  // The item is captured at the press, so selecting another blueprint while the bar fills does not
  // change what is made. The screen is held as a Ref and looked up again, because it may be
  // destroyed before the bar is full.
  bar->Init(CRAFT_START_VALUE, CRAFT_FILL_TIME, [screen = Ref<CraftingUIController>(this), item] {
    if (CraftingUIController* self = screen.Get()) self->HandleCraftItem(*item);
  });
  bar->StartFill();
}

void CraftingUIController::OfferInventory() {
  CraftingDialog* dialog = _dialog.Get();
  if (!dialog) return;
  CraftingDialog::Request request = DialogOf("InventoryIsFull");
  request.ConfirmText = CraftingText("InventoryTabNameKey");
  request.WithCancel = true;
  request.OnConfirm = [screen = Ref<CraftingUIController>(this)] {
    CraftingUIController* self = screen.Get();
    if (!self) return;
    // The inventory stays open under the crafting screen: closing this screen shows it.
    self->_openedInventory = false;
    self->Close();
    if (InventoryController* controller = InventoryController::Instance(); controller && controller->IsClosed())
      controller->SetState.Try(InventoryState::Normal);
  };
  dialog->Show(std::move(request));
}

void CraftingUIController::HandleCraftItem(const ItemData& item) {
  CraftingDetailsUIController* details = _detailsUiController.Get();
  InventoryUIController* inventory = InventoryUIController::I();
  if (details) details->ShowProgress(false);
  if (!inventory) return;
  // A second has passed since the press: the player may have dropped, used or moved the inputs
  // meanwhile, or filled the last free place. Nothing is taken unless the whole craft still works.
  if (!inventory->IsEnoughResourcesToCraft(item)) {
    CraftingUIControllerLog().InfoF("The inputs of {0} are gone since the craft began; nothing is taken", item.Name());
    if (details) details->Notify(CraftingText("NotEnoughResourcesToCraftKey"));
    UpdateDetailedView();
    return;
  }
  if (!inventory->CanAddItem(item.Name(), 1)) {
    UpdateDetailedView();
    OfferInventory();
    return;
  }
  // Inputs leave before the product arrives. The amounts actually removed are not looked at here;
  // the two checks above are what this step relies on.
  for (const RequiredItem& input : item.Recipe()->RequiredItems()) {
    int32_t removed = 0;
    inventory->RemoveItem(input.Name(), input.Amount(), removed);
  }
  int32_t added = 0;
  inventory->AddItem(item.Name(), 1, added);
  if (details) details->Notify(CraftingText("AddedToInventoryKey"));
  // Redraws after both changes, so the rows show the reduced input counts and not those from
  // before the craft.
  UpdateDetailedView();
  if (m_OnCraftedSound)
    if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(m_OnCraftedSound, m_OnCraftedVolume);
  // The second argument tells the two uses of this call apart: false for a craft here, true for a
  // learned blueprint in Learn.
  AppModel::AnController().CraftItem(item.Name(), false);
  FireGameEvent(GetWorld(), game_events::ITEM_CRAFTED);
  if (!_player) _player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  if (PlayerEventHandler* player = _player.Get()) player->IncreaseXp.Try(XP_PER_CRAFT);
}

// ---- learning ----

void CraftingUIController::Learn() {
  CraftingDetailsUIController* details = _detailsUiController.Get();
  const BlueprintSlot* slot = _selectedSlot.Get();
  const ItemData* item = slot ? slot->Item() : nullptr;
  if (!item) return;
  const ItemProperty::Value* cost = item->FindPropertyValue("Learn Points");
  // An item without "Learn Points" cannot be learned at all; a price of 0 has to be written out in
  // the item.
  if (!cost) return;
  if (RpgData::PlayerLevel().Get() < IntProperty(*item, "Unlock Level", 0) || RpgData::IsLearned(item->Name())) return;
  const int32_t price = cost->Int().Current();
  // Spending the last points is allowed: with 3 points a price of 3 leaves 0 and passes, while a
  // price of 4 gives -1 and is refused.
  if (RpgData::LearnPoints().Get() - price < 0) {
    if (details) details->Notify(CraftingText("NotEnoughLearningPointsKey"));
    return;
  }
  // Recorded before the points are paid, because setting the points triggers the listener that
  // redraws the slots, and they should already find the blueprint learned.
  RpgData::LearnBlueprint(item->Name());
  UpdateDetailedView();
  RpgData::LearnPoints().Set(RpgData::LearnPoints().Get() - price);
  if (CraftingDialog* dialog = _dialog.Get()) {
    CraftingDialog::Request request = DialogOf("LearnNewBlueprint", CraftingItemName(*item));
    request.Icon = item->Icon();
    dialog->Show(std::move(request));
  }
  AppModel::AnController().CraftItem(item->Name(), true);
  if (details) details->SetCraftHighlight(true);
}

// ---- reset ----

void CraftingUIController::OnResetLearnPoints() {
  CraftingDialog* dialog = _dialog.Get();
  if (!dialog) return;
  // Spent points are not stored but derived: with a total of 12 and 7 left, 5 were spent. That
  // number is also the coin price shown on the confirm button.
  const int32_t spent = RpgData::TotalLearnPoints().Get() - RpgData::LearnPoints().Get();
  if (spent <= 0) {
    dialog->Show(DialogOf("NoPointsToReset"));
    return;
  }
  CraftingDialog::Request request = DialogOf("ConfirmResetPoints");
  request.ConfirmText = CraftingText("ResetKey", std::to_string(spent));
  request.Icon = _coinItemData ? _coinItemData->Icon() : std::string();
  request.WithCancel = true;
  request.OnConfirm = [screen = Ref<CraftingUIController>(this)] {
    if (CraftingUIController* self = screen.Get()) self->ConfirmReset();
  };
  dialog->Show(std::move(request));
}

void CraftingUIController::ConfirmReset() {
  // Worked out anew, since the points may have changed while the dialog was open; the amount
  // charged is the current one, not the one on the button.
  const int32_t spent = RpgData::TotalLearnPoints().Get() - RpgData::LearnPoints().Get();
  if (spent <= 0) return;
  // The price is paid from a balance above it: an equal balance is not enough.
  if (RpgData::Coins().Get() <= spent) {
    // Nothing has been changed at this point, so a player sent to the shop keeps blueprints and
    // points and has to ask for the reset again.
    if (IShopScreen* shop = GetWorld().FindObjectOfType<IShopScreen>(true); shop && shop->OpenShop(ShopCategory::Money))
      return;
    CraftingUIControllerLog().InfoF("The shop should open on page {0}, but there is no shop screen",
                                    static_cast<int32_t>(ShopCategory::Money));
    return;
  }
  // Goes through the items of this screen, so learned names that ReportStaleBlueprints found
  // without an item stay in the record.
  for (const ItemData* item : _craftableItems) RpgData::UnlearnBlueprint(item->Name());
  RpgData::Coins().Set(RpgData::Coins().Get() - spent);
  // With 5 points spent, 7 left and 6 coins, this ends at 1 coin and 12 points. The points come
  // last, so the listener redraws the slots when the blueprints are already forgotten.
  RpgData::LearnPoints().Set(RpgData::LearnPoints().Get() + spent);
  UpdateSlotsView();
  UpdateDetailedView();
  if (CraftingDialog* dialog = _dialog.Get()) dialog->Show(DialogOf("ResetPoints"));
}

}  // namespace drovanel
