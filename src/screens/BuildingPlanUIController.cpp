/*
 * Drives the building plan from the player's hub: starting SelectBuildable opens the window, and
 * stopping it closes the window. Each tab has a content object that holds its entries and selected
 * row; the screen passes the template it returns to SelectedBuildable for preview. The demolition
 * tab instead starts DemolishBuildable, whose listeners swap the build and demolish buttons. Start
 * must find the player before the hooks and buttons are connected. While the plan is active,
 * Update turns input into the same calls as the buttons and redraws the texts.
 */
#include "screens/BuildingPlanUIController.h"

#include <algorithm>

#include "building/BuildableCatalog.h"
#include "building/BuildableOverlap.h"
#include "building/BuildingPiece.h"
#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "core/log/Log.h"
#include "entities/PlayerEventHandler.h"
#include "hud/HudTexts.h"
#include "items/CarriedItems.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(BuildingPlanUIControllerLog, "BuildingPlanUIController");

// Builds the localization term from a database name: "Wall" is looked up as "WallNameKey".
std::string NameOf(const std::string& name) { return Localize(name + "NameKey"); }
}  // namespace

// ---- content ----

std::string AbstractBuildableContentController::RowText(const BuildableDto& dto, BuildableCatalog&) const {
  return NameOf(dto.Name());
}

// Keeps the selection by name rather than by index, since the rebuilt list may have lost or gained
// rows. If the old name is gone, the first row takes over; an empty list gives -1 and a null
// template.
BuildingPiece* AbstractBuildableContentController::UpdateView(bool resetSelected, BuildableCatalog& catalog) {
  // Must be read before the entries are replaced, because _selected is an index into the old list.
  // The range check covers -1, the state before the first selection.
  const std::string previous =
      _selected >= 0 && _selected < static_cast<int32_t>(_buildableDtos.size()) ? _buildableDtos[_selected].Name() : "";
  _buildableDtos = GetBuildableDtos(catalog);
  if (resetSelected || previous.empty()) {
    _selected = _buildableDtos.empty() ? -1 : 0;
  } else {
    _selected = -1;
    for (size_t i = 0; i < _buildableDtos.size() && _selected < 0; ++i)
      if (_buildableDtos[i].Name() == previous) _selected = static_cast<int32_t>(i);
    if (_selected < 0 && !_buildableDtos.empty()) _selected = 0;
  }
  return _selected >= 0 ? catalog.GetPieceTemplate(_buildableDtos[_selected].Name()) : nullptr;
}

