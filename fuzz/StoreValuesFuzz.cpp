// Fuzzes the reading back of the device store: the input describes the rows of a store file, one
// a line, in the form `drovanel prefs list` prints them (so a listing of a real store is a seed):
//
//   KEY <tab> TYPE <tab> VALUE
//
// TYPE is a type name (int, long, float, double, string: VALUE is then written in that type's
// storage class) or any other text, written as the row's type as it stands (a number becomes an
// integer, anything else stays text). VALUE may start with "i:", "r:", "s:", "b:" or "n:" to be
// written as an integer, a real, a text, a blob or a null whatever the type; in texts and blobs
// "\n", "\t", "\\" and "\xHH" stand for those bytes. A KEY or TYPE of "\N" is a null, a KEY
// starting with "\B" a blob.
//
// The store written that way is opened as the game opens it. Whatever the rows, the open must not
// crash, move the file aside or lose it; it must answer exactly the rows whose value fits their
// type (as SQLite kept them), and nothing else; every getter of the game's backend must answer
// that value or its default; and the player record must read back what its keys hold.
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/AppServices.h"
#include "platform/store/KeyValueStore.h"
#include "storage/DateTime.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "storage/RpgData.h"

#include "FuzzCheck.h"

namespace {

using namespace drovanel;
using drovanel::fuzz::Check;

namespace fs = std::filesystem;

// One row as it is handed to SQLite.
struct Cell {
  enum class Class { Integer, Real, Text, Blob, Null } kind = Class::Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;
};
struct Row {
  Cell key, type, value;
};

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x' && i + 2 < text.size()) {
      unsigned value = 0;
      const auto [ptr, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      if (ec == std::errc() && ptr == text.data() + i + 3) {
        out += static_cast<char>(value);
        i += 2;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

template <class T>
std::optional<T> Whole(std::string_view text) {
  T value{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A cell of the given class from `text`; a number that doesn't read is 0.
Cell CellOf(Cell::Class kind, std::string_view text) {
  Cell cell;
  cell.kind = kind;
  if (kind == Cell::Class::Integer) cell.integer = Whole<int64_t>(text).value_or(0);
  if (kind == Cell::Class::Real) cell.real = Whole<double>(text).value_or(0);
  if (kind == Cell::Class::Text || kind == Cell::Class::Blob) cell.bytes = Unescape(text);
  return cell;
}

constexpr std::pair<const char*, Cell::Class> TYPE_NAMES[] = {
    {"int", Cell::Class::Integer}, {"long", Cell::Class::Integer}, {"float", Cell::Class::Real},
    {"double", Cell::Class::Real}, {"string", Cell::Class::Text}};

std::optional<Row> ReadRow(std::string_view line) {
  const size_t tab1 = line.find('\t');
  if (tab1 == std::string_view::npos) return std::nullopt;
  const size_t tab2 = line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return std::nullopt;
  const std::string_view key = line.substr(0, tab1), type = line.substr(tab1 + 1, tab2 - tab1 - 1);
  std::string_view value = line.substr(tab2 + 1);

  Row row;
  if (key == "\\N") {
    row.key.kind = Cell::Class::Null;
  } else if (key.substr(0, 2) == "\\B") {
    row.key = CellOf(Cell::Class::Blob, key.substr(2));
  } else {
    row.key = CellOf(Cell::Class::Text, key);
  }

  std::optional<Cell::Class> natural;
  for (int code = 0; code < 5; ++code) {
    if (type != TYPE_NAMES[code].first) continue;
    row.type.kind = Cell::Class::Integer;
    row.type.integer = code;
    natural = TYPE_NAMES[code].second;
  }
  if (type == "\\N") {
    row.type.kind = Cell::Class::Null;
  } else if (!natural) {
    if (const auto code = Whole<int64_t>(type)) {
      row.type.kind = Cell::Class::Integer;
      row.type.integer = *code;
    } else {
      row.type = CellOf(Cell::Class::Text, type);
    }
  }

  constexpr std::pair<char, Cell::Class> PREFIXES[] = {{'i', Cell::Class::Integer}, {'r', Cell::Class::Real},
                                                       {'s', Cell::Class::Text},    {'b', Cell::Class::Blob},
                                                       {'n', Cell::Class::Null}};
  Cell::Class kind = natural.value_or(Cell::Class::Text);
  for (const auto& [prefix, cls] : PREFIXES) {
    if (value.size() >= 2 && value[0] == prefix && value[1] == ':') {
      kind = cls;
      value.remove_prefix(2);
    }
  }
  row.value = CellOf(kind, value);
  return row;
}

std::vector<Row> ReadRows(std::string_view text) {
  std::vector<Row> rows;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (auto row = ReadRow(text.substr(0, end))) rows.push_back(std::move(*row));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return rows;
}

void Bind(sqlite3_stmt* s, int index, const Cell& cell) {
  switch (cell.kind) {
    case Cell::Class::Integer:
      sqlite3_bind_int64(s, index, cell.integer);
      break;
    case Cell::Class::Real:
      sqlite3_bind_double(s, index, cell.real);
      break;
    case Cell::Class::Text:
      sqlite3_bind_text64(s, index, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    case Cell::Class::Blob:
      sqlite3_bind_blob64(s, index, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT);
      break;
    case Cell::Class::Null:
      sqlite3_bind_null(s, index);
      break;
  }
}

// What a row as SQLite keeps it must read back as, by the store's rules: a text key; the type an
// integer code of a known type; the value of that type's class (an int within 32 bits, a float
// within its range, or not finite; a null float or double is NaN, which SQLite keeps as null).
std::optional<std::pair<std::string, StoredValue>> Expected(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
  std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                  static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  const int64_t type = sqlite3_column_int64(row, 1);
  const int valueClass = sqlite3_column_type(row, 2);
  const double real = sqlite3_column_double(row, 2);
  const int64_t integer = sqlite3_column_int64(row, 2);
  std::optional<StoredValue> value;
  if (type == 0 && valueClass == SQLITE_INTEGER && integer >= INT32_MIN && integer <= INT32_MAX)
    value = static_cast<int32_t>(integer);
  if (type == 1 && valueClass == SQLITE_INTEGER) value = integer;
  if (type == 2 && valueClass == SQLITE_NULL) value = std::numeric_limits<float>::quiet_NaN();
  if (type == 2 && valueClass == SQLITE_FLOAT && (!std::isfinite(real) || std::fabs(real) <= std::numeric_limits<float>::max()))
    value = static_cast<float>(real);
  if (type == 3 && valueClass == SQLITE_NULL) value = std::numeric_limits<double>::quiet_NaN();
  if (type == 3 && valueClass == SQLITE_FLOAT) value = real;
  if (type == 4 && valueClass == SQLITE_TEXT)
    value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 2)));
  if (!value) return std::nullopt;
  return std::make_pair(std::move(key), std::move(*value));
}

// Writes the rows as a store file and answers what the store must read from it.
std::map<std::string, StoredValue> WriteStore(const std::string& path, const std::vector<Row>& rows) {
  std::map<std::string, StoredValue> expected;
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
  Check(sqlite3_exec(db,
                     "PRAGMA synchronous=OFF; CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); "
                     "BEGIN",
                     nullptr, nullptr, nullptr) == SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &insert,
                           nullptr) == SQLITE_OK);
  for (const Row& row : rows) {
    sqlite3_reset(insert);
    Bind(insert, 1, row.key);
    Bind(insert, 2, row.type);
    Bind(insert, 3, row.value);
    sqlite3_step(insert);  // a row SQLite refuses (a null type) is simply not there
  }
  sqlite3_finalize(insert);
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) == SQLITE_OK);
  while (sqlite3_step(select) == SQLITE_ROW)
    if (auto kept = Expected(select)) expected.insert(std::move(*kept));
  sqlite3_finalize(select);
  Check(sqlite3_close(db) == SQLITE_OK);
  return expected;
}

