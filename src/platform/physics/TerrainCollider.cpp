/*
 * Keeps a grid of heights, answers height queries from it directly and turns it into a Bullet
 * heightfield for collisions. Each change to the grid ends in ShapeChanged, and BuildShape checks
 * the whole grid before making a shape from a copy of the heights. SampleHeight needs no built
 * shape, as it works on the stored fields.
 */
#include "platform/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

// Layer 0 is the only one replaced, and a negative result from NameToLayer leaves the object where
// it is.
void TerrainCollider::Awake() {
  if (Object().Layer() == 0)
    if (const int32_t layer = LayerMask::NameToLayer("TerrainLayer"); layer >= 0) Object().SetLayer(layer);
}

// All four fields are in place before the single ShapeChanged, so the counts are reported together
// with the list they belong to.
void TerrainCollider::SetHeights(int32_t samplesX, int32_t samplesZ, std::vector<float> heights, const Vector2& size) {
  _samplesX = samplesX;
  _samplesZ = samplesZ;
  _heights = std::move(heights);
  _size = size;
  ShapeChanged();
}

void TerrainCollider::SetSamplesX(int32_t n) {
  _samplesX = n;
  ShapeChanged();
}
void TerrainCollider::SetSamplesZ(int32_t n) {
  _samplesZ = n;
  ShapeChanged();
}
void TerrainCollider::SetHeightList(const std::vector<float>& heights) {
  _heights = heights;
  ShapeChanged();
}
void TerrainCollider::SetSizeField(const Vector2& size) {
  _size = size;
  ShapeChanged();
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
  const Transform& t = GetTransform();
  const Vector3 local = t.InverseTransformPoint(worldPosition);
  const bool valid = _samplesX >= 2 && _samplesZ >= 2 && _size.x > 0 && _size.y > 0 &&
                     _heights.size() == static_cast<size_t>(_samplesX) * static_cast<size_t>(_samplesZ);
  // Written as a negated range test so that a NaN coordinate also takes this way out.
  if (!valid || !(local.x >= 0 && local.x <= _size.x && local.z >= 0 && local.z <= _size.y)) return t.Position().y;
  const float gx = local.x / _size.x * static_cast<float>(_samplesX - 1);
  const float gz = local.z / _size.y * static_cast<float>(_samplesZ - 1);
  // The cell index stops one short of the last sample, since x0 + 1 is read too: with 3 samples
  // over 10 metres, x = 10 gives gx = 2, x0 = 1 and fx = 1, which is exactly the last column.
  const int x0 = std::min(static_cast<int>(gx), _samplesX - 2);
  const int z0 = std::min(static_cast<int>(gz), _samplesZ - 2);
  const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  auto h = [&](int x, int z) {
    return _heights[static_cast<size_t>(z) * static_cast<size_t>(_samplesX) + static_cast<size_t>(x)];
  };
  const float top = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx;
  const float bottom = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx;
  const float height = top + (bottom - top) * fz;
  return t.TransformPoint(Vector3(local.x, height, local.z)).y;
}

bool TerrainCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, std::string& problem) const {
  if (_samplesX == 0 && _samplesZ == 0 && _heights.empty()) return false;  // no grid yet
  if (_samplesX < 2 || _samplesZ < 2 ||
      _heights.size() != static_cast<size_t>(_samplesX) * static_cast<size_t>(_samplesZ)) {
    problem = "needs at least 2 by 2 samples and one height per sample";
    return false;
  }
  if (!std::isfinite(_size.x) || !std::isfinite(_size.y) || !(_size.x > 0 && _size.y > 0)) {
    problem = "has a size of zero, less, or not a number";
    return false;
  }
  if (std::any_of(_heights.begin(), _heights.end(), [](float h) { return !std::isfinite(h); })) {
    problem = "has a height that is not a finite number";
    return false;
  }
  const Vector3 s = glm::abs(scale);
  if (s.x == 0 || s.y == 0 || s.z == 0) {
    problem = "is scaled to nothing";
    return false;
  }
  // Bullet keeps the pointer to the heights and does not copy them, so `out.storage` has to hold
  // this vector for as long as the shape is used.
  auto heights = std::make_shared<std::vector<float>>(_heights);
  float lo = *std::min_element(heights->begin(), heights->end());
  float hi = *std::max_element(heights->begin(), heights->end());
  // A flat grid would give a box without thickness. Widening it evenly keeps its middle: heights
  // all at 2 get the range 1.9995 to 2.0005.
  if (hi - lo < 1e-3f) {
    lo -= 5e-4f;
    hi += 5e-4f;
  }
  auto field = std::make_unique<btHeightfieldTerrainShape>(_samplesX, _samplesZ, heights->data(), lo, hi, 1, false);
  // Bullet spaces the samples one unit apart, so the scaling carries the step: 5 samples over 8
  // metres are 2 apart.
  const float stepX = _size.x / static_cast<float>(_samplesX - 1);
  const float stepZ = _size.y / static_cast<float>(_samplesZ - 1);
  field->setLocalScaling(btVector3(stepX * s.x, s.y, stepZ * s.z));
  // Bullet centres the grid on its box; the object's position is the grid's corner at height 0.
  out.offset.setOrigin(btVector3(_size.x * s.x * 0.5f, (lo + hi) * 0.5f * s.y, _size.y * s.z * 0.5f));
  out.shape = std::move(field);
  out.storage = std::move(heights);
  out.concave = true;
  out.volume = _size.x * _size.y * std::max(hi - lo, 1.f);
  return true;
}

void TerrainCollider::Register(ComponentRegistry& registry) {
  auto type = registry.Register<TerrainCollider>("TerrainCollider");
  AddColliderFields(type);
  type.Setter("samplesX", &TerrainCollider::SetSamplesX)
      .Setter("samplesZ", &TerrainCollider::SetSamplesZ)
      .Setter("heights", &TerrainCollider::SetHeightList)
      .Setter("size", &TerrainCollider::SetSizeField);
}

}  // namespace drovanel