BuildingPiece* AbstractBuildableContentController::Step(int step, BuildableCatalog& catalog) {
  if (_buildableDtos.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(_buildableDtos.size());
  // The second modulo brings negative remainders back into range: with 3 rows, row 0 and step -1,
  // -1 % 3 is -1, then (-1 + 3) % 3 gives row 2. A selection of -1 counts as row 0.
  _selected = ((std::max(_selected, 0) + step) % n + n) % n;
  return catalog.GetPieceTemplate(_buildableDtos[_selected].Name());
}

// Searches the entries of the last UpdateView, so the list must be current. An unknown name leaves
// the selection as it was.
BuildingPiece* AbstractBuildableContentController::SelectItemView(const std::string& name, BuildableCatalog& catalog) {
  for (size_t i = 0; i < _buildableDtos.size(); ++i)
    if (_buildableDtos[i].Name() == name) {
      _selected = static_cast<int32_t>(i);
      return catalog.GetPieceTemplate(name);
    }
  return nullptr;
}

// No entries give an empty string, which Redraw uses to detect that no furniture is carried.
std::string AbstractBuildableContentController::Text(BuildableCatalog& catalog) const {
  std::string out;
  for (size_t i = 0; i < _buildableDtos.size(); ++i) {
    // The selection is -1 when nothing is selected, and the signed comparison then marks no row.
    out += static_cast<int32_t>(i) == _selected ? "> " : "   ";
    out += RowText(_buildableDtos[i], catalog);
    out += '\n';
  }
  return out;
}

std::vector<BuildableDto> BuildingContentController::GetBuildableDtos(BuildableCatalog& catalog) const {
  std::vector<BuildableDto> out;
  // IsCraftable splits the database between the two lists: entries without it are structural
  // pieces, entries with it can appear under furniture.
  for (const BuildableDto& dto : catalog.Database().BuildableDtos())
    if (!dto.IsCraftable()) out.push_back(dto);
  return out;
}

// A piece without a template or without required items shows its name alone. Otherwise the first
// requirement follows: needing 4 while carrying 3 gives a red "x 4", carrying 4 gives a green one.
// Further requirements are not drawn, so a green row does not mean that all materials are there.
std::string BuildingContentController::RowText(const BuildableDto& dto, BuildableCatalog& catalog) const {
  std::string row = NameOf(dto.Name());
  const BuildingPiece* piece = catalog.GetPieceTemplate(dto.Name());
  if (!piece || piece->m_RequiredItems.empty()) return row;
  const RequiredItem& first = piece->m_RequiredItems.front();
  const InventoryController* inventory = InventoryController::Instance();
  const ItemDatabase* database = inventory ? inventory->Database() : nullptr;
  // Also logs when the inventory controller or its database is absent. The row is still completed,
  // since the count does not depend on this lookup.
  if (!database || !database->FindItemByName(first.Name())) Log::InfoF("Icon null {0}", first.Name());
  const bool enough = CountCarried(first.Name()) >= first.Amount();
  row += enough ? "   <color=#00FF00>" : "   <color=#FF0000>";
  row += NameOf(first.Name()) + " x " + std::to_string(first.Amount()) + "</color>";
  return row;
}

// Collects the carried names first, then walks the database, so the rows follow database order and
// two carried chairs still make one row.
std::vector<BuildableDto> FurnitureContentController::GetBuildableDtos(BuildableCatalog& catalog) const {
  std::vector<std::string> carried;
  for (const auto& holder : CarriedHolders()) {
    const std::shared_ptr<SavableItem> item = holder->CurrentItem();
    // A holder may be empty, hence the null check before the property is read.
    if (item && item->HasProperty("Is Placeable")) carried.push_back(item->Name());
  }
  std::vector<BuildableDto> out;
  for (const BuildableDto& dto : catalog.Database().BuildableDtos())
    if (dto.IsCraftable() && std::find(carried.begin(), carried.end(), dto.Name()) != carried.end()) out.push_back(dto);
  return out;
}

// ---- screen ----

BuildingPlanUIController* BuildingPlanUIController::I() { return FindService<BuildingPlanUIController>(); }

// The first screen keeps the service. A later one asks for its own destruction and returns before
// it can replace the registered instance.
void BuildingPlanUIController::Awake() {
  if (BuildingPlanUIController* other = I(); other && other != this) {
    BuildingPlanUIControllerLog().Err("A second building plan screen was destroyed");
    GetWorld().Destroy(*this);
    return;
  }
  GetWorld().Services().Provide<BuildingPlanUIController>(this);
}

// Removes the button and hub listeners by their stored tokens. The start and stop tryers stay on
// the hub, which is why they test their reference to the screen before using it.
void BuildingPlanUIController::OnDestroy() {
  GetWorld().Services().Withdraw<BuildingPlanUIController>(this);
  for (auto& [button, token] : _clicks)
    if (Button* b = button.Get()) b->OnClick().RemoveListener(token);
  if (PlayerEventHandler* player = Player()) {
    player->DemolishBuildable.RemoveStartListener(_demolishStart);
    player->DemolishBuildable.RemoveStopListener(_demolishStop);
    player->PlaceObject.RemoveListener(_placed);
  }
}

BuildableCatalog* BuildingPlanUIController::Catalog() const { return LocateService<BuildableCatalog>(true); }

void BuildingPlanUIController::Start() {
  // The labels hold terms; the list and title are written in words by Redraw.
  if (UIWindow* window = m_Window.Get())
    for (Label* label : window->Object().GetComponentsInChildren<Label>(true))
      if (label != m_List.Get() && label != m_DemolishTarget.Get()) label->SetText(HudText(label->Text()));
  // Without a player, Start ends here: no button is bound and no list is filled.
  PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  if (!player) {
    BuildingPlanUIControllerLog().Err("No player in the scene; the building plan never opens");
    return;
  }
  _player = Ref<PlayerEventHandler>(player);
  const Ref<BuildingPlanUIController> self(this);
  player->SelectBuildable.AddStartTryer([self] { return self && self->TryStart_SelectBuildable(); });
  // If the screen is gone, starting is refused but stopping is allowed, so the player cannot be
  // held in building mode by a missing screen. The demolition tryers follow the same rule.
  player->SelectBuildable.AddStopTryer([self] { return !self || self->TryStop_SelectBuildable(); });
  player->DemolishBuildable.AddStartTryer([self] { return self && self->TryStart_DemolishBuildable(); });
  player->DemolishBuildable.AddStopTryer([self] { return !self || self->TryStop_DemolishBuildable(); });
  _demolishStart = player->DemolishBuildable.AddStartListener([self] {
    if (self) self->On_DemolishStart();
  });
  _demolishStop = player->DemolishBuildable.AddStopListener([self] {
    if (self) self->On_DemolishStop();
  });
  _placed = player->PlaceObject.AddListener([self] {
    if (self) self->OnPlacedObject();
  });
  // The click handlers capture a plain this, so each token is stored with its button for OnDestroy
  // to remove. An unset button is skipped.
  const auto bind = [this](const Ref<Button>& button, void (BuildingPlanUIController::*handler)()) {
    if (Button* b = button.Get())
      _clicks.emplace_back(button, b->OnClick().AddListener([this, handler] { (this->*handler)(); }));
  };
  bind(_closeBtn, &BuildingPlanUIController::Close);
  bind(_buildingTab, &BuildingPlanUIController::OnBuildingTabClicked);
  bind(_funitureTab, &BuildingPlanUIController::OnFurnitureTabClicked);
  bind(_destroyTab, &BuildingPlanUIController::OnDestroyTabClicked);
  if (GameObject* build = _Build.Get())
    if (Button* b = build->GetComponent<Button>()) {
      const Ref<Button> ref(b);
      bind(ref, &BuildingPlanUIController::OnBuildClicked);
    }
  if (GameObject* demolish = _Demolish.Get())
    if (Button* b = demolish->GetComponent<Button>()) {
      const Ref<Button> ref(b);
      bind(ref, &BuildingPlanUIController::OnDemolishClicked);
    }
  // Fills both lists ahead of the first opening. The returned templates are ignored, so nothing is
  // previewed yet.
  if (BuildableCatalog* catalog = Catalog()) {
    _buildingContent.UpdateView(false, *catalog);
    _furnitureContent.UpdateView(false, *catalog);
  }
  if (GameObject* demolish = _Demolish.Get()) demolish->SetActive(false);
}

bool BuildingPlanUIController::IsOpen() const {
  const UIWindow* window = m_Window.Get();
  return window && window->IsOpen();
}

// Opens the window as part of agreeing to start. It refuses while the inventory is open, with
// empty hands, or when the item in hand lacks "Allows Building". A missing inventory controller
// does not block the opening.
bool BuildingPlanUIController::TryStart_SelectBuildable() {
  const InventoryController* inventory = InventoryController::Instance();
  PlayerEventHandler* player = Player();
  // The conditional yields a temporary shared_ptr, and binding it to a const reference keeps it,
  // and so the item, alive until the method returns.
  const std::shared_ptr<SavableItem>& item = player ? player->EquippedItem.Get() : nullptr;
  if ((inventory && !inventory->IsClosed()) || !item || !item->HasProperty("Allows Building")) return false;
  Open();
  return true;
}

// Closing the window belongs to the stop itself, so it happens whichever caller stops
// SelectBuildable.
bool BuildingPlanUIController::TryStop_SelectBuildable() {
  if (UIWindow* window = m_Window.Get()) window->Close();
  return true;
}

// Opening goes through the building tab's click, which ends a running demolition and selects the
// first piece.
void BuildingPlanUIController::Open() {
  if (UIWindow* window = m_Window.Get()) window->Open();
  if (PlayerEventHandler* player = Player()) player->CanShowObjectPreview.Set(true);
  OnBuildingTabClicked();
}

void BuildingPlanUIController::OnClosed() { _tab = Tab::Building; }

// Clears the preview and the aimed piece before stopping the activities. The window is not closed
// directly here: SelectBuildable.TryStop reaches TryStop_SelectBuildable, which does it.
void BuildingPlanUIController::Close() {
  OnClosed();
  PlayerEventHandler* player = Player();
  if (!player) return;
  player->SelectedBuildable.Set(nullptr);
  player->DemolishRaycastObject.Set(nullptr);
  player->SelectBuildable.TryStop();
  player->DemolishBuildable.TryStop();
  player->OpenBuildingPlan.Try(false);
}

// A null piece is valid and leaves nothing selected for preview, as when a list is empty.
void BuildingPlanUIController::OnBuildingPieceSelected(BuildingPiece* piece) {
  if (PlayerEventHandler* player = Player()) player->SelectedBuildable.Set(Ref<BuildingPiece>(piece));
}

void BuildingPlanUIController::OnFurnitureSelected(BuildingPiece* piece) { OnBuildingPieceSelected(piece); }

void BuildingPlanUIController::OnBuildingTabClicked() {
  PlayerEventHandler* player = Player();
  BuildableCatalog* catalog = Catalog();
  if (!player || !catalog) return;
  // Demolition is stopped before a piece is selected, so that the build button is back, through
  // On_DemolishStop, when the preview appears.
  player->DemolishBuildable.TryStop();
  _tab = Tab::Building;
  OnBuildingPieceSelected(_buildingContent.UpdateView(true, *catalog));
  Redraw();
}

void BuildingPlanUIController::OnFurnitureTabClicked() {
  PlayerEventHandler* player = Player();
  BuildableCatalog* catalog = Catalog();
  if (!player || !catalog) return;
  player->DemolishBuildable.TryStop();
  _tab = Tab::Furniture;
  // Resetting picks the first carried piece. With none carried, the selection becomes null and the
  // building piece of the previous tab is no longer previewed.
  OnFurnitureSelected(_furnitureContent.UpdateView(true, *catalog));
  Redraw();
}

// Does not clear the preview itself; that happens in On_DemolishStart once the activity really
// starts.
void BuildingPlanUIController::OnDestroyTabClicked() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  _tab = Tab::Destroy;
  Redraw();
  player->DemolishBuildable.TryStart();
}

