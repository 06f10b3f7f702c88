#include "platform/render/ShadowMapCache.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drovanel {

namespace {

// How far any point of a caster of `size` moves from pose `a` to pose `b`, at most (for points
// within `size` of its origin): the origin's move plus what the turn, scale or shear adds.
float Displacement(const Matrix4& a, const Matrix4& b, float size) {
  const float origin = glm::length(Vector3(a[3]) - Vector3(b[3]));
  float axes = 0;
  for (int i = 0; i < 3; ++i) axes += glm::length(Vector3(a[i]) - Vector3(b[i]));
  return origin + axes * size;
}

}  // namespace

bool ShadowMapCache::AreaHolds(const View& view) const {
  if (!_valid || view.mapSize != _drawn.mapSize || view.reach != _drawn.reach) return false;
  const float cosine = glm::dot(view.sunDirection, _drawn.sunDirection);
  if (!(cosine >= std::cos(glm::radians(SUN_TURN_DEGREES)))) return false;
  return glm::length(view.eye - _drawn.eye) <= view.reach * FOLLOW_MARGIN;
}

bool ShadowMapCache::CastersMatch(const std::vector<ShadowCaster>& casters) const {
  if (!_valid || casters.size() != _casters.size()) return false;
  for (size_t i = 0; i < casters.size(); ++i) {
    const ShadowCaster &now = casters[i], &then = _casters[i];
    if (now.source != then.source || now.part != then.part || now.shape != then.shape) return false;
    if (!(Displacement(now.model, then.model, std::max(now.size, then.size)) <= CASTER_MOVE_METRES)) return false;
  }
  return true;
}

void ShadowMapCache::Store(const View& view, std::vector<ShadowCaster> casters) {
  _valid = true;
  _drawn = view;
  _casters = std::move(casters);
}

}  // namespace drovanel
