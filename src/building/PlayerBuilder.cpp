/*
 * Lets the player preview, turn, place and demolish building pieces, and saves and rebuilds what
 * stands. Start listens for new building holders before it rebuilds the saved ones, so the list
 * that Save hands over can include them. Changes of the equipped item or the selected buildable
 * refresh the preview, which Update then moves each frame. Placing is split over one player event:
 * its tryer, Try_Place, checks and takes the materials, and its listener, OnPlaced, puts the piece
 * down. Save refuses to write until the rebuilt world has had a frame to settle.
 */
#include "building/PlayerBuilder.h"

#include <algorithm>

#include "app/AppModel.h"
#include "building/BuildableCatalog.h"
#include "building/BuildableOverlap.h"
#include "building/BuildingHolder.h"
#include "building/BuildingPiece.h"
#include "core/ContainerNames.h"
#include "core/GameEvents.h"
#include "items/CarriedItems.h"
#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "services/AnalyticsController.h"
#include "storage/OfflineClock.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(PlayerBuilderLog, "PlayerBuilder");

// Takes `amount` units from the pocket first, then the bag.
void RemoveCarried(const std::string& itemName, int32_t amount) {
  InventoryController* controller = InventoryController::Instance();
  if (!controller) return;
  for (std::string_view collection : {ContainerNames::POCKET, ContainerNames::BAG}) {
    if (amount <= 0) return;
    int32_t removed = 0;
    // `removed` carries over what the first container could not cover: with 5 wanted and 3 in the
    // pocket, 2 are left for the bag. A shortage after both is not reported, so callers count what
    // is carried first.
    controller->RemoveItemFromCollection(itemName, amount, collection, removed);
    amount -= removed;
  }
}
}  // namespace

PlayerBuilder::PlayerBuilder() = default;
PlayerBuilder::~PlayerBuilder() = default;

BuildableCatalog* PlayerBuilder::Catalog() const { return LocateService<BuildableCatalog>(true); }

bool PlayerBuilder::EquippedAllowsBuilding() const {
  const PlayerEventHandler* player = _connected.Get();
  const std::shared_ptr<SavableItem>& item = player ? player->EquippedItem.Get() : nullptr;
  // Only the presence of the property matters, not its value; empty hands or no connected player
  // mean no building.
  return item && item->HasProperty("Allows Building");
}

void PlayerBuilder::Start() {
  _holderToken = BuildingHolder::AddCreatedListener([self = Ref<PlayerBuilder>(this)](BuildingHolder& holder) {
    PlayerBuilder* builder = self.Get();
    // The created listener is static and hears of holders in other worlds too, so those are
    // filtered out here.
    if (!builder || &holder.GetWorld() != &builder->GetWorld()) return;
    // A holder announced twice must be listed once, or Save would pass the same building on twice.
    for (const Ref<BuildingHolder>& known : builder->_buildingHolders)
      if (known.Get() == &holder) return;
    builder->_buildingHolders.emplace_back(&holder);
  });
  PlayerEventHandler* player = Player();
  // A camera set in the scene data takes precedence; the main camera is the fallback.
  Camera* camera = m_WorldCamera.Get() ? m_WorldCamera.Get() : Camera::Main();
  _helpers.m_BuildRange = m_BuildRange;
  _helpers.Init(player ? player->Object() : Object(), camera);
  if (player) Connect(*player);
  BuildableCatalog* catalog = Catalog();
  if (!catalog) {
    PlayerBuilderLog().Err("No buildable catalog in the scene: nothing can be built or rebuilt, and nothing is saved");
    return;
  }
  // Stamps are judged against the clock the stations count from, the latest time ever seen: with
  // the device's clock turned back, a stamp from before the turn is not "in the future", and one
  // truly beyond it becomes that time, so neither pays for the time the clock was turned back.
  if (std::optional<std::vector<SavedBuilding>> state =
          _buildingSaveSystem.TryRestoreState(OfflineClock(GetWorld().GetClock()).NowTicks());
      state && !state->empty())
    _restoredPieces = _helpers.RestoreFromState(*state, *catalog).size();
  // Only once the rebuilt pieces have had their first frame does a save reflect the world: their
  // buildings announce themselves and their stations and boxes take their saved contents then.
  // Saving before that would write an empty (or emptied) world over the stored one.
  _restoreFrame = GetWorld().GetClock().FrameCount();
  // With nothing rebuilt there is nothing to wait for and saving is allowed at once; otherwise
  // Update lifts the block in a later frame.
  _restored = _restoredPieces == 0;
}