// Demolition exists only inside an active plan, so it cannot start while SelectBuildable is
// inactive.
bool BuildingPlanUIController::TryStart_DemolishBuildable() {
  const PlayerEventHandler* player = Player();
  return player && player->SelectBuildable.Active();
}

// Refuses during demolition, since placing and demolishing exclude each other. The on-screen
// button and the key in Update both come through here, so the rule holds for both.
void BuildingPlanUIController::OnBuildClicked() {
  PlayerEventHandler* player = Player();
  if (!player || !player->SelectBuildable.Active() || player->DemolishBuildable.Active()) return;
  player->CanShowObjectPreview.Set(true);
  player->PlaceObject.Try();
}

void BuildingPlanUIController::OnDemolishClicked() {
  PlayerEventHandler* player = Player();
  if (player && player->DemolishBuildable.Active()) player->DemolishObject.Try();
}

// Drops the aimed piece of an earlier demolition so that its name does not show again, and clears
// the selected buildable so that no preview remains while demolishing.
void BuildingPlanUIController::On_DemolishStart() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  player->DemolishRaycastObject.Set(nullptr);
  if (GameObject* demolish = _Demolish.Get()) demolish->SetActive(true);
  if (GameObject* build = _Build.Get()) build->SetActive(false);
  player->SelectedBuildable.Set(nullptr);
}

