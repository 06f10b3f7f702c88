/*
 * Serves every read from a map in memory and notes each change twice: in that map and in a pending
 * batch. Save and SaveInBackground swap the batch for an empty one and hand it to the writer, so a
 * change is handed over once. Open fills the map from what OpenStoreFile returned and makes a
 * writer only when that came with a database handle. Whether the writer exists then decides the
 * rest: without it the store works on memory alone and saving just drops the batch.
 */
#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>

#include <filesystem>
#include <utility>

#include "platform/log/Console.h"
#include "platform/store/StoreBackups.h"
#include "platform/store/StoreOpener.h"
#include "platform/store/StoreWriter.h"

namespace drovanel {

// The variant's index is the type, so StoredType must list its members in the order of
// StoredValue's alternatives: a float has index 2, which is StoredType::Float.
StoredType TypeOf(const StoredValue& v) { return static_cast<StoredType>(v.index()); }

const char* TypeName(StoredType t) {
  switch (t) {
    case StoredType::Int:
      return "int";
    case StoredType::Long:
      return "long";
    case StoredType::Float:
      return "float";
    case StoredType::Double:
      return "double";
    case StoredType::String:
      return "string";
  }
  return "unknown";
}

const char* ConditionName(StoreCondition condition) {
  switch (condition) {
    case StoreCondition::Ready:
      return "ready";
    case StoreCondition::Unwritable:
      return "unwritable";
    case StoreCondition::ReadOnly:
      return "read-only";
    case StoreCondition::Missing:
      return "missing";
    case StoreCondition::Locked:
      return "locked";
    case StoreCondition::NoAccess:
      return "no access";
    case StoreCondition::Empty:
      return "empty";
    case StoreCondition::Damaged:
      return "damaged";
    case StoreCondition::Unavailable:
      return "unavailable";
  }
  return "unknown";
}

void StoreChanges::Merge(StoreChanges&& later) {
  // A later delete everything wipes whatever these changes would have written, so only what came
  // after it is kept.
  if (later.deleteAll) {
    deleteAll = true;
    values = std::move(later.values);
    return;
  }
  if (values.empty()) {
    values = std::move(later.values);
    return;
  }
  // Deletions replace values too: a=1 here and a=nullopt in later leave a=nullopt, so the row is
  // still deleted on disk.
  for (auto& [key, value] : later.values) values.insert_or_assign(key, std::move(value));
}

namespace {

void LogError(const std::string& text) { Console::Write(Console::Level::Error, "KeyValueStore: " + text); }

// One line for every condition that needs one.
void Report(const std::string& path, StoreCondition condition, const std::string& reason) {
  switch (condition) {
    case StoreCondition::Ready:
    case StoreCondition::ReadOnly:
    case StoreCondition::Missing:
      return;
    case StoreCondition::Unwritable:
      LogError(fmt::format("\"{}\" can be read but not written ({}); every save will try again", path, reason));
      return;
    case StoreCondition::Locked:
      LogError(fmt::format("\"{}\" is locked by another process ({}); nothing will be written to it", path, reason));
      return;
    case StoreCondition::NoAccess:
      LogError(fmt::format("\"{}\" can't be used: {}", path, reason));
      return;
    case StoreCondition::Empty:
    case StoreCondition::Damaged:
      LogError(fmt::format("\"{}\" is damaged ({}); it was left as it is", path, reason));
      return;
    case StoreCondition::Unavailable:
      LogError(fmt::format("cannot open \"{}\" ({})", path, reason));
      return;
  }
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
  // Save needs the writer to hand over the last batch and waits for it, so the writer may go only
  // afterwards.
  Save();
  _writer.reset();
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() { return std::unique_ptr<KeyValueStore>(new KeyValueStore()); }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, int busyTimeoutMilliseconds) {
  StoreOpenOptions options;
  options.busyTimeoutMilliseconds = busyTimeoutMilliseconds;
  return Open(path, options);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, const StoreOpenOptions& options) {
  std::unique_ptr<KeyValueStore> store = InMemory();
  if (path.empty()) return store;
  store->_path = path;
  // Inspection must create nothing, the folder included.
  if (!options.readOnly) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  }
  OpenedStore opened = OpenStoreFile(path, options);
  store->_condition = opened.condition;
  store->_reason = std::move(opened.reason);
  store->_values = std::move(opened.values);
  if (opened.db) store->_writer = std::make_unique<StoreWriter>(opened.db, path);
  Report(path, store->_condition, store->_reason);
  return store;
}

std::optional<StoredValue> KeyValueStore::Get(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

void KeyValueStore::Set(const std::string& key, StoredValue value) {
  // The batch gets a copy and the map then takes the original; in the other order the batch would
  // receive a moved-from value.
  _pending.values.insert_or_assign(key, value);
  _values.insert_or_assign(key, std::move(value));
}

bool KeyValueStore::Has(const std::string& key) const { return _values.count(key) != 0; }

void KeyValueStore::Delete(const std::string& key) {
  _values.erase(key);
  // Noted even when the key is not in memory: a row skipped at the open can still be in the file.
  _pending.values.insert_or_assign(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
  _values.clear();
  // Earlier changes would be wiped anyway. Set(a), DeleteAll(), Set(b) leaves deleteAll with b
  // alone, which Count() reports as 2.
  _pending.values.clear();
  _pending.deleteAll = true;
}

bool KeyValueStore::Save() {
  if (!_writer) {
    const bool lost = _condition == StoreCondition::ReadOnly && !_pending.Empty();
    if (lost) LogError(fmt::format("\"{}\" was opened for reading only; {} change(s) were not saved", _path, _pending.Count()));
    // Dropped in either case, so the batch cannot grow without end and the next Save does not
    // report the same changes again.
    _pending = StoreChanges{};
    return !lost;
  }
  // Handed over even when empty: the writer then tries again what it could not write before.
  return _writer->WaitFor(_writer->Hand(std::exchange(_pending, StoreChanges{})));
}

void KeyValueStore::SaveInBackground() {
  if (!_writer) {
    Save();
    return;
  }
  // An empty batch is handed over only when the writer still has something unwritten, which gives
  // a failed batch another try.
  if (!_pending.Empty() || _writer->HasUnwritten()) _writer->Hand(std::exchange(_pending, StoreChanges{}));
}

std::string KeyValueStore::LastSaveError() const { return _writer ? _writer->LastError() : std::string(); }

double KeyValueStore::LastWriteSeconds() const { return _writer ? _writer->LastWriteSeconds() : 0; }

void KeyValueStore::EnableBackups(const BackupSettings& settings) {
  if (_writer) _writer->SetBackups(settings);
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_values.size());
  for (const auto& [key, value] : _values) keys.push_back(key);
  return keys;
}

bool KeyValueStore::IsPersistent() const { return _writer != nullptr; }

}  // namespace drovanel