void PlayerBuilder::Connect(PlayerEventHandler& player) {
  _connected = Ref<PlayerEventHandler>(&player);
  // The callbacks hold a Ref, so one that fires after this component is gone does nothing, and a
  // tryer answers false. Tryers are set and later cleared with nullptr, while listeners need their
  // tokens kept for Disconnect.
  player.PlaceObject.SetTryer([self = Ref<PlayerBuilder>(this)] { return self && self->Try_Place(); });
  _placeListener = player.PlaceObject.AddListener([self = Ref<PlayerBuilder>(this)] {
    if (self) self->OnPlaced();
  });
  player.RotateObject.SetTryer(
      [self = Ref<PlayerBuilder>(this)](const float& sign) { return self && self->Try_RotateObject(sign); });
  player.DemolishObject.SetTryer([self = Ref<PlayerBuilder>(this)] { return self && self->Try_Destroy(); });
  _equippedListener = player.EquippedItem.AddChangeListener([self = Ref<PlayerBuilder>(this)]() {
    if (self) self->UpdatePreview();
  });
  _selectedListener = player.SelectedBuildable.AddChangeListener([self = Ref<PlayerBuilder>(this)]() {
    if (self) self->UpdatePreview();
  });
}

void PlayerBuilder::Disconnect() {
  PlayerEventHandler* player = _connected.Get();
  // Once the player is gone, so are the events to detach from. The Reset at the end makes a second
  // call harmless.
  if (!player) return;
  player->PlaceObject.SetTryer(nullptr);
  player->PlaceObject.RemoveListener(_placeListener);
  player->RotateObject.SetTryer(nullptr);
  player->DemolishObject.SetTryer(nullptr);
  player->EquippedItem.RemoveChangeListener(_equippedListener);
  player->SelectedBuildable.RemoveChangeListener(_selectedListener);
  _connected.Reset();
}

void PlayerBuilder::OnDestroy() {
  // The listener list is static and outlives this component, so the entry has to be removed
  // explicitly.
  BuildingHolder::RemoveCreatedListener(_holderToken);
  Disconnect();
}

void PlayerBuilder::UpdatePreview() {
  PlayerEventHandler* player = _connected.Get();
  BuildableCatalog* catalog = Catalog();
  if (!player || !catalog) return;
  const bool allows = EquippedAllowsBuilding();
  // m_SelectedPiece keeps the last choice while a non-building item is held; only the local
  // `selected` becomes null, which removes the preview.
  if (allows) m_SelectedPiece = player->SelectedBuildable.Get();
  BuildingPiece* selected = allows ? m_SelectedPiece.Get() : nullptr;
  // Skips the work when the template is unchanged and a preview exists exactly when one is wanted.
  // The second test matters when the preview has vanished: same template but no preview means it
  // is built again.
  if (selected == _helpers.PreviewTemplate() && (selected == nullptr) == (_helpers.Preview() == nullptr)) return;
  _helpers.SetPreview(selected, *catalog);
}

void PlayerBuilder::Update() {
  // Strictly later than the restore frame: pieces rebuilt in frame 100 allow saving from this
  // update in frame 101.
  if (!_restored && GetWorld().GetClock().FrameCount() > _restoreFrame) _restored = true;
  PlayerEventHandler* player = _connected.Get();
  if (!player) return;
  // Checked every frame besides the change listeners, so the preview also goes when the held item
  // stops allowing building without a change event.
  if (_helpers.Preview() && !EquippedAllowsBuilding()) UpdatePreview();
  _helpers.UpdatePreview(player->CanShowObjectPreview.Get(), GetWorld().GetClock().Time());
}

