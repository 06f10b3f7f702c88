/*
 * Turns a weapon's shake settings into a camera shake weakened by skill, and reads those settings
 * from a scene-data object.
 */
#include "firstperson/WeaponShake.h"

#include <cmath>
#include <string>

namespace drovanel {

CameraShakeInstance WeaponShake::GetShakeInstance(float masterity, float maxMasterity) const {
  // Masterity 0.5 with maxMasterity 0.4 gives k = 0.8, so a magnitude of 15 becomes 12. Roughness
  // and fade times don't depend on skill.
  float k = 1 - masterity * maxMasterity;
  if (!std::isfinite(k)) k = 1;
  CameraShakeInstance shake;
  shake.Magnitude = m_Magnitude * k;
  shake.Roughness = m_Roughness;
  shake.FadeInTime = m_FadeInTime;
  shake.FadeOutTime = m_FadeOutTime;
  shake.PositionInfluence = m_PositionInfluence * k;
  shake.RotationInfluence = m_RotationInfluence * k;
  return shake;
}

// Members are read into a copy that replaces `out` only at the end, so a failed read leaves `out`
// untouched. Members absent from the data keep the values `out` came with.
bool FieldConvert<WeaponShake, void>::From(const FieldValue& v, const FieldContext& ctx, WeaponShake& out) {
  if (v.kind != FieldValue::Kind::Object) return false;
  WeaponShake read = out;
  for (size_t i = 0; i < v.memberNames.size(); ++i) {
    const std::string& name = v.memberNames[i];
    const FieldValue& member = v.memberValues[i];
    bool ok = false;
    if (name == "m_Magnitude")
      ok = FieldConvert<float>::From(member, ctx, read.m_Magnitude);
    else if (name == "m_Roughness")
      ok = FieldConvert<float>::From(member, ctx, read.m_Roughness);
    else if (name == "m_PositionInfluence")
      ok = FieldConvert<Vector3>::From(member, ctx, read.m_PositionInfluence);
    else if (name == "m_RotationInfluence")
      ok = FieldConvert<Vector3>::From(member, ctx, read.m_RotationInfluence);
    else if (name == "m_FadeInTime")
      ok = FieldConvert<float>::From(member, ctx, read.m_FadeInTime);
    else if (name == "m_FadeOutTime")
      ok = FieldConvert<float>::From(member, ctx, read.m_FadeOutTime);
    // An unknown member name also ends here, since no branch set `ok`.
    if (!ok) return false;
  }
  out = read;
  return true;
}

}  // namespace drovanel
