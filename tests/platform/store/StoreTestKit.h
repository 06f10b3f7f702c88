#pragma once
// What the store's tests share: a second connection to a store file, the kinds of damage a file
// can come to, and a picture of a folder to tell whether anything in it changed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../FileBytes.h"

namespace drovanel::testing {

// A second, independent connection to the store's file, as another process would hold it.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
  }
  ~RawDb() { sqlite3_close(_db); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  }
  // The first column of every row, as text.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_db);
      return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out.emplace_back(text ? text : "NULL");
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* _db = nullptr;
};

// Files that are not a store of ours, each made at the given path.
struct Damage {
  const char* name;
  std::function<void(const std::string&)> make;
};

inline const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"garbage bytes",
       [](const std::string& path) {
         std::string bytes;
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 31 + 7) % 256));
         WriteBytes(path, bytes);
       }},
      {"wrong columns",
       [](const std::string& path) {
         RawDb raw(path);
         raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 1)");
       }},
      {"someone else's tables",
       [](const std::string& path) {
         RawDb raw(path);
         raw.Exec("CREATE TABLE scores(player TEXT, points INTEGER)");
       }},
      {"damaged page",
       [](const std::string& path) {
         {
           RawDb raw(path);
           raw.Exec("PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
           raw.Exec(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO prefs "
               "SELECT 'key' || i, 4, printf('%.200c', 'v') FROM n");
         }
         // Overwrite the middle pages of the tree with garbage, keeping the header intact.
         std::string bytes = ReadBytes(path);
         for (size_t i = size_t{8} * 1024; i < bytes.size() - 2048; ++i) bytes[i] = static_cast<char>(i);
         WriteBytes(path, bytes);
       }},
      {"zero bytes", [](const std::string& path) { WriteBytes(path, ""); }},
  };
  return damages;
}

// Every file of a folder (and its subfolders) with its size and a hash of its bytes: equal
// pictures, nothing changed.
inline std::map<std::string, std::string> FolderPicture(const std::string& folder) {
  std::map<std::string, std::string> picture;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    if (!entry.is_regular_file()) {
      picture[name] = "<folder>";
      continue;
    }
    const std::string bytes = ReadBytes(entry.path().string());
    picture[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return picture;
}

}  // namespace drovanel::testing