bool PlayerBuilder::Try_Place() {
  PlayerEventHandler* player = _connected.Get();
  BuildingPiece* preview = _helpers.Preview();
  if (!player || !preview || !_helpers.PlacementAllowed()) return false;
  if (preview->m_RequiredItems.empty()) {
    // Furniture: one unit of the item of its name goes.
    if (CountCarried(preview->m_PieceName) < 1) return false;
    RemoveCarried(preview->m_PieceName, 1);
  } else {
    // All requirements are counted before anything is removed, so a refused placement costs
    // nothing.
    bool enough = true;
    for (const RequiredItem& required : preview->m_RequiredItems)
      enough &= CountCarried(required.Name()) >= required.Amount();
    if (!enough) {
      std::string message = Localize("NotRequiredMaterialsKey");
      // Lists the full requirement, not the shortfall: with 7 of 10 carried, the message still
      // says x 10.
      for (const RequiredItem& required : preview->m_RequiredItems) {
        const LogArg args[] = {Localize(required.Name() + "NameKey"), required.Amount()};
        message += Console::Format("<color=yellow>{0}</color> x {1}, ", args);
      }
      if (IMessageDisplayer* messages = LocateService<IMessageDisplayer>(true)) messages->ShowMessage(message);
      return false;
    }
    for (const RequiredItem& required : preview->m_RequiredItems) RemoveCarried(required.Name(), required.Amount());
  }
  player->IncreaseXp.Try(XP_PER_PIECE);
  return true;
}

void PlayerBuilder::OnPlaced() {
  BuildableCatalog* catalog = Catalog();
  BuildingPiece* preview = _helpers.Preview();
  if (!catalog || !preview) return;
  // Both values are copied before PlacePiece, which works on the preview, so the lines after it do
  // not depend on what becomes of that object.
  const bool furniture = preview->m_RequiredItems.empty();
  const std::string name = preview->m_PieceName;
  BuildingPiece* piece = _helpers.PlacePiece(*catalog);
  if (!piece) {
    PlayerBuilderLog().ErrF("\"{0}\" could not be placed", name);
    return;
  }
  AppModel::AnController().PlaceObject(name);
  FireGameEvent(GetWorld(), game_events::BUILDING_PLACED);
  // Furniture used up one unit of its item, so its selection ends here, and the change listener
  // then drops the preview. Pieces built from materials stay selected for the next placement.
  if (furniture)
    if (PlayerEventHandler* player = _connected.Get()) player->SelectedBuildable.Set(nullptr);
}

bool PlayerBuilder::Try_RotateObject(float sign) {
  const PlayerEventHandler* player = _connected.Get();
  if (!player || player->ViewLocked.Get() || !_helpers.Preview()) return false;
  // The sign gives the direction: -1 turns by the same step as 1, the other way.
  _helpers.Rotate(m_RotationSpeed * sign);
  return true;
}

bool PlayerBuilder::Try_Destroy() {
  PlayerEventHandler* player = _connected.Get();
  BuildableOverlap* target = player ? player->DemolishRaycastObject.Get().Get() : nullptr;
  BuildingPiece* piece = target ? target->Piece() : nullptr;
  if (!piece) return false;
  // Cleared before Demolish, because the piece dies inside that call and the player's target must
  // not keep pointing at it.
  player->DemolishRaycastObject.Set(nullptr);
  piece->Demolish();
  return true;
}

void PlayerBuilder::Save() {
  if (!_restored) {
    PlayerBuilderLog().Err("Not saved: the saved buildings have not been rebuilt yet; the stored ones are kept");
    return;
  }
  std::vector<BuildingHolder*> holders;
  // Holders destroyed since they were announced read as null and are left out, so their buildings
  // drop out of the save.
  for (const Ref<BuildingHolder>& holder : _buildingHolders)
    if (BuildingHolder* h = holder.Get()) holders.push_back(h);
  _buildingSaveSystem.SetBuildingHolders(std::move(holders));
  _buildingSaveSystem.SaveState();
}

void PlayerBuilder::OnApplicationPause(bool paused) {
  // Mobile systems may end a paused app without a quit call, so pausing has to save as well;
  // resuming does not.
  if (paused) Save();
}

void PlayerBuilder::OnApplicationQuit() { Save(); }

DROVANEL_COMPONENT(PlayerBuilder);
void PlayerBuilder::Register(ComponentRegistry& registry) {
  registry.Register<PlayerBuilder>("PlayerBuilder")
      .Field("m_RotationSpeed", &PlayerBuilder::m_RotationSpeed)
      .Field("m_BuildRange", &PlayerBuilder::m_BuildRange)
      .Field("m_WorldCamera", &PlayerBuilder::m_WorldCamera);
}

}  // namespace drovanel
