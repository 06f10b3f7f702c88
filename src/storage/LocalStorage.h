#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "storage/DateTime.h"
#include "storage/IStorage.h"

namespace drovanel {

// How a record becomes the JSON text that LocalStorage keeps, and back. By default the record
// offers `std::string ToJson() const` and `bool FromJson(const std::string& text)` (which
// fills the record and answers false when the text does not fit); specialise this for types
// that cannot have members.
template <class T>
struct JsonText {
  static std::string Write(const T& value) { return value.ToJson(); }
  static bool Read(const std::string& text, T& out) { return out.FromJson(text); }
};

// The one entry point to the stored progress. Everything is forwarded to a replaceable backend;
// until the game sets one, the backend keeps everything in memory, so tests and tools never
// touch the device's store.
class LocalStorage {
 public:
  LocalStorage() = delete;

  // Replaces the backend (nullptr gives a fresh in-memory one). Set it before the player record
  // is first used: cached values do not reload.
  static void SetBackend(std::unique_ptr<IStorage> backend);
  static IStorage& Backend();

  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static double GetDouble(const std::string& key, double defaultValue = 0);
  static void SetDouble(const std::string& key, double value);
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static void SetBool(const std::string& key, bool value);
  static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
  static void SetLong(const std::string& key, int64_t value);
  static bool HasKey(const std::string& key);
  static std::vector<std::string> KeysWithPrefix(const std::string& prefix);
  static void DeleteKey(const std::string& key);
  static bool Save();
  // Hands every change so far to the backend's writer and returns at once (see IStorage).
  static void SaveInBackground();
  static std::string LastSaveError();
  static void DeleteAll();

  // A record read from its JSON text; the record's defaults when the key is absent or the text
  // does not fit (that is logged).
  template <class T>
  static T GetObject(const std::string& key) {
    T out{};
    const std::optional<std::string> text = Backend().GetObjectJson(key);
    if (!text) return out;
    bool ok = false;
    try {
      ok = JsonText<T>::Read(*text, out);
    } catch (const std::exception& e) {
      ReportUnreadable(key, typeid(T), e.what());
      return T{};
    }
    if (!ok) {
      ReportUnreadable(key, typeid(T), "the text does not fit the record");
      return T{};
    }
    return out;
  }
  template <class T>
  static void SetObject(const std::string& key, const T& obj) {
    std::string text;
    try {
      text = JsonText<T>::Write(obj);
    } catch (const std::exception& e) {
      ReportUnwritable(key, typeid(T), e.what());
      return;
    }
    Backend().SetObjectJson(key, text);
  }

  // The plain stored values of the player record: int32, double, bool, float, int64, text and
  // date-times (as double seconds since 1970-01-01 UTC). Any other type is an error: nothing is
  // stored and reads answer the type's default.
  template <class T>
  static T GetPOD(const std::string& key) {
    if constexpr (std::is_same_v<T, int32_t>) {
      return GetInt(key, 0);
    } else if constexpr (std::is_same_v<T, double>) {
      return GetDouble(key, 0);
    } else if constexpr (std::is_same_v<T, bool>) {
      return GetBool(key, false);
    } else if constexpr (std::is_same_v<T, float>) {
      return GetFloat(key, 0);
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return GetLong(key, 0);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return GetString(key, "");
    } else if constexpr (std::is_same_v<T, DateTime>) {
      return DateTime::FromUnixSeconds(GetDouble(key, 0));
    } else {
      ReportNotPod(typeid(T), "GetObject");
      return T{};
    }
  }
  template <class T>
  static void SetPOD(const std::string& key, const T& value) {
    if constexpr (std::is_same_v<T, int32_t>) {
      SetInt(key, value);
    } else if constexpr (std::is_same_v<T, double>) {
      SetDouble(key, value);
    } else if constexpr (std::is_same_v<T, bool>) {
      SetBool(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
      SetFloat(key, value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
      SetLong(key, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      SetString(key, value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
      SetDouble(key, value.ToUnixSeconds());
    } else {
      ReportNotPod(typeid(T), "SetObject");
    }
  }

  // Readable name of a type, for messages.
  static std::string TypeName(const std::type_info& type);

 private:
  static void ReportNotPod(const std::type_info& type, const char* instead);
  static void ReportUnreadable(const std::string& key, const std::type_info& type, const char* why);
  static void ReportUnwritable(const std::string& key, const std::type_info& type, const char* why);
};

}  // namespace drovanel
