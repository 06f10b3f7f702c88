#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/SaveRequests.h"
#include "core/SceneSingleton.h"
#include "storage/AutosaveSchedule.h"

namespace drovanel {

class ComponentRegistry;
class ItemDatabase;

// The game-wide controller; it gives every system the item database, and keeps the progress on
// the disk: it is the running world's autosave (ISaveRequests). A commit writes the player's
// belongings into the store and hands the store's changes to its writer thread, so the frame
// goes on at once. Commits come every `autosaveSeconds` of play (content "saves"), after the
// lasting changes that ask for one (at most one commit a second; both wait while the player drags
// an item), and when the game is paused;
// at the quit the belongings are written and the app's last save makes them durable. The
// notices about the saved game (SaveNotices) are shown on the HUD once there is one.
class GameController : public SceneSingleton<GameController>, public ISaveRequests {
 public:
  static constexpr std::string_view TYPE_NAME = "GameController";
  static void Register(ComponentRegistry& registry);

  // The item database: the one assigned, else the built-in one, loaded on first use and kept.
  const drovanel::ItemDatabase* ItemDatabase();
  const std::shared_ptr<const drovanel::ItemDatabase>& ItemDatabasePtr();
  void SetItemDatabase(std::shared_ptr<const drovanel::ItemDatabase> database) { m_ItemDatabase = std::move(database); }

  void RequestSave(std::string_view reason) override;
  void SaveNow(std::string_view reason) override;
  // Commits made in this world so far.
  int32_t Commits() const { return _commits; }

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void Commit(const std::string& reason);
  void ShowSaveNotices();

  std::shared_ptr<const drovanel::ItemDatabase> m_ItemDatabase;
  AutosaveSchedule _schedule;
  std::string _reportedFailure;  // the save failure the player was last told of
  int32_t _commits = 0;
};

}  // namespace drovanel
