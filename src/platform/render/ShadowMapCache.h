#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

// One shape drawn into the sun's shadow map: what draws it, the mesh drawn (its level of detail
// included) and where it stands. Two frames with the same casters draw the same map.
struct ShadowCaster {
  const void* source = nullptr;  // the renderer or terrain
  int32_t part = 0;              // the renderer's sub-mesh
  uint64_t shape = 0;            // the uploaded mesh drawn, with the terrain's patches in view
  Matrix4 model{1};
  float size = 0;  // the mesh's reach from its origin (metres before scaling): how far a turn moves it
};

// Decides whether last frame's shadow map still holds or must be drawn again. The map covers a
// square around the camera, seen from the sun, somewhat larger than the shadow's reach, so that
// the camera can walk a little (and turn at will) before the square has to follow. It is drawn
// again when
// - there is none yet (first frame, or shadows were off since the last one: Invalidate);
// - the sun turned by more than SUN_TURN_DEGREES, or the map's size or the shadow's reach changed;
// - the camera left the margin around the square's centre;
// - the casters in the square changed: one came, went (created, destroyed, enabled, disabled,
//   walked in or out, cast or stopped casting), changed its mesh or level of detail, or moved or
//   turned by more than CASTER_MOVE_METRES anywhere on it.
// Casters outside the square (far props) are not drawn into the map at all.
class ShadowMapCache {
 public:
  static constexpr float SUN_TURN_DEGREES = 0.25f;
  static constexpr float CASTER_MOVE_METRES = 0.02f;
  // The square's half side is the reach times (1 + FOLLOW_MARGIN); the camera may wander from
  // its centre by the reach times FOLLOW_MARGIN.
  static constexpr float FOLLOW_MARGIN = 0.15f;

  struct View {
    Vector3 sunDirection{0, -1, 0};  // the way the light travels, unit length
    Vector3 eye{0};                  // the camera
    float reach = 0;                 // metres of shadow around the camera
    int32_t mapSize = 0;             // texels along a side
  };

  // Whether a map drawn before still suits `view`: sun, size, reach and the camera's place
  // (the casters are asked apart, once it is known which are in the square).
  bool AreaHolds(const View& view) const;
  // Whether `casters`, in the order they would be drawn, are those of the last map within the
  // thresholds.
  bool CastersMatch(const std::vector<ShadowCaster>& casters) const;
  // The map was drawn for `view`, around `view.eye`, with `casters`.
  void Store(const View& view, std::vector<ShadowCaster> casters);
  // The map can't be trusted any more (shadows switched off, the map's texture remade).
  void Invalidate() { _valid = false; }

  bool Valid() const { return _valid; }
  // The view the kept map was drawn for; its eye is the centre of the square.
  const View& Drawn() const { return _drawn; }
  // Half the side of the square a map for `reach` covers.
  static float HalfSide(float reach) { return reach * (1 + FOLLOW_MARGIN); }

 private:
  bool _valid = false;
  View _drawn;
  std::vector<ShadowCaster> _casters;
};

}  // namespace drovanel
