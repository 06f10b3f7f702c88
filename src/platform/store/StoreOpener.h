#pragma once
#include <map>
#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;

namespace drovanel {

// What opening a store file gave: its condition, the rows that could be read, and (Ready or
// Unwritable) the connection the writer takes over.
struct OpenedStore {
  StoreCondition condition = StoreCondition::Ready;
  std::string reason;
  std::map<std::string, StoredValue> values;
  sqlite3* db = nullptr;  // owned by the caller
};

// Checks the file, its journal and its folder, reads every row, and unless `options.readOnly`
// switches to the WAL journal, creates the table and makes one test write. Never moves or
// removes a file; a read-only open creates nothing beside the file either.
OpenedStore OpenStoreFile(const std::string& path, const StoreOpenOptions& options);

}  // namespace drovanel
