/*
 * Checks, stores and samples a grid of heights, and loads such grids from scene values, JSON text
 * or named content files. The loading paths narrow down to one: Find reads the file, FromJsonText
 * parses it, FromField picks out the members and SetHeights makes the last checks before it takes
 * the grid. Sampling finds the cell under a point and interpolates between its corners. Named
 * terrains share a cache behind a mutex, which also remembers the names that failed.
 */
#include "platform/graphics/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/graphics/JsonFieldValue.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/scene/FieldValue.h"
#include "platform/system/Resources.h"

namespace drovanel {

namespace {
// The mutex guards both maps. A name is in `terrains` once it has loaded and in `reported` once it
// has failed.
struct TerrainStore {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const TerrainData>> terrains;
  std::map<std::string, bool> reported;
};
TerrainStore& TerrainsStore() {
  static TerrainStore store;
  return store;
}

// A null pointer fails like a wrong value, so the result of Member can be passed straight in.
// `out` is written only on success.
bool ReadPositive(const FieldValue* v, float& out) {
  if (!v || !v->IsNumeric() || !std::isfinite(v->AsNumber()) || v->AsNumber() <= 0) return false;
  out = static_cast<float>(v->AsNumber());
  return true;
}
// Takes integer values only; a value held as another kind of number is refused even if it is
// whole.
bool ReadCount(const FieldValue* v, int32_t& out) {
  if (!v || v->kind != FieldValue::Kind::Integer || v->integer < 2 || v->integer > 8193) return false;
  out = static_cast<int32_t>(v->integer);
  return true;
}

}  // namespace

// All checks come before the first assignment, which is what leaves the old grid whole on failure.
// The sample counts are widened before they are multiplied, so the product cannot overflow 32
// bits.
bool TerrainData::SetHeights(int32_t samplesX, int32_t samplesZ, float width, float length, std::vector<float> heights,
                             std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (samplesX < 2 || samplesZ < 2) return fail("a terrain needs at least 2 x 2 height samples");
  if (!(std::isfinite(width) && width > 0 && std::isfinite(length) && length > 0))
    return fail("a terrain's width and length must be positive numbers of metres");
  if (heights.size() != static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ))
    return fail("the terrain has " + std::to_string(heights.size()) + " heights for " + std::to_string(samplesX) +
                " x " + std::to_string(samplesZ) + " samples");
  for (float h : heights)
    if (!std::isfinite(h)) return fail("a terrain height is not a finite number");
  _samplesX = samplesX;
  _samplesZ = samplesZ;
  _width = width;
  _length = length;
  _heights = std::move(heights);
  // At least 2 x 2 heights are present by now, so both iterators point at real elements.
  const auto [lo, hi] = std::minmax_element(_heights.begin(), _heights.end());
  _minHeight = *lo;
  _maxHeight = *hi;
  return true;
}

// Clamping lets callers ask for a neighbour beyond the edge and get the edge sample. With 5
// samples along x, sample (2, 1) is at index 1 * 5 + 2 = 7.
float TerrainData::HeightAt(int32_t x, int32_t z) const {
  if (_heights.empty()) return 0;
  x = std::clamp(x, 0, _samplesX - 1);
  z = std::clamp(z, 0, _samplesZ - 1);
  return _heights[static_cast<size_t>(z) * static_cast<size_t>(_samplesX) + static_cast<size_t>(x)];
}

// Needs a filled grid and finite coordinates, which both callers check first. With 5 samples over
// 8 metres, x = 5 gives gx = 2.5: cell 2, halfway across. At the far edge gx is 4, but the cell is
// held at 3 with fx = 1, so that the corner at x0 + 1 is still a sample.
TerrainData::Cell TerrainData::CellAt(float x, float z) const {
  const float gx = std::clamp(x / _width, 0.f, 1.f) * static_cast<float>(_samplesX - 1);
  const float gz = std::clamp(z / _length, 0.f, 1.f) * static_cast<float>(_samplesZ - 1);
  const int32_t x0 = std::min(static_cast<int32_t>(gx), _samplesX - 2);
  const int32_t z0 = std::min(static_cast<int32_t>(gz), _samplesZ - 2);
  return {gx - static_cast<float>(x0), gz - static_cast<float>(z0), HeightAt(x0, z0),
          HeightAt(x0 + 1, z0),        HeightAt(x0, z0 + 1),        HeightAt(x0 + 1, z0 + 1)};
}

float TerrainData::SampleHeight(float x, float z) const {
  if (_heights.empty() || !std::isfinite(x) || !std::isfinite(z)) return 0;
  const Cell c = CellAt(x, z);
  const float fx = c.fx, fz = c.fz, h00 = c.h00, h10 = c.h10, h01 = c.h01, h11 = c.h11;
  // Blends along x on both sides of the cell, then between the two along z. Corners h00 = 0, h10 =
  // 2, h01 = 4, h11 = 6 with fx = 0.5 and fz = 0.25 give 1 and 5, then 1 * 0.75 + 5 * 0.25 = 2.
  return (h00 * (1 - fx) + h10 * fx) * (1 - fz) + (h01 * (1 - fx) + h11 * fx) * fz;
}

