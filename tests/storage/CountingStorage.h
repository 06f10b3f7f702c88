/*
 * Wraps an in-memory PrefsStorage and lets a test see the traffic to it. Calls that set or delete
 * a value first append their key to one list and then go on to the wrapped store, so values read
 * back as usual and the list keeps the order of the calls. Reads and plain saves leave no entry.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "storage/IStorage.h"
#include "storage/PrefsStorage.h"

namespace drovanel::testing {

// An in-memory backend that remembers the key of every write, to check what was written when;
// a hand-over to the writer is noted as "<background save>". `failure` is what it answers as
// the last save's error.
class CountingStorage final : public IStorage {
 public:
  CountingStorage() : _inner(PrefsStorage::InMemory()) {}

  static constexpr const char* BACKGROUND_SAVE = "<background save>";
  // Grows until the test clears it; a key written twice is listed twice, even when the value is
  // the same.
  std::vector<std::string> writes;
  int backgroundSaves = 0;
  std::string failure;

  int32_t GetInt(const std::string& k, int32_t d) const override { return _inner->GetInt(k, d); }
  void SetInt(const std::string& k, int32_t v) override { Note(k), _inner->SetInt(k, v); }
  std::string GetString(const std::string& k, const std::string& d) const override { return _inner->GetString(k, d); }
  void SetString(const std::string& k, const std::string& v) override { Note(k), _inner->SetString(k, v); }
  float GetFloat(const std::string& k, float d) const override { return _inner->GetFloat(k, d); }
  void SetFloat(const std::string& k, float v) override { Note(k), _inner->SetFloat(k, v); }
  double GetDouble(const std::string& k, double d) const override { return _inner->GetDouble(k, d); }
  void SetDouble(const std::string& k, double v) override { Note(k), _inner->SetDouble(k, v); }
  bool GetBool(const std::string& k, bool d) const override { return _inner->GetBool(k, d); }
  void SetBool(const std::string& k, bool v) override { Note(k), _inner->SetBool(k, v); }
  std::optional<std::string> GetObjectJson(const std::string& k) const override { return _inner->GetObjectJson(k); }
  void SetObjectJson(const std::string& k, const std::string& v) override { Note(k), _inner->SetObjectJson(k, v); }
  int64_t GetLong(const std::string& k, int64_t d) const override { return _inner->GetLong(k, d); }
  void SetLong(const std::string& k, int64_t v) override { Note(k), _inner->SetLong(k, v); }
  bool HasKey(const std::string& k) const override { return _inner->HasKey(k); }
  void DeleteKey(const std::string& k) override { Note(k), _inner->DeleteKey(k); }
  bool Save() override { return _inner->Save(); }
  // Nothing runs in the background here: the inner save is finished when this returns, so tests
  // need not wait for a writer.
  void SaveInBackground() override {
    Note(BACKGROUND_SAVE);
    ++backgroundSaves;
    _inner->Save();
  }
  // Only the answer is set by the test; a text in `failure` does not make Save return false or
  // stop a write.
  std::string LastSaveError() const override { return failure; }
  // Noted as one "*", whatever the number of keys deleted.
  void DeleteAll() override { Note("*"), _inner->DeleteAll(); }

  // Writes made through this reach the store without an entry in `writes`, which suits values a
  // test puts in beforehand.
  PrefsStorage& Inner() { return *_inner; }

 private:
  void Note(const std::string& key) { writes.push_back(key); }
  std::unique_ptr<PrefsStorage> _inner;
};

}  // namespace drovanel::testing
