#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovanel {

// A key-value store of the player's progress. Keys are case-sensitive; 32-bit ints, 32-bit
// floats, 64-bit doubles and texts are stored as such; a getter answers its default when the
// key is absent. Objects travel as their JSON text (LocalStorage turns records into text and
// back).
class IStorage {
 public:
  virtual ~IStorage() = default;

  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual double GetDouble(const std::string& key, double defaultValue) const = 0;
  virtual void SetDouble(const std::string& key, double value) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
  // The JSON text of an object; nullopt when the key is absent.
  virtual std::optional<std::string> GetObjectJson(const std::string& key) const = 0;
  virtual void SetObjectJson(const std::string& key, const std::string& json) = 0;
  virtual int64_t GetLong(const std::string& key, int64_t defaultValue) const = 0;
  virtual void SetLong(const std::string& key, int64_t value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Every stored key that starts with `prefix`, sorted; a backend that cannot list its keys
  // answers none.
  virtual std::vector<std::string> KeysWithPrefix(const std::string& prefix) const {
    (void)prefix;
    return {};
  }
  // Makes every change so far durable. False when that failed (the changes stay pending).
  virtual bool Save() = 0;
  // Starts making every change so far durable and returns without waiting for the disk (a
  // backend without a writer of its own saves at once).
  virtual void SaveInBackground() { Save(); }
  // Why the last save that finished failed; empty when it went through.
  virtual std::string LastSaveError() const { return {}; }
  virtual void DeleteAll() = 0;
};

}  // namespace drovanel