void BuildingPlanUIController::On_DemolishStop() {
  if (GameObject* demolish = _Demolish.Get()) demolish->SetActive(false);
  if (GameObject* build = _Build.Get()) build->SetActive(true);
}

// The tab click resets the selection to the first entry and previews it, so the requested piece
// must be set after the click or it would be overwritten.
void BuildingPlanUIController::PrepareView(Tab tab, BuildingPiece* piece) {
  BuildableCatalog* catalog = Catalog();
  if (!catalog) return;
  if (tab == Tab::Building) {
    OnBuildingTabClicked();
    OnBuildingPieceSelected(piece);
    return;
  }
  _furnitureContent.UpdateView(false, *catalog);
  OnFurnitureTabClicked();
  OnFurnitureSelected(piece);
  // Moves the row mark to the piece already being previewed; the redraw that follows makes it
  // visible.
  if (piece) _furnitureContent.SelectItemView(piece->m_PieceName, *catalog);
  Redraw();
}

// Placing can use up carried items, so both lists are rebuilt. The building list keeps its
// selection. If the furniture tab is shown, its selection resets to the first remaining entry and
// is previewed, or to null when the last piece was placed. If it is hidden, the preview is left
// alone.
void BuildingPlanUIController::OnPlacedObject() {
  BuildableCatalog* catalog = Catalog();
  if (!catalog) return;
  _buildingContent.UpdateView(false, *catalog);
  const bool furnitureShown = _tab == Tab::Furniture;
  BuildingPiece* next = _furnitureContent.UpdateView(furnitureShown, *catalog);
  if (furnitureShown) OnFurnitureSelected(next);
  Redraw();
}

