/*
 * Reads and writes text files for the configuration cache, either plain or in an encrypted form
 * tied to the device. Saving goes through EncryptToCacheText and then an atomic write; loading
 * reads the file and hands its text to DecryptCacheText, which undoes the steps in reverse order.
 * Both directions derive the key afresh from DeviceKey, so no key is stored between calls.
 * Failures in the encrypted path come back through the optional `error` text, while the plain JSON
 * helpers log theirs.
 */
#include "config/FileUtils.h"

#include "core/log/ClassLogger.h"
#include "platform/crypto/Crypto.h"
#include "platform/json/Json.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "platform/system/Resources.h"

namespace drovanel {
namespace {

constexpr size_t KEY_BYTES = 16;

DROVANEL_LOGGER_AS(FileUtilsLog, "FileUtils");

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Only narrows the view, so the result points into the caller's text and must not outlive it. Text
// made only of white space comes back empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A null `error` means the caller does not want the reason. Callers reach this only on failure, so
// on success `error` keeps whatever it held before.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string NoKeyReason() {
  return "the device identifier is shorter than " + std::to_string(KEY_BYTES) +
         " characters without its dashes, so it gives no key";
}

}  // namespace

bool FileUtils::IsValidJson(std::string_view strInput) {
  const std::string_view text = Trim(strInput);
  // front() and back() below need a non-empty view, and the shortest document that can pass is two
  // characters, "{}" or "[]".
  if (text.size() < 2) return false;
  const bool object = text.front() == '{' && text.back() == '}';
  const bool array = text.front() == '[' && text.back() == ']';
  if (!object && !array) return false;
  // The bracket test is a cheap filter that also turns away bare values such as 12 or "a"; the
  // full parse then decides, so "{x}" gets this far and fails here.
  return json::Parse(text).has_value();
}

std::optional<std::string> FileUtils::DeviceKey() {
  std::string id;
  for (char c : AppInfo::DeviceUniqueIdentifier()) {
    if (c != '-') id.push_back(c);
  }
  // The length is tested after the dashes are gone: an identifier of 36 characters with 4 dashes
  // leaves 32, of which the first 16 are kept, while one of 18 with 4 dashes leaves 14 and gives
  // no key.
  if (id.size() < KEY_BYTES) return std::nullopt;
  id.resize(KEY_BYTES);
  return id;
}

std::optional<std::string> FileUtils::EncryptToCacheText(std::string_view plain, std::string* error) {
  const std::optional<std::string> key = DeviceKey();
  if (!key) {
    SetError(error, NoKeyReason());
    return std::nullopt;
  }
  const std::optional<crypto::Bytes> cipher = crypto::Aes128EcbEncrypt(*key, plain);
  if (!cipher) {
    SetError(error, "encryption failed");
    return std::nullopt;
  }
  // The cipher is raw bytes; Base64 makes it plain text that WriteTextAtomic and ReadText can
  // carry.
  return crypto::Base64Encode(*cipher);
}

std::optional<std::string> FileUtils::DecryptCacheText(std::string_view cacheText, std::string* error) {
  const std::optional<std::string> key = DeviceKey();
  if (!key) {
    SetError(error, NoKeyReason());
    return std::nullopt;
  }
  const std::optional<crypto::Bytes> cipher = crypto::Base64Decode(cacheText);
  if (!cipher) {
    SetError(error, "not Base64 text");
    return std::nullopt;
  }
  std::optional<std::string> plain = crypto::Aes128EcbDecrypt(*key, *cipher);
  if (!plain) {
    SetError(error, "does not decrypt with this device's key (written on another device, or damaged)");
    return std::nullopt;
  }
  return plain;
}

bool FileUtils::EncryptStringToFile(std::string_view str, const std::string& path, std::string* error) {
  // The reason is collected locally so that the path can be put in front of it. When encryption
  // fails the function returns before the write, so an existing file stays as it was.
  std::string reason;
  const std::optional<std::string> text = EncryptToCacheText(str, &reason);
  if (!text) {
    SetError(error, "cannot write " + path + ": " + reason);
    return false;
  }
  if (!files::WriteTextAtomic(path, *text)) {
    SetError(error, "cannot write " + path);
    return false;
  }
  return true;
}

std::optional<std::string> FileUtils::EncryptedFileToString(const std::string& path, std::string* error) {
  const std::optional<std::string> text = files::ReadText(path);
  if (!text) {
    SetError(error, "cannot read " + path);
    return std::nullopt;
  }
  std::string reason;
  std::optional<std::string> plain = DecryptCacheText(*text, &reason);
  if (!plain) SetError(error, path + ": " + reason);
  return plain;
}

std::string FileUtils::BasePath(bool isPersistent) {
  return isPersistent ? AppInfo::PersistentDataPath() : AppInfo::ContentPath();
}

bool FileUtils::FileExists(const std::string& path, bool isPersistent) {
  return files::Exists(BasePath(isPersistent) + path);
}

bool FileUtils::RemoveFile(const std::string& path, bool isPersistent) {
  return files::Remove(BasePath(isPersistent) + path);
}

// Unlike the overload with `isPersistent`, this takes the path as given and adds no base folder.
bool FileUtils::FileExists(const std::string& path) { return files::Exists(path); }

std::optional<std::string> FileUtils::FileToString(const std::string& path) { return files::ReadText(path); }

// The header's SerializeToJson ends here with the base folder already added, so the logged path is
// the full one.
bool FileUtils::WriteText(const std::string& fullPath, std::string_view text) {
  if (files::WriteTextAtomic(fullPath, text)) return true;
  FileUtilsLog().ErrF("Cannot write {0}", fullPath);
  return false;
}

std::optional<std::string> FileUtils::ResourceText(const std::string& path) { return Resources::LoadText(path); }

void FileUtils::LogReadFailure(const std::string& path, const std::string& reason) {
  FileUtilsLog().ErrF("Cannot read {0}: {1}", path, reason);
}

}  // namespace drovanel
