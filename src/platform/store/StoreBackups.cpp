/*
 * Copies the store's file, lists the copies, chooses which to drop and puts one back. A copy's age
 * is known only from the stamp in its name: BackupName writes it, ListBackups reads it back and
 * sorts by it, and RotationVictims expects its stamps in that order. WriteBackup and RestoreBackup
 * build the new file under a temporary name, flush it, rename it and then flush the folder, so an
 * interruption leaves no half-written file under the final name. RestoreBackup refuses an occupied
 * place, so MoveAside has to run before it when a store is there.
 */
#include "platform/store/StoreBackups.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include <fmt/format.h>

namespace drovanel::store_files {
namespace {

namespace fs = std::filesystem;

constexpr int64_t DAY_SECONDS = int64_t{24} * 60 * 60;
// Files SQLite keeps beside a database. They belong to the store as much as the main file does: a
// journal left behind could be applied to another database put in its place.
constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

std::string Errno(int error) { return std::strerror(error); }

std::string Stem(const std::string& storeFileName) { return fs::path(storeFileName).stem().string(); }

// "yyyymmddThhmmss" -> seconds since 1970 (UTC); -1 when the text is not one.
int64_t ParseStamp(const std::string& text) {
  // The length and digit checks come first because std::stoi throws on text without a number.
  if (text.size() != 15 || text[8] != 'T') return -1;
  for (size_t i = 0; i < text.size(); ++i)
    if (i != 8 && (text[i] < '0' || text[i] > '9')) return -1;
  std::tm utc{};
  utc.tm_year = std::stoi(text.substr(0, 4)) - 1900;
  utc.tm_mon = std::stoi(text.substr(4, 2)) - 1;
  utc.tm_mday = std::stoi(text.substr(6, 2));
  utc.tm_hour = std::stoi(text.substr(9, 2));
  utc.tm_min = std::stoi(text.substr(11, 2));
  utc.tm_sec = std::stoi(text.substr(13, 2));
  if (utc.tm_mon > 11 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 || utc.tm_min > 59 ||
      utc.tm_sec > 60)
    return -1;
  // timegm reads the fields as UTC; mktime would shift them by the local time zone.
  return static_cast<int64_t>(timegm(&utc));
}

// The stamp of a backup's file name, or -1 when the name is not one of ours.
int64_t StampOfName(const std::string& name, const std::string& stem) {
  const std::string prefix = stem + "-";
  // 16 is the stamp with its Z and 3 is ".db": for the stem "prefs" the shortest name is 6 + 16 +
  // 3 = 25 characters.
  if (name.size() < prefix.size() + 16 + 3 || name.compare(0, prefix.size(), prefix) != 0) return -1;
  if (name.compare(name.size() - 3, 3, ".db") != 0) return -1;
  const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 3);
  // With the stem "prefs", a copy of "prefs-old" leaves "old-20240501T101500Z" here, whose
  // character 15 is a digit, so it is not taken for ours.
  if (rest.size() < 16 || rest[15] != 'Z') return -1;
  const std::string suffix = rest.substr(16);
  if (!suffix.empty()) {
    if (suffix[0] != '-' || suffix.size() == 1) return -1;
    for (size_t i = 1; i < suffix.size(); ++i)
      if (suffix[i] < '0' || suffix[i] > '9') return -1;
  }
  return ParseStamp(rest.substr(0, 15));
}

bool Occupied(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return true;
  for (const char* companion : COMPANIONS)
    if (fs::exists(path + companion, ec)) return true;
  return false;
}

// Flushes a file or a folder to the disk.
bool Sync(const std::string& path, bool folder, std::string* error) {
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    // Saved at once, since close can overwrite errno.
    const int e = errno;
    if (fd >= 0) ::close(fd);
    *error = fmt::format("cannot flush \"{}\": {}", path, Errno(e));
    return false;
  }
  ::close(fd);
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::string parent = fs::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

// Copies `from` to `to` (created, never replaced) and flushes it.
bool CopyDurably(const std::string& from, const std::string& to, std::string* error) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *error = fmt::format("cannot read \"{}\": {}", from, Errno(errno));
    return false;
  }
  // O_EXCL makes the open fail when the file exists, so nothing is overwritten.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    *error = fmt::format("cannot create \"{}\": {}", to, Errno(errno));
    ::close(in);
    return false;
  }
  char buffer[64 * 1024];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) *error = fmt::format("cannot read \"{}\": {}", from, Errno(errno)), ok = false;
      break;
    }
    // write may take less than asked: after 40000 of 65536 bytes the next round sends the
    // remaining 25536 from there.
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) *error = fmt::format("cannot write \"{}\": {}", to, Errno(errno)), ok = false;
      done += std::max<ssize_t>(w, 0);
    }
    if (!ok) break;
  }
  if (ok && ::fsync(out) != 0) *error = fmt::format("cannot flush \"{}\": {}", to, Errno(errno)), ok = false;
  // close can be the first to report a failed write; an earlier error keeps its own message.
  if (::close(out) != 0 && ok) *error = fmt::format("cannot write \"{}\": {}", to, Errno(errno)), ok = false;
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

// `utcSeconds` written with a strftime format, in UTC.
std::string FormatUtc(int64_t utcSeconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

}  // namespace

std::string UtcStamp(int64_t utcSeconds) { return FormatUtc(utcSeconds, "%Y%m%dT%H%M%S"); }

std::string ReadableUtc(int64_t utcSeconds) { return FormatUtc(utcSeconds, "%Y-%m-%d %H:%M UTC"); }

int64_t SystemUtcSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string BackupName(const std::string& storeFileName, int64_t utcSeconds) {
  return Stem(storeFileName) + "-" + UtcStamp(utcSeconds) + "Z.db";
}