// The switch covers all tabs, so null would need a value outside the enum; Redraw and Update use
// the result without a check.
AbstractBuildableContentController* BuildingPlanUIController::Content() {
  switch (_tab) {
    case Tab::Building:
      return &_buildingContent;
    case Tab::Furniture:
      return &_furnitureContent;
    case Tab::Destroy:
      return &_destroyContent;
  }
  return nullptr;
}

void BuildingPlanUIController::Redraw() {
  BuildableCatalog* catalog = Catalog();
  if (!catalog) return;
  // Indexed by the numeric value of Tab, so the order here must match the enum, and a new tab
  // needs a title.
  static constexpr const char* TITLES[] = {"BuildingTabKey", "FurnitureTabKey", "DemolishTabKey"};
  if (Label* title = m_Title.Get()) title->SetText(Localize(TITLES[static_cast<int>(_tab)]));
  if (Label* list = m_List.Get()) {
    std::string text = Content()->Text(*catalog);
    if (_tab == Tab::Furniture && text.empty()) text = Localize("NoFurnitureKey");
    list->SetText(text);
  }
  if (Label* target = m_DemolishTarget.Get()) {
    // The aimed piece is read while the demolition tab is shown; on other tabs, or with nothing
    // aimed at, the label is emptied.
    const PlayerEventHandler* player = Player();
    const BuildableOverlap* aimed =
        player && _tab == Tab::Destroy ? player->DemolishRaycastObject.Get().Get() : nullptr;
    target->SetText(aimed ? Localize(aimed->DisplayName()) : std::string());
  }
}

// Does nothing unless SelectBuildable is active, so these keys have no effect here while the plan
// is closed.
void BuildingPlanUIController::Update() {
  PlayerEventHandler* player = Player();
  BuildableCatalog* catalog = Catalog();
  if (!player || !catalog || !player->SelectBuildable.Active()) return;
  const InputSystem& input = InputSystem::Of(GetWorld());
  // While the plan is open with keys and mouse the view is locked and the player's input
  // component takes no play input, so the place and demolish inputs reach the builder from here
  // (as the on-screen buttons do); with touch input they go the usual way.
  if (player->ViewLocked.Get()) {
    if (input.GetButtonDown("Place Object")) OnBuildClicked();
    if (input.GetButtonUp("Demolish Object")) OnDemolishClicked();
  }
  // Cycles from building to furniture to demolition and back, through the click handlers, so that
  // demolition is started and stopped as with the buttons.
  if (input.GetButtonDown("Buildable Tab")) {
    if (_tab == Tab::Building)
      OnFurnitureTabClicked();
    else if (_tab == Tab::Furniture)
      OnDestroyTabClicked();
    else
      OnBuildingTabClicked();
  }
  // Both keys pressed in the same frame give 1 - 1 = 0 and leave the selection alone.
  const int step =
      (input.GetButtonDown("Next Buildable") ? 1 : 0) - (input.GetButtonDown("Previous Buildable") ? 1 : 0);
  // The demolition tab is left out because its list is empty: Step would return null and set the
  // selection for nothing.
  if (step != 0 && _tab != Tab::Destroy) OnBuildingPieceSelected(Content()->Step(step, *catalog));
  // Redrawn each frame because the aimed piece and the carried amounts can change without a call
  // to this screen. This refreshes the texts; the entries themselves change in UpdateView.
  Redraw();
}

DROVANEL_COMPONENT(BuildingPlanUIController);
void BuildingPlanUIController::Register(ComponentRegistry& registry) {
  registry.Register<BuildingPlanUIController>("BuildingPlanUIController")
      .Field("m_Window", &BuildingPlanUIController::m_Window)
      .Field("m_List", &BuildingPlanUIController::m_List)
      .Field("m_Title", &BuildingPlanUIController::m_Title)
      .Field("m_DemolishTarget", &BuildingPlanUIController::m_DemolishTarget)
      .Field("_closeBtn", &BuildingPlanUIController::_closeBtn)
      .Field("_buildingTab", &BuildingPlanUIController::_buildingTab)
      .Field("_funitureTab", &BuildingPlanUIController::_funitureTab)
      .Field("_destroyTab", &BuildingPlanUIController::_destroyTab)
      .Field("_Build", &BuildingPlanUIController::_Build)
      .Field("_Demolish", &BuildingPlanUIController::_Demolish);
}

}  // namespace drovanel
