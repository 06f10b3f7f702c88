#pragma once
#include <memory>

#include "storage/IStorage.h"

namespace drovanel {

class KeyValueStore;

// The backend in use: the device's key-value store. The store keeps the type a value was written
// with, and a getter answers its default for a key of another type. On top of the store's own
// types: a bool is the int 1 or 0 (only exactly 1 reads as true), a long is its decimal text, an
// object is its JSON text.
class PrefsStorage final : public IStorage {
 public:
  explicit PrefsStorage(std::unique_ptr<KeyValueStore> store);
  ~PrefsStorage() override;
  PrefsStorage(const PrefsStorage&) = delete;
  PrefsStorage& operator=(const PrefsStorage&) = delete;

  // A backend that keeps everything in memory (tests and tools).
  static std::unique_ptr<PrefsStorage> InMemory();

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  void SetInt(const std::string& key, int32_t value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  void SetString(const std::string& key, const std::string& value) override;
  float GetFloat(const std::string& key, float defaultValue) const override;
  void SetFloat(const std::string& key, float value) override;
  double GetDouble(const std::string& key, double defaultValue) const override;
  void SetDouble(const std::string& key, double value) override;
  bool GetBool(const std::string& key, bool defaultValue) const override;
  void SetBool(const std::string& key, bool value) override;
  std::optional<std::string> GetObjectJson(const std::string& key) const override;
  void SetObjectJson(const std::string& key, const std::string& json) override;
  int64_t GetLong(const std::string& key, int64_t defaultValue) const override;
  void SetLong(const std::string& key, int64_t value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  std::vector<std::string> KeysWithPrefix(const std::string& prefix) const override;
  bool Save() override;
  void SaveInBackground() override;
  std::string LastSaveError() const override;
  void DeleteAll() override;

  KeyValueStore& Store() { return *_store; }
  const KeyValueStore& Store() const { return *_store; }

 private:
  std::unique_ptr<KeyValueStore> _store;
};

}  // namespace drovanel
