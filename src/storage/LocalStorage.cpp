/*
 * Forwards the static storage calls to one backend that sits in a slot of the app services. No
 * set-up call is needed first, because Backend() fills an empty slot with an in-memory store. The
 * object and POD templates in the header reach the store through these calls and log what they
 * cannot handle through the report helpers at the end.
 */
#include "storage/LocalStorage.h"

#include <cstdlib>
#include <memory>

#include "core/AppServices.h"
#include "core/log/ClassLogger.h"
#include "storage/PrefsStorage.h"
#include "platform/system/TypeName.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(LocalStorageLog, "LocalStorage", LogLevel::Error);

// The backend is an app service, so a restarted app starts from an empty in-memory store.
struct BackendHolder {
  std::unique_ptr<IStorage> backend;
};
std::unique_ptr<IStorage>& BackendSlot() { return AppServices::Get<BackendHolder>().backend; }

}  // namespace

// Passing nullptr puts a fresh in-memory store in the slot, not an empty pointer. The assignment
// destroys the previous backend, so a reference obtained earlier from Backend() must not be used
// after this call.
void LocalStorage::SetBackend(std::unique_ptr<IStorage> backend) {
  LocalStorageLog();
  BackendSlot() = backend ? std::move(backend) : PrefsStorage::InMemory();
}

IStorage& LocalStorage::Backend() {
  std::unique_ptr<IStorage>& backend = BackendSlot();
  // Filling the slot here keeps the dereference below valid for every caller, whether or not
  // SetBackend ran.
  if (!backend) {
    LocalStorageLog();  // the class logger is set up on first use of the class
    backend = PrefsStorage::InMemory();
  }
  return *backend;
}

int32_t LocalStorage::GetInt(const std::string& key, int32_t defaultValue) {
  return Backend().GetInt(key, defaultValue);
}
void LocalStorage::SetInt(const std::string& key, int32_t value) { Backend().SetInt(key, value); }
std::string LocalStorage::GetString(const std::string& key, const std::string& defaultValue) {
  return Backend().GetString(key, defaultValue);
}
void LocalStorage::SetString(const std::string& key, const std::string& value) { Backend().SetString(key, value); }
float LocalStorage::GetFloat(const std::string& key, float defaultValue) {
  return Backend().GetFloat(key, defaultValue);
}
void LocalStorage::SetFloat(const std::string& key, float value) { Backend().SetFloat(key, value); }
double LocalStorage::GetDouble(const std::string& key, double defaultValue) {
  return Backend().GetDouble(key, defaultValue);
}
void LocalStorage::SetDouble(const std::string& key, double value) { Backend().SetDouble(key, value); }
bool LocalStorage::GetBool(const std::string& key, bool defaultValue) { return Backend().GetBool(key, defaultValue); }
void LocalStorage::SetBool(const std::string& key, bool value) { Backend().SetBool(key, value); }
int64_t LocalStorage::GetLong(const std::string& key, int64_t defaultValue) {
  return Backend().GetLong(key, defaultValue);
}
void LocalStorage::SetLong(const std::string& key, int64_t value) { Backend().SetLong(key, value); }
bool LocalStorage::HasKey(const std::string& key) { return Backend().HasKey(key); }
std::vector<std::string> LocalStorage::KeysWithPrefix(const std::string& prefix) {
  return Backend().KeysWithPrefix(prefix);
}
void LocalStorage::DeleteKey(const std::string& key) { Backend().DeleteKey(key); }
bool LocalStorage::Save() {
  if (Backend().Save()) return true;
  LocalStorageLog().Err("The stored progress could not be saved; the changes stay pending");
  return false;
}
void LocalStorage::SaveInBackground() { Backend().SaveInBackground(); }
std::string LocalStorage::LastSaveError() { return Backend().LastSaveError(); }
void LocalStorage::DeleteAll() { Backend().DeleteAll(); }

// The global qualification picks the free function; a plain TypeName(type) would find this member
// again and recurse without end.
std::string LocalStorage::TypeName(const std::type_info& type) { return ::drovanel::TypeName(type); }

// `instead` becomes part of the format text, while {0} takes the type name. GetPOD passes
// "GetObject", so its message ends in "is not POD use GetObject instead".
void LocalStorage::ReportNotPod(const std::type_info& type, const char* instead) {
  LocalStorageLog().ErrF(std::string("Type: {0} is not POD use ") + instead + " instead", TypeName(type));
}

void LocalStorage::ReportUnreadable(const std::string& key, const std::type_info& type, const char* why) {
  LocalStorageLog().ErrF("Key: {0} does not hold a {1}: {2}; answering an empty record", key, TypeName(type),
                         std::string(why));
}

// SetObject calls this and returns before it reaches the backend, so a record stored earlier under
// the key is left as it was.
void LocalStorage::ReportUnwritable(const std::string& key, const std::type_info& type, const char* why) {
  LocalStorageLog().ErrF("Key: {0}: a {1} could not be written: {2}; nothing was stored", key, TypeName(type),
                         std::string(why));
}

}  // namespace drovanel
