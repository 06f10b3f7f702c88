/*
 * Works out where the game's data and content folders are and which id stands for this device, and
 * keeps each answer after the first lookup. The cached values are optionals guarded by g_mutex: an
 * empty one is filled on demand, and a setter overwrites or clears it. The device id comes from
 * the machine id if there is a usable one, else from a file in the data folder, so asking for it
 * can also settle and create that folder. The background flag stands apart as an atomic.
 */
#include "platform/system/AppInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/crypto/Crypto.h"
#include "platform/log/Console.h"
#include "platform/system/Files.h"

#ifndef DROVANEL_VERSION
#error "DROVANEL_VERSION must be defined by the build"
#endif
#ifndef DROVANEL_PACKAGE_ID
#error "DROVANEL_PACKAGE_ID must be defined by the build"
#endif
#ifndef DROVANEL_SOURCE_CONTENT_DIR
#error "DROVANEL_SOURCE_CONTENT_DIR must be defined by the build"
#endif

namespace drovanel::AppInfo {
namespace {

namespace fs = std::filesystem;

// Guards the three optionals below. It is not recursive, so code that already holds it calls
// DataPathLocked() rather than PersistentDataPath().
std::mutex g_mutex;
std::optional<std::string> g_dataPath;
std::optional<std::string> g_contentPath;
std::optional<std::string> g_deviceId;
std::atomic<bool> g_runInBackground{false};

constexpr const char* DEVICE_ID_FILE = "device_id";

void LogError(const std::string& text) {
  Console::Write(Console::Level::Error, "AppInfo: " + text);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Strips all trailing slashes but keeps a lone "/", so the root folder does not turn into an empty
// path: "/data//" gives "/data".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Trimmed(std::string_view text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

bool IsHex(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// 32 hex digits as 8-4-4-4-12.
std::string Dashed(std::string_view hex) {
  std::string out;
  out.reserve(36);
  out.append(hex.substr(0, 8)).append("-");
  out.append(hex.substr(8, 4)).append("-");
  out.append(hex.substr(12, 4)).append("-");
  out.append(hex.substr(16, 4)).append("-");
  out.append(hex.substr(20, 12));
  return out;
}

bool IsDeviceId(std::string_view id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    // Dash positions in the 8-4-4-4-12 form: 8, then 8 + 1 + 4 = 13, then 18 and 23.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !IsHex(id.substr(i, 1))) return false;
  }
  return true;
}

std::string RandomDeviceId() {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : crypto::RandomBytes(16)) {
    // High half first: byte 0xa7 adds "a7", and 16 bytes give the 32 digits Dashed() needs.
    hex.push_back(HEX[byte >> 4]);
    hex.push_back(HEX[byte & 0x0f]);
  }
  return Dashed(hex);
}

std::optional<std::string> MachineId() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::optional<std::string> text = files::ReadText(file);
    if (!text) continue;
    std::string id = Trimmed(*text);
    // An image that was never booted holds "uninitialized" or nothing at all.
    if (id.size() == 32 && IsHex(id)) return id;
  }
  return std::nullopt;
}

// Writes `id` to `path` only when no file is there yet: whoever links first wins.
bool CreateOnce(const std::string& path, const std::string& id) {
  // The id is written in full under a temporary name and then linked to `path`. link() fails with
  // EEXIST where rename() would replace, so an id another process has put there stays, and no
  // reader finds a half-written file.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string line = id + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  const bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
  // Saved at once, since unlink() may change errno.
  const int linkError = errno;
  ::unlink(temporary.c_str());
  if (!linked) {
    if (written && linkError != EEXIST) {
      LogError("cannot create \"" + path + "\": " + std::strerror(linkError));
    }
    return false;
  }
  // Flush the folder too, so that the new name outlasts a crash. A failure here does not undo the
  // creation.
  const std::string folder = fs::path(path).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::string FindContentPath() {
  // Taken as given, without a check that the folder exists.
  std::string fromEnvironment = Environment("DROVANEL_CONTENT_DIR");
  if (!fromEnvironment.empty()) return WithoutTrailingSlash(std::move(fromEnvironment));
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path dir = exe.parent_path();
    for (const fs::path& candidate :
         {dir / "content", dir / ".." / "content", dir / ".." / "share" / "drovanel" / "content"}) {
      std::error_code probe;
      if (fs::is_directory(candidate, probe)) {
        // Resolves the ".." by text alone: /opt/game/bin/../share/drovanel/content becomes
        // /opt/game/share/drovanel/content.
        return WithoutTrailingSlash(candidate.lexically_normal().string());
      }
    }
  }
  return WithoutTrailingSlash(DROVANEL_SOURCE_CONTENT_DIR);
}