Vector3 TerrainData::SampleNormal(float x, float z) const {
  if (_heights.empty() || !std::isfinite(x) || !std::isfinite(z)) return {0, 1, 0};
  // The corner differences are heights per cell; dividing by the cell's size in metres makes them
  // true slopes.
  const float cellX = _width / static_cast<float>(_samplesX - 1);
  const float cellZ = _length / static_cast<float>(_samplesZ - 1);
  const Cell c = CellAt(x, z);
  const float fx = c.fx, fz = c.fz, h00 = c.h00, h10 = c.h10, h01 = c.h01, h11 = c.h11;
  // Slopes of the bilinear surface along x and z at the point.
  const float dx = ((h10 - h00) * (1 - fz) + (h11 - h01) * fz) / cellX;
  const float dz = ((h01 - h00) * (1 - fx) + (h11 - h10) * fx) / cellZ;
  return glm::normalize(Vector3(-dx, 1, -dz));
}

std::shared_ptr<TerrainData> TerrainData::FromField(const FieldValue& value, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<TerrainData> {
    if (error) *error = why;
    return nullptr;
  };
  if (value.kind != FieldValue::Kind::Object) return fail("a terrain must be an object");
  float width = 0, length = 0;
  if (!ReadPositive(value.Member("width"), width) || !ReadPositive(value.Member("length"), length))
    return fail("\"width\" and \"length\" must be positive numbers of metres");
  int32_t sx = 0, sz = 0;
  // When present, "resolution" decides alone: "samplesX" and "samplesZ" are not read, and a bad
  // value is an error even if they are given.
  if (const FieldValue* r = value.Member("resolution")) {
    if (!ReadCount(r, sx)) return fail("\"resolution\" must be a whole number from 2 to 8193");
    sz = sx;
  } else if (!ReadCount(value.Member("samplesX"), sx) || !ReadCount(value.Member("samplesZ"), sz)) {
    return fail("give \"resolution\", or \"samplesX\" and \"samplesZ\" (whole numbers from 2 to 8193)");
  }
  const FieldValue* list = value.Member("heights");
  if (!list || list->kind != FieldValue::Kind::Array) return fail("\"heights\" must be a list of numbers");
  std::vector<float> heights;
  heights.reserve(list->items.size());
  for (const FieldValue& h : list->items) {
    if (!h.IsNumeric()) return fail("\"heights\" must hold numbers only");
    heights.push_back(static_cast<float>(h.AsNumber()));
  }
  auto data = std::make_shared<TerrainData>();
  std::string why;
  // The number of heights and their being finite are checked in SetHeights, whose reason is passed
  // on.
  if (!data->SetHeights(sx, sz, width, length, std::move(heights), &why)) return fail(why);
  return data;
}

std::shared_ptr<TerrainData> TerrainData::FromJsonText(const std::string& text, std::string* error) {
  std::string why;
  std::optional<json::Json> doc = json::Parse(text, &why);
  if (!doc) {
    if (error) *error = "not JSON: " + why;
    return nullptr;
  }
  return FromField(JsonToFieldValue(*doc), error);
}

// The lock is not held while the file is read and parsed, so a slow load does not hold up other
// names. Two threads may therefore load the same terrain at once.
std::shared_ptr<const TerrainData> TerrainData::Find(const std::string& name) {
  TerrainStore& store = TerrainsStore();
  {
    std::lock_guard lock(store.mutex);
    if (auto it = store.terrains.find(name); it != store.terrains.end()) return it->second;
    // A name that failed is not tried again until ClearCache.
    if (store.reported.count(name)) return nullptr;
  }
  std::optional<std::string> text = Resources::LoadText("terrains/" + name);
  std::string error = "there is no file terrains/" + name + ".json in the content";
  std::shared_ptr<const TerrainData> data = text ? FromJsonText(*text, &error) : nullptr;
  std::lock_guard lock(store.mutex);
  if (!data) {
    // Looked up again under the new lock, since another thread may have reported the same name
    // during the load.
    if (!store.reported[name]) Console::Write(Console::Level::Error, "Terrain \"" + name + "\": " + error);
    store.reported[name] = true;
    return nullptr;
  }
  // If another thread stored the name first, emplace keeps that entry and this copy is dropped, so
  // both callers share one object.
  auto [it, inserted] = store.terrains.emplace(name, data);
  return it->second;
}

// Terrains already handed out live on through their shared pointers. Failed names are forgotten
// too, so the next Find reads the file again.
void TerrainData::ClearCache() {
  TerrainStore& store = TerrainsStore();
  std::lock_guard lock(store.mutex);
  store.terrains.clear();
  store.reported.clear();
}

}  // namespace drovanel
