// What keeping the saved game costs, each figure beside a baseline measured in the same run:
// - the autosave's stall on the game's thread with every holder full (the belongings written into
//   the store, a change of the player record, the hand-over to the writer thread), beside copying
//   the store's data in memory (goal: under 1 ms);
// - the commit of those changes on the writer's side (one transaction in the WAL journal, flushed),
//   beside a raw write and fsync of the same bytes (goal: at most 1.5 times);
// - a backup of the store through SQLite's online backup, beside a plain copy of its file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FullInventory.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreBackups.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "storage/RpgData.h"

namespace {

using namespace drovanel;
using benchkit::FullInventory;

// A folder of its own under the system's temporary folder, removed at the end of the program.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovanel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// The game's setting: the device store as the backend, every holder full, the belongings saved once.
FullInventory& Game() {
  static FullInventory* scene = [] {
    LocalStorage::SetBackend(std::make_unique<PrefsStorage>(KeyValueStore::Open(TheFolder().File("prefs.db"))));
    FullInventory& s = FullInventory::Get();
    RpgData::XP().Set(1);  // the record exists in the store
    s.storage->Save();
    if (!LocalStorage::Save()) std::abort();
    return &s;
  }();
  return *scene;
}

// What one autosave writes: the four texts and the changed values of the record.
std::map<std::string, StoredValue> OneAutosave() {
  Game();
  std::map<std::string, StoredValue> changes;
  for (const char* key : benchkit::INVENTORY_KEYS) changes[key] = LocalStorage::GetString(key);
  changes["ostrik_player_xp"] = int32_t{1234};
  changes["ostrik_player_health"] = 87.5f;
  changes["ostrik_player_stamina"] = 40.f;
  changes["ostrik_player_hunger"] = 71.f;
  changes["ostrik_player_thirst"] = 64.5f;
  return changes;
}

size_t BytesOf(const std::map<std::string, StoredValue>& values) {
  size_t bytes = 0;
  for (const auto& [key, value] : values) {
    bytes += key.size();
    if (const std::string* text = std::get_if<std::string>(&value))
      bytes += text->size();
    else
      bytes += 8;
  }
  return bytes;
}

void BM_AutosaveStallOnTheGameThread(benchmark::State& state) {
  FullInventory& scene = Game();
  int32_t xp = 0;
  for (auto _ : state) {
    RpgData::XP().Set(++xp);  // play goes on between autosaves
    scene.storage->Save();
    LocalStorage::SaveInBackground();
  }
  LocalStorage::Save();
  state.counters["bytes"] = static_cast<double>(scene.SavedBytes());
}
BENCHMARK(BM_AutosaveStallOnTheGameThread)->Unit(benchmark::kMicrosecond);

// Baseline: a copy of everything the store holds, in memory.
void BM_Baseline_CopyTheStoreInMemory(benchmark::State& state) {
  FullInventory& scene = Game();
  const KeyValueStore& store = static_cast<PrefsStorage&>(LocalStorage::Backend()).Store();
  std::map<std::string, StoredValue> values;
  for (const std::string& key : store.Keys()) values[key] = *store.Get(key);
  for (auto _ : state) {
    std::map<std::string, StoredValue> copy = values;
    benchmark::DoNotOptimize(copy);
  }
  state.counters["bytes"] = static_cast<double>(scene.SavedBytes());
}
BENCHMARK(BM_Baseline_CopyTheStoreInMemory)->Unit(benchmark::kMicrosecond);

// Every value made to differ from the one before, as after a stretch of play (an unchanged value
// costs the commit nothing: SQLite leaves a row that stays the same alone), and set in the store.
void ChangeAndSet(std::map<std::string, StoredValue>& changes, int32_t round, KeyValueStore& store) {
  for (auto& [key, value] : changes) {
    if (std::string* text = std::get_if<std::string>(&value))
      (*text)[text->size() / 2] = static_cast<char>('a' + round % 26);
    else if (float* number = std::get_if<float>(&value))
      *number = static_cast<float>(round % 100);
    else
      value = round;
    store.Set(key, value);
  }
}

void BM_CommitOfOneAutosave(benchmark::State& state) {
  std::map<std::string, StoredValue> changes = OneAutosave();
  auto store = KeyValueStore::Open(TheFolder().File("commit.db"));
  int32_t round = 0;
  for (auto _ : state) {
    ChangeAndSet(changes, ++round, *store);
    if (!store->Save()) state.SkipWithError("the commit failed");
  }
  state.counters["bytes"] = static_cast<double>(BytesOf(changes));
}
BENCHMARK(BM_CommitOfOneAutosave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the same bytes written over the start of a file and flushed.
void BM_Baseline_WriteAndFsyncTheSameBytes(benchmark::State& state) {
  const std::map<std::string, StoredValue> changes = OneAutosave();
  const std::string bytes(BytesOf(changes), 'x');
  const int fd = ::open(TheFolder().File("raw.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  for (auto _ : state) {
    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      state.SkipWithError("the write failed");
  }
  ::close(fd);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Baseline_WriteAndFsyncTheSameBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The two above taken in turns, so that the disk's mood (other programs write too) weighs on both
// alike: the medians of each and their ratio, the figure the goal is about. The commit is timed
// where it runs, on the writer thread.
void BM_CommitBesideWriteAndFsyncInTurns(benchmark::State& state) {
  std::map<std::string, StoredValue> changes = OneAutosave();
  auto store = KeyValueStore::Open(TheFolder().File("turns.db"));
  const std::string bytes(BytesOf(changes), 'x');
  const int fd = ::open(TheFolder().File("turns.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  std::vector<double> saves, commits, raws;
  int32_t round = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    ChangeAndSet(changes, ++round, *store);
    if (!store->Save()) state.SkipWithError("the commit failed");
    const Clock::time_point committed = Clock::now();
    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      state.SkipWithError("the write failed");
    const Clock::time_point written = Clock::now();
    saves.push_back(std::chrono::duration<double, std::micro>(committed - start).count());
    commits.push_back(store->LastWriteSeconds() * 1e6);
    raws.push_back(std::chrono::duration<double, std::micro>(written - committed).count());
    state.SetIterationTime(store->LastWriteSeconds());
  }
  ::close(fd);
  // The commit on the writer thread; the save as the game's thread waits for it (hand-over and
  // the two threads' wake-ups included).
  state.counters["commit_us"] = Median(commits);
  state.counters["save_us"] = Median(saves);
  state.counters["write_fsync_us"] = Median(raws);
  state.counters["ratio"] = Median(commits) / Median(raws);
}
BENCHMARK(BM_CommitBesideWriteAndFsyncInTurns)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The store of the game with every holder full, closed (so its file holds everything), and a
// connection to it as the writer thread has one.
struct StoreFile {
  std::string path = TheFolder().File("backup-source.db");
  sqlite3* db = nullptr;
  StoreFile() {
    {
      auto store = KeyValueStore::Open(path);
      for (const auto& [key, value] : OneAutosave()) store->Set(key, value);
      for (int i = 0; i < 40; ++i) store->Set("ostrik_blueprints_item" + std::to_string(i), int32_t{1});
    }
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
  }
  ~StoreFile() { sqlite3_close(db); }
};

void BM_BackupOfTheStore(benchmark::State& state) {
  StoreFile source;
  const std::string target = TheFolder().File("backup.db");
  for (auto _ : state) {
    std::string error;
    if (!store_files::WriteBackup(source.db, target, &error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(source.path));
}
BENCHMARK(BM_BackupOfTheStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the store's file read, written to a new file and flushed.
void BM_Baseline_PlainCopyOfTheFile(benchmark::State& state) {
  StoreFile source;
  const std::string target = TheFolder().File("copy.db");
  std::vector<char> buffer(size_t{64} * 1024);
  for (auto _ : state) {
    const int in = ::open(source.path.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
      if (::write(out, buffer.data(), static_cast<size_t>(n)) != n) state.SkipWithError("the copy failed");
    if (::fsync(out) != 0) state.SkipWithError("the flush failed");
    ::close(out);
    ::close(in);
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(source.path));
}
BENCHMARK(BM_Baseline_PlainCopyOfTheFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
