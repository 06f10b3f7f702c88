// The executable and its saved game end to end: what reaches the disk while playing, what a kill
// or a signal leaves, damaged and forbidden stores, one game per folder, the backups command and
// the inspection that changes nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "main/GameProcess.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/InstanceLock.h"
#include "testkit/TempDir.h"
#include "testkit/Unprivileged.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;
using testing::Drovanel;
using testing::GameProcess;
using testing::RunResult;

// What the first start hands out: in the pocket only once a commit wrote it.
constexpr const char* START_ITEM = R"("itemName":"Cleaver")";

class GameSavesTest : public ::testing::Test {
 protected:
  GameSavesTest() { EXPECT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0); }

  // A run of the game on the test's data folder, against a closed port.
  std::string Game(const std::string& extra) {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  std::string Prefs(const std::string& extra) { return "prefs --data-dir '" + data.Path() + "' " + extra; }
  std::string Backups(const std::string& extra) { return "backups --data-dir '" + data.Path() + "' " + extra; }
  std::string Store() const { return data.File("prefs.db"); }
  // The files of the data folder whose name starts with `prefix`.
  std::vector<std::string> Named(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data.Path()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A commit runs on the store's writer thread after the game said it saved: inspection (which
  // reads alongside a running game) shows when it is on the disk. Answers whether `key` came to
  // hold `fragment` while the game ran on.
  bool Stored(const std::string& key, const std::string& fragment) {
    for (int attempt = 0; attempt < 500; ++attempt)
      if (Drovanel(Prefs("get " + key)).Has(fragment)) return true;
    return false;
  }
  // Every store file of the data folder with its bytes.
  std::map<std::string, std::string> StoreFiles() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : Named("prefs.db")) {
      std::ifstream in(data.File(name), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  testing::TempDir data;
};

// The first autosave (two minutes of play) reaches the disk: a kill after it keeps the start items.
TEST_F(GameSavesTest, AKillAfterAnAutosaveKeepsWhatItSaved) {
  GameProcess game(Game("--seconds 600"));
  ASSERT_TRUE(game.WaitFor("[StartConfigController]: Init first time items")) << game.Output();
  ASSERT_TRUE(game.WaitFor("[GameController]: Saved (autosave)")) << game.Output();
  ASSERT_TRUE(Stored("pocket_inventory", START_ITEM));
  game.Signal(SIGKILL);
  EXPECT_EQ(game.Wait(), 128 + SIGKILL);
  const RunResult pocket = Drovanel(Prefs("get pocket_inventory"));
  EXPECT_EQ(pocket.exitCode, 0) << pocket.output;
  EXPECT_TRUE(pocket.Has(START_ITEM)) << pocket.output;
  // The next start takes the killed run's store as it is: no recovery, no second hand-out.
  const RunResult next = Drovanel(Game("--frames 300"));
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_FALSE(next.Has("damaged")) << next.output;
  EXPECT_FALSE(next.Has("Init first time items")) << next.output;
}

// A hang-up or a quit from the terminal ends the run the way an interrupt does: saved.
TEST_F(GameSavesTest, HangUpQuitAndTerminateSaveBeforeTheGameEnds) {
  for (int signal : {SIGHUP, SIGQUIT, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove(Store());
    ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
    GameProcess game(Game("--seconds 600"));
    ASSERT_TRUE(game.WaitFor("[StartConfigController]: Init first time items")) << game.Output();
    game.Signal(signal);
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    EXPECT_TRUE(Drovanel(Prefs("get pocket_inventory")).Has(START_ITEM));
  }
}

TEST_F(GameSavesTest, ASecondGameOnTheSameFolderIsRefused) {
  std::string why;
  auto lock = InstanceLock::Acquire(data.Path(), &why);
  ASSERT_NE(lock, nullptr) << why;
  const auto before = StoreFiles();
  const RunResult second = Drovanel(Game("--frames 10"));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(second.Has("The game can't start: another game is running on the data folder")) << second.output;
  EXPECT_EQ(StoreFiles(), before);
  lock.reset();
  EXPECT_EQ(Drovanel(Game("--frames 10")).exitCode, 0);
}

// With the game paused (time stands still) the limit still ends the run, on real seconds.
TEST_F(GameSavesTest, APausedRunEndsAtItsSeconds) {
  const std::string script = data.File("pause.json");
  std::ofstream(script) << R"([{"t": 0.5, "tap": "Pause"}])";
  const RunResult run = Drovanel(Game("--seconds 8 --input-script '" + script + "'"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Stopped after 480 frames")) << run.output;
  EXPECT_TRUE(run.Has("[GameController]: Saved (pause)")) << run.output;
}

// A damaged store is moved aside and the newest backup put in its place; the player is told what
// and from when. Without a backup a new game starts, and the player is told that.
TEST_F(GameSavesTest, ADamagedStoreIsRestoredFromTheNewestBackupAndThePlayerIsTold) {
  ASSERT_EQ(Drovanel(Game("--frames 300")).exitCode, 0);
  ASSERT_EQ(Named("prefs.db").size(), 1u) << "the store is closed: no journal beside it";
  const std::string name = Drovanel(Prefs("get ostrik_player_name")).output;
  ASSERT_EQ(Drovanel(Backups("list")).output.find("1\t"), 0u);
  std::ofstream(Store(), std::ios::trunc) << std::string(8192, 'x');

  const RunResult run = Drovanel(Game("--frames 10"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Your saved game was damaged")) << run.output;
  EXPECT_TRUE(run.Has("and the backup of 20")) << run.output;
  EXPECT_TRUE(run.Has("was restored")) << run.output;
  EXPECT_EQ(Drovanel(Prefs("get ostrik_player_name")).output, name);
  EXPECT_EQ(Named("prefs.db.corrupt-").size(), 1u) << "the damaged store is kept";

  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  for (const Case& c : {Case{"garbage", std::string(8192, 'y'), "Your saved game was damaged"},
                        Case{"zero bytes", "", "Your saved game was an empty file (0 bytes)"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data.File("backups"));
    std::ofstream(Store(), std::ios::trunc) << c.bytes;
    const RunResult fresh = Drovanel(Game("--frames 10"));
    EXPECT_EQ(fresh.exitCode, 0) << fresh.output;
    EXPECT_TRUE(fresh.Has(c.says)) << fresh.output;
    EXPECT_TRUE(fresh.Has("there is no good backup of it: a new game starts")) << fresh.output;
  }
  EXPECT_EQ(Named("prefs.db.corrupt-").size(), 3u);
}

// A store the player may not read or write is no damage: the game says so and stops, and
// nothing of the store is moved, removed or written.
TEST_F(GameSavesTest, AForbiddenStoreStopsTheGameAndIsLeftAlone) {
  ASSERT_EQ(Drovanel(Game("--frames 10")).exitCode, 0);
  testing::ShareWithAnyone(data.Path());
  for (const std::string& name : {std::string("drovanel.lock"), std::string("drovanel.log")})
    fs::permissions(data.File(name),
                    fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  fs::permissions(Store(), fs::perms::owner_read);
  const auto before = StoreFiles();
  const RunResult run = Drovanel(Game("--frames 10"), testing::UnprivilegedCommandPrefix());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(
      run.Has("The game can't start: the saved game " + Store() + " can't be used (no permission to read and write"))
      << run.output;
  EXPECT_EQ(StoreFiles(), before);
  EXPECT_TRUE(Named("prefs.db.corrupt").empty());
}

// The test write at the start finds a store that can be read but not written (here: no file may
// grow past 32 KB, and the journal already is longer, as on a full disk); the player is told,
// the game runs on, and the failed final save makes the exit code 2.
TEST_F(GameSavesTest, AStoreThatCannotBeWrittenIsFoundAtTheStartAndThePlayerIsTold) {
  {
    const std::string source = data.File("source.db");
    auto store = KeyValueStore::Open(source);
    store->Set("ostrik_show_intro", int32_t{0});
    for (int i = 0; i < 12; ++i) {
      store->Set("page" + std::to_string(i), std::string(3000, static_cast<char>('a' + i)));
      ASSERT_TRUE(store->Save());
    }
    fs::remove(Store());
    fs::copy_file(source, Store());
    fs::copy_file(source + "-wal", Store() + "-wal");
  }
  fs::remove(data.File("source.db"));
  const RunResult run = Drovanel(Game("--frames 300"), "trap '' XFSZ; ulimit -f 64; ");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_TRUE(run.Has("Your progress can't be saved (")) << run.output;
  EXPECT_TRUE(run.Has("The game runs on and tries again at every save.")) << run.output;
  EXPECT_TRUE(Drovanel(Prefs("get page11")).Has(std::string(3000, 'l'))) << "what it held is still there";
}

// Inspection never changes the folder: not on a damaged store (which it reports), not on the
// store a killed game left with its journal.
TEST_F(GameSavesTest, InspectingTheStoreChangesNothing) {
  {
    GameProcess game(Game("--seconds 600"));
    ASSERT_TRUE(game.WaitFor("[GameController]: Saved (autosave)")) << game.Output();
    ASSERT_TRUE(Stored("pocket_inventory", START_ITEM));
    game.Signal(SIGKILL);
    game.Wait();
  }
  fs::remove(Store() + "-shm");  // what a power cut leaves: the index lived in memory
  auto before = StoreFiles();
  ASSERT_TRUE(before.count("prefs.db-wal"));
  const RunResult list = Drovanel(Prefs("list"));
  EXPECT_EQ(list.exitCode, 0) << list.output;
  EXPECT_TRUE(list.Has("pocket_inventory\tstring\t[{" + std::string(START_ITEM))) << list.output;
  EXPECT_EQ(Drovanel(Prefs("get ostrik_show_intro")).output, "0\n");
  EXPECT_EQ(StoreFiles(), before);

  std::ofstream(Store(), std::ios::trunc) << std::string(8192, 'x');
  fs::remove(Store() + "-wal");
  before = StoreFiles();
  for (const char* command : {"list", "get ostrik_show_intro", "set ostrik_show_intro bool true"}) {
    SCOPED_TRACE(command);
    const RunResult damaged = Drovanel(Prefs(command));
    EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
    EXPECT_TRUE(damaged.Has("is damaged")) << damaged.output;
    EXPECT_TRUE(damaged.Has("Nothing was changed")) << damaged.output;
    EXPECT_EQ(StoreFiles(), before);
  }
}

TEST_F(GameSavesTest, ABackupIsListedAndRestoredAndTheStoreItReplacesIsKept) {
  EXPECT_EQ(Drovanel(Backups("list")).output, "No backups in " + data.File("backups") + "\n");
  ASSERT_EQ(Drovanel(Game("--frames 300")).exitCode, 0);
  ASSERT_EQ(Drovanel(Prefs("set k_after_the_backup int 7")).exitCode, 0);

  const RunResult list = Drovanel(Backups("list"));
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_TRUE(list.Has("\tgood\tprefs-")) << list.output;
  EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\n'), 1) << list.output;

  for (const char* wrong : {"2", "0", "one"}) EXPECT_EQ(Drovanel(Backups(std::string("restore ") + wrong)).exitCode, 1);
  EXPECT_EQ(Drovanel(Backups("remove 1")).exitCode, 2);
  {
    std::string why;
    auto lock = InstanceLock::Acquire(data.Path(), &why);
    const RunResult refused = Drovanel(Backups("restore 1"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.Has("another game is running")) << refused.output;
  }
  EXPECT_EQ(Drovanel(Prefs("get k_after_the_backup")).output, "7\n") << "nothing was restored while a game ran";

  const RunResult restore = Drovanel(Backups("restore 1"));
  EXPECT_EQ(restore.exitCode, 0) << restore.output;
  EXPECT_TRUE(restore.Has("Restored the backup of 20")) << restore.output;
  EXPECT_EQ(Drovanel(Prefs("get k_after_the_backup")).exitCode, 1) << "the store is the backup's";
  EXPECT_TRUE(Drovanel(Prefs("get ostrik_is_first_time_in_game")).Has("0"));
  ASSERT_EQ(Named("prefs.db.replaced-").size(), 1u);
  EXPECT_TRUE(restore.Has(data.File(Named("prefs.db.replaced-")[0]))) << restore.output;
}

TEST_F(GameSavesTest, TheTemporaryFileOfAKilledCacheWriteIsRemovedAtTheNextStart) {
  std::ofstream(data.File("model.tmp-999999")) << "half a cache";
  const RunResult run = Drovanel(Game("--frames 5"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(fs::exists(data.File("model.tmp-999999")));
  EXPECT_TRUE(run.Has("model.tmp-999999\", left by a write that did not finish")) << run.output;
}

}  // namespace
}  // namespace drovanel