std::vector<BackupFile> ListBackups(const std::string& folder, const std::string& storeFileName) {
  std::vector<BackupFile> found;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return found;
  const std::string stem = Stem(storeFileName);
  for (const fs::directory_entry& entry : it) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    const int64_t stamp = StampOfName(name, stem);
    if (stamp < 0) continue;
    found.push_back({entry.path().string(), name, stamp, static_cast<uint64_t>(entry.file_size(ec))});
  }
  // Newest first; within one second the later "-n" copy first.
  std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
    if (a.utcSeconds != b.utcSeconds) return a.utcSeconds > b.utcSeconds;
    // The longer name has the higher number: "-10" goes before "-9", which a plain text comparison
    // would reverse.
    if (a.name.size() != b.name.size()) return a.name.size() > b.name.size();
    return a.name > b.name;
  });
  return found;
}

// Walks from newest to oldest, so the first stamp seen of a day is that day's newest. With
// keepNewest 1, keepDays 7 and now at noon of day 10, copies from day 10 at 10:00, day 10 at 09:00
// and day 2 at noon give {1, 2}: the second's day is already taken, and the third is 8 days old.
std::vector<size_t> RotationVictims(const std::vector<int64_t>& stampsNewestFirst, int64_t now,
                                    int32_t keepNewest, int32_t keepDays) {
  std::vector<size_t> victims;
  std::set<int64_t> daysKept;
  for (size_t i = 0; i < stampsNewestFirst.size(); ++i) {
    const int64_t stamp = stampsNewestFirst[i];
    // Floor division, so that a stamp before 1970 still falls on its own day.
    const int64_t day = stamp >= 0 ? stamp / DAY_SECONDS : (stamp - DAY_SECONDS + 1) / DAY_SECONDS;
    // A stamp later than now gives a negative age and counts as recent. The 64-bit product cannot
    // overflow for any keepDays.
    const bool recent = now - stamp < int64_t{keepDays} * DAY_SECONDS;
    // The newest copy of a recent day stands for that day, whether or not it is among the newest.
    const bool standsForItsDay = recent && daysKept.insert(day).second;
    const bool amongNewest = static_cast<int64_t>(i) < keepNewest;
    if (!amongNewest && !standsForItsDay) victims.push_back(i);
  }
  return victims;
}

bool WriteBackup(sqlite3* source, const std::string& target, std::string* error) {
  const std::string partial = target + ".partial";
  ::unlink(partial.c_str());
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK;
  // The copy is flushed once, whole, before it takes its name: SQLite's own journal and flushes
  // on it would only slow it down.
  if (ok) ok = sqlite3_exec(copy, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    ok = backup != nullptr;
    if (ok) {
      // -1 copies all pages in one step; anything but SQLITE_DONE, a busy database included,
      // counts as failure.
      rc = sqlite3_backup_step(backup, -1);
      ok = rc == SQLITE_DONE;
      sqlite3_backup_finish(backup);
    }
    // The pages came from a WAL database; the copy keeps no journal beside it.
    if (ok) ok = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Read before the close, which frees the handle holding the message.
  if (!ok) *error = fmt::format("the copy failed: {} (SQLite code {})", copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc), rc);
  sqlite3_close_v2(copy);
  if (ok) ok = Sync(partial, false, error);
  if (ok && ::rename(partial.c_str(), target.c_str()) != 0) {
    *error = fmt::format("cannot rename \"{}\": {}", partial, Errno(errno));
    ok = false;
  }
  if (ok) ok = Sync(FolderOf(target), true, error);
  if (!ok) ::unlink(partial.c_str());
  return ok;
}

bool RestoreBackup(const std::string& backup, const std::string& storePath, std::string* error) {
  if (Occupied(storePath)) {
    *error = fmt::format("\"{}\" or its journal is still there", storePath);
    return false;
  }
  // Remains of an interrupted restore are removed first, because CopyDurably refuses an existing
  // file.
  const std::string partial = storePath + ".restoring";
  ::unlink(partial.c_str());
  if (!CopyDurably(backup, partial, error)) return false;
  if (::rename(partial.c_str(), storePath.c_str()) != 0) {
    *error = fmt::format("cannot rename \"{}\": {}", partial, Errno(errno));
    ::unlink(partial.c_str());
    return false;
  }
  return Sync(FolderOf(storePath), true, error);
}

std::string MoveAside(const std::string& path, const std::string& label, std::string* error) {
  const std::string base = path + "." + label + "-" + UtcStamp(SystemUtcSeconds());
  std::string target = base;
  // Tries the base name, then "-2", "-3" and so on until neither the name nor a journal of that
  // name exists.
  for (int n = 2; Occupied(target); ++n) target = base + "-" + std::to_string(n);
  std::vector<std::string> suffixes = {""};
  std::error_code ec;
  for (const char* companion : COMPANIONS)
    if (fs::exists(path + companion, ec)) suffixes.emplace_back(companion);
  // The main file goes first, then its journals. If the one at index 2 fails, i-- steps back over
  // 1 and 0 and returns both, leaving the failed one alone.
  for (size_t i = 0; i < suffixes.size(); ++i) {
    if (::rename((path + suffixes[i]).c_str(), (target + suffixes[i]).c_str()) == 0) continue;
    *error = fmt::format("cannot move \"{}{}\" aside: {}", path, suffixes[i], Errno(errno));
    // A file never goes without its journal: what moved goes back.
    while (i-- > 0) ::rename((target + suffixes[i]).c_str(), (path + suffixes[i]).c_str());
    return {};
  }
  // The files have moved by now, so a failed flush of the folder does not turn the answer into an
  // error.
  std::string ignored;
  Sync(FolderOf(path), true, &ignored);
  return target;
}

}  // namespace drovanel::store_files
