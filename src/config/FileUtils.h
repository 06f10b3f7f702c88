#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "config/GameStateJson.h"

namespace drovanel {

// File helpers of the configuration cache and the saved documents. A relative path is appended
// to the base folder by plain concatenation, so it starts with "/": the persistent data folder
// when `isPersistent`, the application's content folder otherwise.
class FileUtils {
 public:
  // Trimmed text that starts with "{" and ends with "}" (or "[" and "]") and parses as JSON.
  static bool IsValidJson(std::string_view strInput);

  // The cached-document format: Base64 of the AES-128-ECB/PKCS7 encryption of the UTF-8 text,
  // keyed by this device. The write replaces the file atomically. Both answer false / nullopt on
  // failure, with the reason in `error`.
  static bool EncryptStringToFile(std::string_view str, const std::string& path,
                                  std::string* error = nullptr);
  static std::optional<std::string> EncryptedFileToString(const std::string& path,
                                                          std::string* error = nullptr);
  // The same format in memory: the file's text for `plain`, and back.
  static std::optional<std::string> EncryptToCacheText(std::string_view plain, std::string* error = nullptr);
  static std::optional<std::string> DecryptCacheText(std::string_view cacheText, std::string* error = nullptr);
  // The key: the device identifier without "-", its first 16 bytes; nullopt when it is shorter.
  static std::optional<std::string> DeviceKey();

  static std::string BasePath(bool isPersistent);

  // Writes `obj` (a record with ToJsonText) to base folder + `path`, atomically.
  template <class T>
  static bool SerializeToJson(const T& obj, const std::string& path, bool isPersistent) {
    return WriteText(BasePath(isPersistent) + path, ToJsonText(obj));
  }
  // Reads base folder + `path` into a new T; nullopt (and the reason logged) when the file is
  // missing or does not fit T.
  template <class T>
  static std::optional<T> DeserializeFromJson(const std::string& path, bool isPersistent) {
    return ParseRecord<T>(FileToString(BasePath(isPersistent) + path), path);
  }
  // As DeserializeFromJson, from the built-in text resource at `path`.
  template <class T>
  static std::optional<T> DeserializeFromResourcesFile(const std::string& path, bool /*isPersistent*/) {
    return ParseRecord<T>(ResourceText(path), path);
  }

  static bool FileExists(const std::string& path, bool isPersistent);
  static bool RemoveFile(const std::string& path, bool isPersistent);
  static bool FileExists(const std::string& path);
  static std::optional<std::string> FileToString(const std::string& path);

 private:
  static bool WriteText(const std::string& fullPath, std::string_view text);
  static std::optional<std::string> ResourceText(const std::string& path);
  static void LogReadFailure(const std::string& path, const std::string& reason);

  template <class T>
  static std::optional<T> ParseRecord(const std::optional<std::string>& text, const std::string& path) {
    if (!text) {
      LogReadFailure(path, "file not found");
      return std::nullopt;
    }
    try {
      T record{};
      FillFromJsonText(record, *text);
      return record;
    } catch (const std::exception& e) {
      LogReadFailure(path, e.what());
      return std::nullopt;
    }
  }
};

}  // namespace drovanel
