// The store survives a kill at any moment. The game is started on a store of a known state and
// killed (SIGKILL) at seeded random moments: in play, during its quit save, and within the write of
// that save to the store's log (the test watches the log grow). After each kill the store must
// open, as the game's own `prefs list` opens it, and hold exactly the state it had before the
// run, the state a whole run leaves, or one the run committed in play before it quit.
//
// What a run commits is learnt from a reference run of the same game on the same store, which is
// repeatable (headless, a fixed frame time, a seed). While it plays, the test holds a read
// transaction open on the store, so SQLite can neither checkpoint nor restart the write-ahead log:
// every commit of the run stays in the log, in order, and a copy of the store with the log cut
// after a commit frame opens as the state of that commit. So the test stays right when the game
// commits more often (autosaves, pause saves): each of those states is a valid outcome. The
// commits after the quit line are the quit save, which must be one transaction; anything else
// after a kill (keys of one save beside keys of another, a key lost, a store that does not open)
// is a fault. Values the game takes from the wall clock differ from run to run: keys whose values
// differ between the reference run and a second whole run are compared by type only.
//
// The kill moments come from a seeded random source; when a kill lands depends on the machine,
// what is accepted does not. Rounds: DROVANEL_KILLTEST_ROUNDS per scenario (12 by default),
// DROVANEL_KILLTEST_JOBS at once (2), seed DROVANEL_KILLTEST_SEED; scripts/killtest N runs many.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "testkit/TempDir.h"

extern char** environ;

namespace drovanel {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// ---- child processes ----

// A running game or prefs tool: its standard error (the log) comes through a pipe, its standard
// output through another when asked for, else to /dev/null.
class Child {
 public:
  Child(const std::vector<std::string>& args, bool captureOutput) {
    int err[2], out[2] = {-1, -1};
    if (::pipe2(err, O_CLOEXEC) != 0 || (captureOutput && ::pipe2(out, O_CLOEXEC) != 0)) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (captureOutput)
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(DROVANEL_EXE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawn(&_pid, DROVANEL_EXE, &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    _err = err[0];
    if (captureOutput) {
      ::close(out[1]);
      _out = out[0];
    }
  }
  ~Child() {
    if (_pid > 0 && !_reaped) {
      ::kill(_pid, SIGKILL);
      Wait();
    }
    for (int fd : {_err, _out})
      if (fd >= 0) ::close(fd);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return _pid > 0; }

  // Reads the log until a line holds `text`; false when the child ended first.
  bool WaitForLine(const std::string& text) {
    while (ReadSome(_err, _log)) {
      if (_log.find(text, _searchedUpTo) != std::string::npos) return true;
      _searchedUpTo = _log.size() > text.size() ? _log.size() - text.size() : 0;
    }
    return false;
  }

  void Kill() { ::kill(_pid, SIGKILL); }
  // Whether the child has ended, leaving it to be reaped by Wait.
  bool Ended() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
  }

  // Reads both pipes to their end and reaps the child; answers its wait status.
  int Wait() {
    if (_pid <= 0) return -1;
    if (_reaped) return _status;
    pollfd fds[2] = {{_err, POLLIN, 0}, {_out, POLLIN, 0}};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
      if (::poll(fds, 2, -1) < 0) break;
      if (fds[0].revents && !ReadSome(fds[0].fd, _log)) fds[0].fd = -1;
      if (fds[1].revents && !ReadSome(fds[1].fd, _stdout)) fds[1].fd = -1;
    }
    while (::waitpid(_pid, &_status, 0) < 0 && errno == EINTR) {
    }
    _reaped = true;
    return _status;
  }

  const std::string& Log() const { return _log; }
  const std::string& Output() const { return _stdout; }

