/*
 * Maps the storage interface onto a typed key-value store. Setters hand over an int32, float,
 * double or text, and a getter accepts the stored value only when it has the type it expects, so a
 * mismatch reads like an absent key. Bools share the int type and longs share the text type, so
 * their getters also have to interpret what they find.
 */
#include "storage/PrefsStorage.h"

#include <charconv>
#include <variant>

#include "core/log/ClassLogger.h"
#include "platform/store/KeyValueStore.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(PrefsStorageLog, "PrefsStorage");

// The stored value of `key` when it has type T.
template <class T>
const T* StoredAs(const std::optional<StoredValue>& stored) {
  // The pointer leads into `stored`, so each getter keeps that optional in a local variable until
  // the value has been copied out.
  return stored ? std::get_if<T>(&*stored) : nullptr;
}

}  // namespace

PrefsStorage::PrefsStorage(std::unique_ptr<KeyValueStore> store) : _store(std::move(store)) {
  // A null store is replaced at once, so the other methods use _store without checking it.
  if (!_store) _store = KeyValueStore::InMemory();
}

// Defined here because the header only forward-declares KeyValueStore, and unique_ptr needs the
// complete type to delete it.
PrefsStorage::~PrefsStorage() = default;

std::unique_ptr<PrefsStorage> PrefsStorage::InMemory() {
  return std::make_unique<PrefsStorage>(KeyValueStore::InMemory());
}

int32_t PrefsStorage::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto stored = _store->Get(key);
  const int32_t* v = StoredAs<int32_t>(stored);
  return v ? *v : defaultValue;
}

void PrefsStorage::SetInt(const std::string& key, int32_t value) { _store->Set(key, value); }

std::string PrefsStorage::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto stored = _store->Get(key);
  const std::string* v = StoredAs<std::string>(stored);
  return v ? *v : defaultValue;
}

void PrefsStorage::SetString(const std::string& key, const std::string& value) { _store->Set(key, value); }

float PrefsStorage::GetFloat(const std::string& key, float defaultValue) const {
  const auto stored = _store->Get(key);
  const float* v = StoredAs<float>(stored);
  return v ? *v : defaultValue;
}

void PrefsStorage::SetFloat(const std::string& key, float value) { _store->Set(key, value); }

double PrefsStorage::GetDouble(const std::string& key, double defaultValue) const {
  const auto stored = _store->Get(key);
  const double* v = StoredAs<double>(stored);
  return v ? *v : defaultValue;
}

void PrefsStorage::SetDouble(const std::string& key, double value) { _store->Set(key, value); }

bool PrefsStorage::GetBool(const std::string& key, bool defaultValue) const {
  const auto stored = _store->Get(key);
  const int32_t* v = StoredAs<int32_t>(stored);
  // An int 2 reads as false, not as the default; a text or a float under the key gives the
  // default.
  return v ? *v == 1 : defaultValue;
}

void PrefsStorage::SetBool(const std::string& key, bool value) { _store->Set(key, int32_t{value ? 1 : 0}); }

std::optional<std::string> PrefsStorage::GetObjectJson(const std::string& key) const {
  const auto stored = _store->Get(key);
  const std::string* v = StoredAs<std::string>(stored);
  if (!v) return std::nullopt;
  return *v;
}

void PrefsStorage::SetObjectJson(const std::string& key, const std::string& json) { _store->Set(key, json); }

int64_t PrefsStorage::GetLong(const std::string& key, int64_t defaultValue) const {
  const auto stored = _store->Get(key);
  const std::string* text = StoredAs<std::string>(stored);
  if (!text) return defaultValue;
  int64_t value = 0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  // The whole text must be one number. "42" gives 42; "42x" stops before the end, an empty text
  // has no digits, and "9223372036854775808" is one past the largest int64, so these three are
  // logged and answer the default.
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) {
    PrefsStorageLog().ErrF("Key: {0} holds \"{1}\", which is not a long; answering {2}", key, *text, defaultValue);
    return defaultValue;
  }
  return value;
}

void PrefsStorage::SetLong(const std::string& key, int64_t value) { _store->Set(key, std::to_string(value)); }

// Looks at the key alone, so a typed getter may still answer its default although this is true.
bool PrefsStorage::HasKey(const std::string& key) const { return _store->Has(key); }

void PrefsStorage::DeleteKey(const std::string& key) { _store->Delete(key); }

std::vector<std::string> PrefsStorage::KeysWithPrefix(const std::string& prefix) const {
  std::vector<std::string> keys = _store->Keys();
  // Erasing keeps the remaining keys in the order the store listed them; an empty prefix keeps
  // them all.
  std::erase_if(keys, [&](const std::string& key) { return !key.starts_with(prefix); });
  return keys;
}

bool PrefsStorage::Save() { return _store->Save(); }

void PrefsStorage::SaveInBackground() { _store->SaveInBackground(); }

std::string PrefsStorage::LastSaveError() const { return _store->LastSaveError(); }

void PrefsStorage::DeleteAll() { _store->DeleteAll(); }

}  // namespace drovanel