std::string FindDataPath() {
  std::string path = Environment("DROVANEL_DATA_DIR");
  if (path.empty()) {
    const std::string xdg = Environment("XDG_DATA_HOME");
    // Relative values are invalid for XDG_DATA_HOME and are ignored.
    if (!xdg.empty() && xdg.front() == '/') path = WithoutTrailingSlash(xdg) + "/drovanel";
  }
  if (path.empty()) {
    const std::string home = Environment("HOME");
    if (!home.empty()) {
      path = WithoutTrailingSlash(home) + "/.local/share/drovanel";
    } else {
      std::error_code ec;
      path = (fs::temp_directory_path(ec) / "drovanel").string();
      LogError("neither HOME nor XDG_DATA_HOME is set; keeping data in \"" + path + "\"");
    }
  }
  return WithoutTrailingSlash(std::move(path));
}

// Caller holds g_mutex.
const std::string& DataPathLocked() {
  if (!g_dataPath) {
    // The path is kept even when the folder cannot be created; EnsureDirectory() logs that.
    g_dataPath = FindDataPath();
    files::EnsureDirectory(*g_dataPath);
  }
  return *g_dataPath;
}

}  // namespace

const std::string& Identifier() {
  // Part of the hashed text in DeviceIdFromMachineId(), so a changed package id also changes the
  // device ids derived there.
  static const std::string identifier = DROVANEL_PACKAGE_ID;
  return identifier;
}

const std::string& Version() {
  static const std::string version = DROVANEL_VERSION;
  return version;
}

const std::string& PersistentDataPath() {
  std::lock_guard lock(g_mutex);
  return DataPathLocked();
}

std::string ChosenPersistentDataPath() {
  std::lock_guard lock(g_mutex);
  // Nothing is stored, so a later PersistentDataPath() still looks at the environment afresh.
  return g_dataPath ? *g_dataPath : FindDataPath();
}

void SetPersistentDataPath(const std::string& path) {
  std::lock_guard lock(g_mutex);
  if (path.empty()) {
    g_dataPath.reset();
    return;
  }
  // A device id already found is kept, even if it was read from the former folder.
  g_dataPath = WithoutTrailingSlash(path);
  files::EnsureDirectory(*g_dataPath);
}

const std::string& ContentPath() {
  std::lock_guard lock(g_mutex);
  if (!g_contentPath) g_contentPath = FindContentPath();
  return *g_contentPath;
}

void SetContentPath(const std::string& path) {
  std::lock_guard lock(g_mutex);
  if (path.empty()) {
    g_contentPath.reset();
    return;
  }
  g_contentPath = WithoutTrailingSlash(path);
}

std::string DeviceIdFromMachineId(std::string_view machineId) {
  std::string source(machineId);
  source += Identifier();
  return Dashed(crypto::Md5Hex(source));
}

std::string DeviceIdInFolder(const std::string& dataDir) {
  const std::string path = WithoutTrailingSlash(dataDir) + "/" + DEVICE_ID_FILE;
  // Two rounds are enough for a lost race: the first finds no file, CreateOnce() fails because
  // another process linked its id, and the second reads that id.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (std::optional<std::string> text = files::ReadText(path)) {
      std::string id = Trimmed(*text);
      if (IsDeviceId(id)) return id;
      LogError("\"" + path + "\" does not hold a device id; making a new one");
      std::string fresh = RandomDeviceId();
      // CreateOnce() would refuse here because the file exists, so this replaces it. The new id is
      // returned even if the write fails.
      files::WriteTextAtomic(path, fresh + "\n");  // logs when it cannot
      return fresh;
    }
    std::string fresh = RandomDeviceId();
    if (CreateOnce(path, fresh)) return fresh;
    // Someone else created it in the meantime (or the folder is not writable): read it back.
  }
  LogError("cannot keep a device id in \"" + path + "\"; this run uses a temporary one");
  return RandomDeviceId();
}

const std::string& DeviceUniqueIdentifier() {
  std::lock_guard lock(g_mutex);
  if (!g_deviceId) {
    if (std::optional<std::string> machine = MachineId()) {
      g_deviceId = DeviceIdFromMachineId(*machine);
    } else {
      g_deviceId = DeviceIdInFolder(DataPathLocked());
    }
  }
  return *g_deviceId;
}

void SetDeviceUniqueIdentifier(const std::string& id) {
  std::lock_guard lock(g_mutex);
  if (id.empty()) {
    g_deviceId.reset();
    return;
  }
  g_deviceId = id;
}

// Relaxed order is enough, because the flag stands alone and no other data is published through
// it.
void SetRunInBackground(bool run) { g_runInBackground.store(run, std::memory_order_relaxed); }

bool RunInBackground() { return g_runInBackground.load(std::memory_order_relaxed); }

}  // namespace drovanel::AppInfo