 private:
  static bool ReadSome(int fd, std::string& into) {
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return false;
    into.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t _pid = -1;
  int _err = -1, _out = -1;
  int _status = 0;
  bool _reaped = false;
  std::string _log, _stdout;
  size_t _searchedUpTo = 0;
};

// ---- store states ----

// Every key of the store with its type and value, as `drovanel prefs list` prints them.
using State = std::map<std::string, std::pair<std::string, std::string>>;

struct Reading {
  bool opened = false;
  std::string problem;  // why it did not open
  State state;
};

// The store of `dir` read by the game's own tool: it must open without a complaint and without
// being moved aside.
Reading ReadStore(const std::string& dir) {
  Child tool({"prefs", "--data-dir", dir, "list"}, true);
  const int status = tool.Wait();
  Reading r;
  bool movedAside = false;
  for (const auto& entry : fs::directory_iterator(dir))
    movedAside = movedAside || entry.path().filename().string().find(".corrupt") != std::string::npos;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r.problem = "prefs list failed: " + tool.Log();
  } else if (movedAside || tool.Log().find("[error]") != std::string::npos) {
    r.problem = "the store was reported or moved aside: " + tool.Log();
  } else {
    r.opened = true;
  }
  std::istringstream lines(tool.Output());
  for (std::string line; std::getline(lines, line);) {
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    r.state[line.substr(0, a)] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
  }
  return r;
}

// Keys in which `a` and `b` differ (by type only for `byType`), shortened for a message.
std::string Differences(const State& a, const State& b, const std::set<std::string>& byType = {}) {
  std::string out;
  std::set<std::string> keys;
  for (const auto& [k, v] : a) keys.insert(k);
  for (const auto& [k, v] : b) keys.insert(k);
  for (const std::string& k : keys) {
    const auto ia = a.find(k), ib = b.find(k);
    const auto show = [](const State& s, State::const_iterator it) {
      return it == s.end() ? std::string("(absent)") : it->second.first + " " + it->second.second.substr(0, 60);
    };
    const bool same = ia != a.end() && ib != b.end() && ia->second.first == ib->second.first &&
                      (byType.count(k) || ia->second.second == ib->second.second);
    if (!same) out += "  " + k + ": " + show(a, ia) + " | " + show(b, ib) + "\n";
  }
  return out;
}

bool Matches(const State& a, const State& b, const std::set<std::string>& byType) {
  return Differences(a, b, byType).empty();
}

// ---- scenarios and their reference runs ----

std::vector<std::string> GameArgs(const std::string& dir, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--headless", "--content-dir",   DROVANEL_GAME_CONTENT_DIR, "--data-dir",
                                   dir,          "--config-server", "http://127.0.0.1:9",      "--seed",
                                   "7"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

constexpr const char* QUIT_LINE = "Stopped after";

void CopyStore(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  fs::copy_file(from + "/prefs.db", to + "/prefs.db", fs::copy_options::overwrite_existing);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Where each commit of a write-ahead log ends: after every frame that closes a transaction (its
// header gives the database size) and carries the log's salt.
std::vector<size_t> CommitEnds(const std::string& wal) {
  std::vector<size_t> ends;
  constexpr size_t HEADER = 32, FRAME_HEADER = 24;
  if (wal.size() < HEADER) return ends;
  const size_t frame = FRAME_HEADER + BigEndian32(wal, 8);
  for (size_t at = HEADER; at + frame <= wal.size(); at += frame) {
    if (wal.compare(at + 8, 8, wal, 16, 8) != 0) break;
    if (BigEndian32(wal, at + 4) != 0) ends.push_back(at + frame);
  }
  return ends;
}

// The size of the store's write-ahead log in `dir` (0 when there is none).
uintmax_t LogSize(const std::string& dir) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(dir + "/prefs.db-wal", ec);
  return ec ? 0 : size;
}

// Opens the store and closes it again: SQLite recovers the commits of its log and writes them into
// the file, which then holds that state alone, whoever reads it.
void FoldInLog(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

struct Scenario {
  std::string name;
  std::string store;               // folder holding the known state
  std::vector<std::string> extra;  // what the run is asked to do
};

struct Reference {
  State old;
  // The states a whole run commits, in order: those of saves during play (the quit line not yet
  // written), then the one of the save at the quit, the last.
  std::vector<State> commits;
  size_t playCommits = 0;
  std::set<std::string> clockKeys;
  double runSeconds = 0;   // a whole run: from its start to its exit
  double saveSeconds = 0;  // from its quit line to its exit
};

// A whole run of the scenario on the store in `dir`; `atQuit` is called as soon as the quit line
// is read. Answers how long the run took from its start, and from its quit line, to its exit.
template <class F>
std::pair<double, double> RunWhole(const Scenario& s, const std::string& dir, F&& atQuit) {
  const auto start = SteadyClock::now();
  Child game(GameArgs(dir, s.extra), false);
  EXPECT_TRUE(game.WaitForLine(QUIT_LINE)) << game.Log();
  atQuit();
  const auto quit = SteadyClock::now();
  const int status = game.Wait();
  const auto end = SteadyClock::now();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.Log();
  return {std::chrono::duration<double>(end - start).count(), std::chrono::duration<double>(end - quit).count()};
}

// One whole run with the log held: the states it committed, in order, and how many of them were
// committed before the quit line. The game writes that line just before its quit save, so what
// the log gained after it is the quit save, which must be one transaction. (Reading the line late
// can only make fewer commits look like the quit save's, never more.)
void CommitsOfOneRun(const Scenario& s, const std::string& work, Reference& ref) {
  const std::string dir = work + "/run";
  CopyStore(s.store, dir);
  sqlite3* reader = nullptr;
  EXPECT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &reader), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
  uintmax_t logAtQuit = 0;
  RunWhole(s, dir, [&] { logAtQuit = LogSize(dir); });

  const std::string base = ReadBytes(dir + "/prefs.db");
  const std::string wal = ReadBytes(dir + "/prefs.db-wal");
  const std::vector<size_t> ends = CommitEnds(wal);
  for (size_t i = 0; i < ends.size(); ++i) {
    const std::string cut = work + "/commit" + std::to_string(i);
    fs::create_directories(cut);
    std::ofstream(cut + "/prefs.db", std::ios::binary) << base;
    std::ofstream(cut + "/prefs.db-wal", std::ios::binary) << wal.substr(0, ends[i]);
    FoldInLog(cut + "/prefs.db");
    const Reading r = ReadStore(cut);
    EXPECT_TRUE(r.opened) << "commit " << i << ": " << r.problem;
    ref.commits.push_back(r.state);
    if (ends[i] <= logAtQuit) ref.playCommits = ref.commits.size();
  }
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_LE(ref.commits.size(), ref.playCommits + 1)
      << "the quit save took " << ref.commits.size() - ref.playCommits << " transactions";
  // What the run left, read as the game reads it, is its last commit.
  const Reading left = ReadStore(dir);
  EXPECT_TRUE(left.opened) << left.problem;
  EXPECT_FALSE(ref.commits.empty()) << "the run left no commit in the store's log";
  if (ref.commits.empty()) ref.commits.push_back(left.state);
  EXPECT_TRUE(Matches(ref.commits.back(), left.state, {})) << Differences(ref.commits.back(), left.state);
  fs::remove_all(work);
}

// The commits of one run with the log held; a second, ordinary run gives the keys that differ
// from run to run and the timing of a run as the rounds see it.
Reference MakeReference(const Scenario& s, const std::string& work) {
  Reference ref;
  const Reading old = ReadStore(s.store);
  EXPECT_TRUE(old.opened) << old.problem;
  ref.old = old.state;
  CommitsOfOneRun(s, work + "/held", ref);
  const std::string plain = work + "/plain";
  CopyStore(s.store, plain);
  std::tie(ref.runSeconds, ref.saveSeconds) = RunWhole(s, plain, [] {});
  const Reading again = ReadStore(plain);
  EXPECT_TRUE(again.opened) << again.problem;
  fs::remove_all(plain);
  if (ref.commits.empty()) return ref;
  for (const auto& [key, value] : ref.commits.back()) {
    const auto it = again.state.find(key);
    if (it != again.state.end() && it->second.first == value.first && it->second.second != value.second)
      ref.clockKeys.insert(key);
  }
  EXPECT_TRUE(Matches(ref.commits.back(), again.state, ref.clockKeys))
      << "two whole runs must leave the same state:\n"
      << Differences(ref.commits.back(), again.state, ref.clockKeys);
  return ref;
}

// ---- rounds ----

uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

enum class Outcome { Old, New, Earlier, Damaged, Mixed };

// When a round kills the game: anywhere in play (from the start to the end of a whole run);
// during the save (from the quit line to the exit of a whole run); in the save's write (within
// 2 ms of the store's log growing after the quit line).
enum Moment { IN_PLAY, IN_SAVE, IN_WRITE, MOMENTS };
constexpr const char* MOMENT_NAMES[MOMENTS] = {"in play", "during the save", "in the save's write"};

struct Tally {
  std::mutex mutex;
  int rounds[MOMENTS] = {}, exited[MOMENTS] = {};  // exited: the game had quit before the kill came
  std::map<Outcome, int> outcomes[MOMENTS];
  std::vector<std::string> faults;

  int Total(Outcome o) {
    int n = 0;
    for (auto& byOutcome : outcomes) n += byOutcome[o];
    return n;
  }
};

// Waits until the store's log in `dir` grows past `from`, the game ends, or `limit` passed.
void AwaitLogGrowth(const Child& game, const std::string& dir, uintmax_t from, std::chrono::duration<double> limit) {
  const auto end = SteadyClock::now() + limit;
  while (LogSize(dir) <= from && !game.Ended() && SteadyClock::now() < end) {
  }
}

void PlayRound(const Scenario& s, const Reference& ref, uint64_t seed, int index, const std::string& dir,
               Tally& tally) {
  const uint64_t r = SplitMix(seed ^ SplitMix(static_cast<uint64_t>(index)));
  const auto moment = static_cast<Moment>(r % MOMENTS);
  const double span = moment == IN_PLAY ? ref.runSeconds : moment == IN_SAVE ? ref.saveSeconds : 0.002;
  const double fraction = static_cast<double>(r >> 11) / static_cast<double>(uint64_t{1} << 53);
  const auto delay = std::chrono::microseconds(static_cast<int64_t>(fraction * span * 1e6));

  CopyStore(s.store, dir);
  Child game(GameArgs(dir, s.extra), false);
  ASSERT_TRUE(game.Started());
  if (moment != IN_PLAY) game.WaitForLine(QUIT_LINE);
  if (moment == IN_WRITE)
    AwaitLogGrowth(game, dir, LogSize(dir), std::chrono::duration<double>(5 * ref.saveSeconds + 1));
  std::this_thread::sleep_for(delay);  // the moment of the kill: what is checked does not depend on it
  game.Kill();
  const int status = game.Wait();
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

  const Reading after = ReadStore(dir);
  Outcome outcome = Outcome::Mixed;
  if (!after.opened) {
    outcome = Outcome::Damaged;
  } else if (Matches(after.state, ref.old, {})) {
    outcome = Outcome::Old;
  } else if (Matches(after.state, ref.commits.back(), ref.clockKeys)) {
    outcome = Outcome::New;
  } else {
    for (size_t i = 0; i < ref.playCommits; ++i)
      if (Matches(after.state, ref.commits[i], ref.clockKeys)) outcome = Outcome::Earlier;
  }
  std::lock_guard lock(tally.mutex);
  ++tally.rounds[moment];
  tally.exited[moment] += !killed;
  ++tally.outcomes[moment][outcome];
  if (outcome == Outcome::Damaged || outcome == Outcome::Mixed) {
    tally.faults.push_back(s.name + " round " + std::to_string(index) + " (" + MOMENT_NAMES[moment] + ", " +
                           std::to_string(delay.count()) + " us): " +
                           (outcome == Outcome::Damaged
                                ? after.problem
                                : "neither the old state nor a committed one; against the last commit:\n" +
                                      Differences(after.state, ref.commits.back(), ref.clockKeys)));
  }
  fs::remove_all(dir);
}

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

class KillTest : public ::testing::Test {
 protected:
  void Run(const Scenario& s) {
    const Reference ref = MakeReference(s, work.Path() + "/reference-" + s.name);
    ASSERT_FALSE(ref.commits.empty());
    ASSERT_FALSE(Matches(ref.old, ref.commits.back(), ref.clockKeys)) << "the run must change the store";

    const int rounds = EnvironmentNumber("DROVANEL_KILLTEST_ROUNDS", 12);
    const int jobs = std::max(1, EnvironmentNumber("DROVANEL_KILLTEST_JOBS", 2));
    const auto seed = static_cast<uint64_t>(EnvironmentNumber("DROVANEL_KILLTEST_SEED", 20261225));
    Tally tally;
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
      workers.emplace_back([&, j] {
        for (int i = next++; i < rounds; i = next++)
          PlayRound(s, ref, seed, i, work.Path() + "/round-" + s.name + "-" + std::to_string(j), tally);
      });
    for (std::thread& w : workers) w.join();

    std::string moments;
    for (int m = 0; m < MOMENTS; ++m)
      moments += std::string(m ? "; " : "") + MOMENT_NAMES[m] + " " + std::to_string(tally.rounds[m]) + " (old " +
                 std::to_string(tally.outcomes[m][Outcome::Old]) + ", new " +
                 std::to_string(tally.outcomes[m][Outcome::New]) + ", " + std::to_string(tally.exited[m]) +
                 " had quit)";
    std::printf(
        "kill test, %s (%zu commit(s) in a whole run, %zu key(s) compared by type): %d rounds: old state %d, new state "
        "%d, an earlier commit %d, lost or mixed %d, damaged %d. Killed %s\n",
        s.name.c_str(), ref.commits.size(), ref.clockKeys.size(), rounds, tally.Total(Outcome::Old),
        tally.Total(Outcome::New), tally.Total(Outcome::Earlier), tally.Total(Outcome::Mixed),
        tally.Total(Outcome::Damaged), moments.c_str());
    std::fflush(stdout);
    EXPECT_EQ(tally.rounds[IN_PLAY] + tally.rounds[IN_SAVE] + tally.rounds[IN_WRITE], rounds);
    for (const std::string& fault : tally.faults) ADD_FAILURE() << fault;
  }

  // The store the game leaves after a whole run of `extra` on a copy of the store in `from`.
  std::string MakeStore(const std::string& name, const std::string& from, const std::vector<std::string>& extra) {
    const std::string dir = work.Path() + "/" + name;
    CopyStore(from, dir);
    Child game(GameArgs(dir, extra), false);
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.Log();
    return dir;
  }

  testing::TempDir work;
};

// The first game on a store that only skips the intro: the start items are handed out and the
// first time is over, all in the one save at the end.
TEST_F(KillTest, TheFirstGameLeavesTheOldStateOrTheNewOneWhereverItIsKilled) {
  const std::string store = work.Path() + "/first-game";
  fs::create_directories(store);
  Child set({"prefs", "--data-dir", store, "set", "ostrik_show_intro", "bool", "false"}, false);
  ASSERT_EQ(set.Wait(), 0) << set.Log();
  Run({"first-game", store, {"--frames", "300"}});
}

// A game that goes on from a saved one, paused and resumed by an input script: the vitals fall
// and the inventories are saved again.
TEST_F(KillTest, AGameGoingOnWithAPauseLeavesTheOldStateOrTheNewOneWhereverItIsKilled) {
  const std::string fresh = work.Path() + "/fresh";
  fs::create_directories(fresh);
  Child set({"prefs", "--data-dir", fresh, "set", "ostrik_show_intro", "bool", "false"}, false);
  ASSERT_EQ(set.Wait(), 0) << set.Log();
  const std::string saved = MakeStore("saved", fresh, {"--frames", "300"});
  const std::string script = work.File("pause.json");
  std::ofstream(script)
      << R"([{"t": 0.5, "tap": "Pause"}, {"t": 1.5, "tap": "Pause"}, {"t": 2, "axis": "Vertical", "value": 1}])";
  Run({"going-on", saved, {"--frames", "360", "--input-script", script}});
}

}  // namespace
}  // namespace drovanel

namespace drovanel {
namespace {

// The inbox entries of a store as `prefs list` prints the text: the pack's count (0 when it left)
// and how many entries came after the three first ones (the pack's rewards).
std::pair<int, int> PackAndRewards(const State& state) {
  const auto it = state.find("inbox_inventory");
  if (it == state.end()) return {-1, -1};
  const std::string& text = it->second.second;
  int pack = 0;
  const std::string packKey = "\"itemName\":\"SimplePack\",\"itemCount\":";
  if (const size_t at = text.find(packKey); at != std::string::npos)
    pack = std::atoi(text.c_str() + at + packKey.size());
  int rewards = 0;
  for (size_t at = text.find("{\"Id\":"); at != std::string::npos; at = text.find("{\"Id\":", at + 1))
    rewards += std::atoi(text.c_str() + at + 6) >= 3;
  return {pack, rewards};
}

// A pack opened by an input script, the game killed at seeded moments up to the end of the reveal:
// the store holds the pack unopened and no rewards, or one pack less and its rewards, never both
// or neither.
TEST_F(KillTest, APackOpenedDuringAKillIsUsedUpExactlyWhenItsRewardsAreStored) {
  const std::string fresh = work.Path() + "/pack-fresh";
  fs::create_directories(fresh);
  Child set({"prefs", "--data-dir", fresh, "set", "ostrik_show_intro", "bool", "false"}, false);
  ASSERT_EQ(set.Wait(), 0) << set.Log();
  const std::string script = work.File("pack.json");
  std::ofstream(script) << R"([{"t": 1, "tap": "Shop"}, {"t": 2, "tap": "Shop Confirm"},)"
                           R"( {"t": 3.5, "tap": "Shop Confirm"}])";
  // No limit: the game keeps pace with the clock, so the reveal takes its real 5 s or so.
  const std::vector<std::string> run = {"--input-script", script};
  const int rounds = EnvironmentNumber("DROVANEL_KILLTEST_ROUNDS", 12);
  const auto seed = static_cast<uint64_t>(EnvironmentNumber("DROVANEL_KILLTEST_SEED", 20261225));
  int unopened = 0, opened = 0;
  for (int i = 0; i < rounds; ++i) {
    const std::string dir = work.Path() + "/pack-round";
    CopyStore(fresh, dir);
    {
      std::vector<std::string> args = GameArgs(dir, run);
      Child game(args, false);
      ASSERT_TRUE(game.WaitForLine("Saved (inbox filled)")) << game.Log();
      const double fraction = static_cast<double>(SplitMix(seed ^ SplitMix(static_cast<uint64_t>(i))) >> 11) /
                              static_cast<double>(uint64_t{1} << 53);
      const bool late = i == 0;  // one round past the reveal's start, so the opening is seen
      if (late) ASSERT_TRUE(game.WaitForLine("Opened SimplePack")) << game.Log();
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>((late ? 0.5 : fraction * 8) * 1e6)));
      game.Kill();
      game.Wait();
    }
    const Reading after = ReadStore(dir);
    ASSERT_TRUE(after.opened) << after.problem;
    const auto [pack, rewards] = PackAndRewards(after.state);
    // No inbox stored yet: the pack is still to come from the built-in one.
    if ((pack == 2 && rewards == 0) || (pack == -1 && rewards == -1)) {
      ++unopened;
    } else if (pack == 1 && rewards > 0) {
      ++opened;
    } else {
      ADD_FAILURE() << "round " << i << ": pack " << pack << ", rewards " << rewards << " in "
                    << (after.state.count("inbox_inventory") ? after.state.at("inbox_inventory").second : "(none)");
    }
    fs::remove_all(dir);
  }
  std::printf("pack kill test: %d rounds: unopened %d, opened %d\n", rounds, unopened, opened);
  EXPECT_GE(opened, 1);
}

}  // namespace
}  // namespace drovanel