bool Same(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) return std::isnan(*f) ? std::isnan(std::get<float>(b)) : *f == std::get<float>(b);
  if (const double* d = std::get_if<double>(&a)) return std::isnan(*d) ? std::isnan(std::get<double>(b)) : *d == std::get<double>(b);
  return a == b;
}

bool SameFloat(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; }

template <class T>
const T* As(const std::map<std::string, StoredValue>& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Every getter of the game's backend answers the stored value when it has the getter's type, and
// the default (a value no row holds) otherwise.
void CheckGetters(const PrefsStorage& prefs, const std::map<std::string, StoredValue>& values, const std::string& key) {
  const int32_t* i = As<int32_t>(values, key);
  const float* f = As<float>(values, key);
  const double* d = As<double>(values, key);
  const std::string* s = As<std::string>(values, key);
  Check(prefs.HasKey(key) == (values.count(key) != 0));
  Check(prefs.GetInt(key, 7) == (i ? *i : 7));
  Check(prefs.GetBool(key, true) == (i ? *i == 1 : true));
  Check(SameFloat(prefs.GetFloat(key, 0.25f), f ? *f : 0.25f));
  Check(SameFloat(prefs.GetDouble(key, 0.5), d ? *d : 0.5));
  Check(prefs.GetString(key, "\x01") == (s ? *s : "\x01"));
  Check(prefs.GetObjectJson(key) == (s ? std::optional<std::string>(*s) : std::nullopt));
  // A long is kept as its decimal text; any other text answers the default.
  const std::optional<int64_t> asLong = s ? Whole<int64_t>(*s) : std::nullopt;
  Check(prefs.GetLong(key, INT64_MIN + 1) == asLong.value_or(INT64_MIN + 1));
}

// The player record, read afresh from the store, holds what its keys hold, or its defaults.
void CheckRecord(const std::map<std::string, StoredValue>& values) {
  RpgData::ResetForTests();
  RpgData::SetRandomSeed(1);
  const auto checkInt = [&](PersistedValue<int32_t>& v) {
    const int32_t* stored = As<int32_t>(values, v.Key());
    if (stored) Check(v.Get() == *stored);
  };
  const auto checkFloat = [&](PersistedValue<float>& v) {
    const float* stored = As<float>(values, v.Key());
    if (stored) Check(SameFloat(v.Get(), *stored));
  };
  for (auto* v : {&RpgData::PlayerLevel(), &RpgData::LearnPoints(), &RpgData::TotalLearnPoints(), &RpgData::XP(),
                  &RpgData::Coins()})
    checkInt(*v);
  PersistedValue<float>* floats[] = {&RpgData::Health(),      &RpgData::Stamina(),          &RpgData::Hunger(),
                                     &RpgData::Thirst(),      &RpgData::BoostFactor(),      &RpgData::HitscanMasterity(),
                                     &RpgData::ProjectileMasterity(), &RpgData::ControlsSensitivity()};
  for (PersistedValue<float>* v : floats) checkFloat(*v);
  for (auto* v : {&RpgData::IsWearingBackPack(), &RpgData::UseAimAssist(), &RpgData::Consent()})
    if (const int32_t* stored = As<int32_t>(values, v->Key())) Check(v->Get() == (*stored == 1));
  if (const std::string* name = As<std::string>(values, RpgData::Name().Key())) Check(RpgData::Name().Get() == *name);
  // Date-times: any stored double gives a date-time in range (NaN and the far past or future
  // are held at the ends).
  for (const DateTime& date : {RpgData::LastDead().Get(), RpgData::NextTimeChangeName(), RpgData::XpBoostExpiredDate()})
    Check(date.Ticks >= 0 && date.Ticks <= DateTime::MAX_TICKS);
  (void)RpgData::IsFirstTime();
  (void)RpgData::IsPlayerMale();
  (void)RpgData::IsLearned("Stone");
}

const std::string& StorePath() {
  static const std::string path = [] {
    fuzz::QuietLogs();
    // On a memory file system where there is one: the store syncs every write.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("drovanel-store-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return (dir / "prefs.db").string();
  }();
  return path;
}

void RemoveStore(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = StorePath();
  RemoveStore(path);
  const std::vector<Row> rows = ReadRows(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::map<std::string, StoredValue> expected = WriteStore(path, rows);

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  Check(store->IsPersistent() && store->Condition() == StoreCondition::Ready && fs::exists(path));
  const std::vector<std::string> keys = store->Keys();
  Check(keys.size() == expected.size());
  for (const std::string& key : keys) {
    const std::optional<StoredValue> value = store->Get(key);
    Check(value && expected.count(key) && Same(*value, expected.at(key)));
  }

  AppServices::Restart();
  LocalStorage::SetBackend(std::make_unique<PrefsStorage>(std::move(store)));
  auto& prefs = static_cast<PrefsStorage&>(LocalStorage::Backend());
  for (const auto& [key, value] : expected) CheckGetters(prefs, expected, key);
  CheckGetters(prefs, expected, "\x01 no key is named this");
  CheckRecord(expected);
  LocalStorage::SetBackend(nullptr);
  AppServices::Restart();
  return 0;
}
