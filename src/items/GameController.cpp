#include "items/GameController.h"

#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/Services.h"
#include "core/log/LogManager.h"
#include "items/InventoryStorage.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "storage/LocalStorage.h"
#include "storage/SaveNotices.h"
#include "storage/SaveSettings.h"

namespace drovanel {
namespace {

ILog& GameControllerLog() {
  static ILog& log = LogManager::GetLogger("GameController");
  return log;
}

constexpr Color NOTICE_COLOR{1, 0.55f, 0.35f, 1};

}  // namespace

DROVANEL_COMPONENT(GameController);
void GameController::Register(ComponentRegistry& registry) { registry.Register<GameController>("GameController"); }

const std::shared_ptr<const drovanel::ItemDatabase>& GameController::ItemDatabasePtr() {
  if (!m_ItemDatabase) m_ItemDatabase = ItemDatabaseLoader::BuiltIn();
  return m_ItemDatabase;
}

const drovanel::ItemDatabase* GameController::ItemDatabase() { return ItemDatabasePtr().get(); }

void GameController::Awake() {
  _schedule = AutosaveSchedule(SaveSettings::Current());
  _schedule.Start(GetWorld().GetClock().TimeAsDouble());
  ProvideService<ISaveRequests>(*this);
}

void GameController::RequestSave(std::string_view reason) { _schedule.Request(reason); }

void GameController::SaveNow(std::string_view reason) { Commit(std::string(reason)); }

void GameController::Update() {
  const Clock& clock = GetWorld().GetClock();
  // An item the player drags is in no holder: a commit would have to drop the drag to save it,
  // so the autosave waits for the item to land (a pause or the quit do end the drag).
  const IItemDrag* drag = FindService<IItemDrag>();
  const bool dragging = drag && drag->IsDragging();
  if (!dragging && _schedule.Due(clock.TimeAsDouble(), clock.RealtimeAsDouble())) Commit(_schedule.Reason());
  const std::string failure = LocalStorage::LastSaveError();
  if (!failure.empty() && failure != _reportedFailure)
    SaveNotices::Post("The game could not be saved (" + failure + "); it will try again at the next save");
  _reportedFailure = failure;
  ShowSaveNotices();
}

void GameController::Commit(const std::string& reason) {
  const Clock& clock = GetWorld().GetClock();
  if (InventoryStorage* storage = InventoryStorage::I()) storage->Save();
  LocalStorage::SaveInBackground();
  _schedule.Committed(clock.TimeAsDouble(), clock.RealtimeAsDouble());
  ++_commits;
  GameControllerLog().InfoF("Saved ({0})", reason);
}

void GameController::ShowSaveNotices() {
  if (!SaveNotices::Waiting()) return;
  IMessageDisplayer* hud = IMessageDisplayer::Find();
  if (!hud) return;
  for (const std::string& notice : SaveNotices::Take()) hud->PushMessage(notice, NOTICE_COLOR);
}

void GameController::OnApplicationPause(bool paused) {
  if (paused) Commit("pause");
}

void GameController::OnApplicationQuit() {
  // The app's last save, after every component heard of the quit, makes this durable.
  if (InventoryStorage* storage = InventoryStorage::I()) storage->Save();
}

void GameController::OnDestroy() {
  // A handle kept past this world could otherwise name a component of the next one.
  GetWorld().Services().Withdraw<GameController>(this);
  GetWorld().Services().Withdraw<ISaveRequests>(static_cast<ISaveRequests*>(this));
}

}  // namespace drovanel
