/*
 * Holds the table of 32 physics layers, their names and which of them collide, and turns names
 * into layer indices and bit masks. LayerTable::Current loads the table from the content's JSON
 * resource on first use, falls back to the built-in one, and keeps it until the content path
 * changes. Name lookups and masks go through that table. Code asking for a mask gets unknown names
 * skipped with a log line, while scene data holding one is refused.
 */
#include "platform/physics/LayerMask.h"

#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Resources.h"

namespace drovanel {

namespace {
constexpr const char* LAYERS_RESOURCE = "physics/layers";
constexpr const char* LAYERS_FILE = "physics/layers.json";

// The table is tied to the content path it was loaded for; the mutex guards the check and the
// load.
struct CachedTable {
  std::mutex mutex;
  bool loaded = false;
  std::string contentPath;
  LayerTable table;
};

CachedTable& Cache() {
  static CachedTable cache;
  return cache;
}

// An empty name answers -1 at once; otherwise it would match the first unnamed layer.
int32_t FindLayer(const LayerTable& table, std::string_view name) {
  if (name.empty()) return -1;
  for (int32_t i = 0; i < LayerMask::LAYER_COUNT; ++i)
    if (table.names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// An unknown name adds no bits, so the other names in the mask still count.
int32_t MaskOf(const LayerTable& table, std::string_view name) {
  const int32_t layer = FindLayer(table, name);
  if (layer < 0) {
    detail::LogOnce(nullptr, "LayerMask: there is no physics layer named \"" + std::string(name) +
                                 "\"; it is left out of the mask");
    return 0;
  }
  return LayerMask::Bit(layer);
}
}  // namespace

// Indices not listed, such as 3, keep an empty name but still collide with everything.
LayerTable LayerTable::BuiltIn() {
  LayerTable t;
  const std::pair<int, const char*> named[] = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},        {5, "UI"},
      {8, "Player"},  {9, "TerrainLayer"},  {10, "Interactable"},  {11, "Creature"},    {12, "Buildable"},
      {13, "Ladder"}, {14, "HitBox"},       {15, "Socket"},        {16, "FirstPerson"},
  };
  for (const auto& [index, name] : named) t.names[static_cast<size_t>(index)] = name;
  t.collides.fill(0xFFFFFFFFu);
  return t;
}

// Throws std::runtime_error on the first problem, so a caller never receives a half-read table.
// "layers" is required and "ignoreCollisions" optional; the names come first because the pairs are
// resolved against them.
LayerTable LayerTable::Parse(std::string_view text) {
  std::string error;
  std::optional<json::Json> doc = json::Parse(text, &error);
  if (!doc) throw std::runtime_error("not JSON (" + error + ")");
  if (!doc->is_object()) throw std::runtime_error("expected an object at the top level");
  LayerTable t;
  t.collides.fill(0xFFFFFFFFu);
  const json::Json* layers = json::Find(*doc, "layers");
  if (!layers || !layers->is_object())
    throw std::runtime_error("\"layers\": expected an object of layer index to name");
  for (const auto& [key, value] : layers->items()) {
    size_t used = 0;
    int index = -1;
    try {
      index = std::stoi(key, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // The whole key must be a number: "3x" uses one character of two and is refused. An empty key
    // makes stoi throw, and index, still -1, refuses it.
    if (used != key.size() || index < 0 || index >= LayerMask::LAYER_COUNT)
      throw std::runtime_error("\"layers\": key \"" + key + "\" is not a layer index 0..31");
    if (!value.is_string()) throw std::runtime_error("\"layers\".\"" + key + "\": expected a name");
    const std::string name = value.get<std::string>();
    // Several layers may have an empty name; only real names must be unique, since lookup by name
    // stops at the first match.
    if (!name.empty() && FindLayer(t, name) >= 0)
      throw std::runtime_error("\"layers\".\"" + key + "\": the name \"" + name + "\" is used twice");
    t.names[static_cast<size_t>(index)] = name;
  }
  if (const json::Json* ignored = json::Find(*doc, "ignoreCollisions")) {
    if (!ignored->is_array()) throw std::runtime_error("\"ignoreCollisions\": expected a list of name pairs");
    for (size_t i = 0; i < ignored->size(); ++i) {
      const json::Json& pair = (*ignored)[i];
      const std::string where = "\"ignoreCollisions\"[" + std::to_string(i) + "]";
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        throw std::runtime_error(where + ": expected two layer names");
      const int32_t a = FindLayer(t, pair[0].get<std::string>());
      const int32_t b = FindLayer(t, pair[1].get<std::string>());
      if (a < 0 || b < 0) throw std::runtime_error(where + ": names a layer that is not in \"layers\"");
      // Both rows are cleared to keep the table symmetric: for layers 8 and 9, row 8 loses bit 9
      // and row 9 loses bit 8. Naming one layer twice stops it colliding with itself.
      t.collides[static_cast<size_t>(a)] &= ~(1u << static_cast<uint32_t>(b));
      t.collides[static_cast<size_t>(b)] &= ~(1u << static_cast<uint32_t>(a));
    }
  }
  return t;
}

const LayerTable& LayerTable::Current() {
  CachedTable& cache = Cache();
  const std::string path = AppInfo::ContentPath();
  std::lock_guard lock(cache.mutex);
  if (cache.loaded && cache.contentPath == path) return cache.table;
  // Marked as loaded before reading, so a missing or broken file is not read again on every call,
  // only after the path changes.
  cache.loaded = true;
  cache.contentPath = path;
  // Set first, because Parse may throw before its result is assigned; the built-in table then
  // stays in place.
  cache.table = BuiltIn();
  if (std::optional<std::string> text = Resources::LoadText(LAYERS_RESOURCE)) {
    try {
      cache.table = Parse(*text);
    } catch (const std::exception& e) {
      Console::Write(Console::Level::Error, std::string("Physics layers: \"") + LAYERS_FILE + "\" " + e.what() +
                                                "; using the built-in layers");
    }
  }
  return cache.table;
}

int32_t LayerMask::NameToLayer(std::string_view name) { return FindLayer(LayerTable::Current(), name); }

// An index out of range and a layer without a name both give an empty string.
std::string LayerMask::LayerToName(int32_t layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return {};
  return LayerTable::Current().names[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  const LayerTable& table = LayerTable::Current();
  int32_t mask = 0;
  for (std::string_view name : names) mask |= MaskOf(table, name);
  return mask;
}

int32_t LayerMask::GetMask(const std::vector<std::string>& names) {
  const LayerTable& table = LayerTable::Current();
  int32_t mask = 0;
  for (const std::string& name : names) mask |= MaskOf(table, name);
  return mask;
}

// Accepts a ready-made mask as an integer or a list of layer names, and writes `out` only on
// success. An empty list gives a mask of no layers.
bool FieldConvert<LayerMask, void>::From(const FieldValue& v, const FieldContext&, LayerMask& out) {
  if (v.kind == FieldValue::Kind::Integer) {
    // Both signed and unsigned spellings of 32 bits are allowed: -1 and 4294967295 each become the
    // mask with all layers set.
    if (v.integer < INT32_MIN || v.integer > static_cast<int64_t>(UINT32_MAX)) return false;
    out = LayerMask(static_cast<int32_t>(static_cast<uint32_t>(v.integer & 0xFFFFFFFF)));
    return true;
  }
  if (v.kind == FieldValue::Kind::Array) {
    // A name no layer has refuses the whole mask, so scene data can't lose a layer to a typo.
    int32_t mask = 0;
    for (const FieldValue& item : v.items) {
      if (item.kind != FieldValue::Kind::String) return false;
      const int32_t layer = LayerMask::NameToLayer(item.text);
      if (layer < 0) return false;
      mask |= LayerMask::Bit(layer);
    }
    out = LayerMask(mask);
    return true;
  }
  return false;
}

}  // namespace drovanel
