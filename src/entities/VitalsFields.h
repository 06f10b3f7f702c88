/*
 * Converts scene values into vitals settings and binds names to fields. The converters for
 * StatRegenData and StatDepleter share ReadMembers, which offers each member to a lambda that
 * knows the accepted names. The AddFields templates call their base's version first, so a
 * registered type gets the inherited fields along with its own. They are templates in a header
 * because each registering .cpp instantiates them for its own type.
 */
#pragma once
// How scene data sets the vitals' fields. Included by the .cpp files that register vitals.
//
//   "m_StaminaRegeneration": {"m_Enabled": true, "m_Pause": 2, "m_Speed": 10}
//   "m_ThirstDepletion": {"m_DepletionRate": 1, "m_Damage": 3, "m_DamagePeriod": 3,
//                         "m_MessageFrequency": 3, "m_Type": "Thirst"}
#include <string>

#include "entities/EntityVitals.h"
#include "entities/GenericVitals.h"
#include "entities/RegenerativeVitals.h"
#include "entities/StatDepleter.h"
#include "entities/StatRegenData.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

namespace detail {
// Reads the members of an object value into `out` through `member` (name, value) -> bool;
// an unknown member or a value of the wrong type refuses the whole object.
template <class T, class F>
bool ReadMembers(const FieldValue& v, T& out, F&& member) {
  if (v.kind != FieldValue::Kind::Object) return false;
  // Works on a copy, so a refusal halfway leaves `out` as it was. The copy starts from the current
  // values, so members left out keep theirs: {"m_Pause": 5} on a default StatRegenData still has
  // speed 10. An empty object is accepted and changes nothing.
  T read = out;
  for (size_t i = 0; i < v.memberNames.size(); ++i)
    if (!member(read, v.memberNames[i], v.memberValues[i])) return false;
  out = read;
  return true;
}
}  // namespace detail

// A specialisation has to be declared before anything instantiates the general template for the
// same type, so keep it ahead of the field binding that uses StatRegenData.
template <>
struct FieldConvert<StatRegenData> {
  static bool From(const FieldValue& v, const FieldContext& ctx, StatRegenData& out) {
    return detail::ReadMembers(v, out, [&ctx](StatRegenData& r, const std::string& name, const FieldValue& m) {
      if (name == "m_Enabled") return FieldConvert<bool>::From(m, ctx, r.m_Enabled);
      if (name == "m_Pause") return FieldConvert<float>::From(m, ctx, r.m_Pause);
      if (name == "m_Speed") return FieldConvert<float>::From(m, ctx, r.m_Speed);
      // m_NextRegenTime is running state, not a setting, so naming it in scene data refuses the
      // whole object.
      return false;
    });
  }
};

template <>
struct FieldConvert<StatDepleter> {
  static bool From(const FieldValue& v, const FieldContext& ctx, StatDepleter& out) {
    return detail::ReadMembers(v, out, [&ctx](StatDepleter& d, const std::string& name, const FieldValue& m) {
      if (name == "m_DepletionRate") return FieldConvert<float>::From(m, ctx, d.m_DepletionRate);
      if (name == "m_Damage") return FieldConvert<float>::From(m, ctx, d.m_Damage);
      if (name == "m_DamagePeriod") return FieldConvert<float>::From(m, ctx, d.m_DamagePeriod);
      if (name == "m_MessageFrequency") return FieldConvert<int32_t>::From(m, ctx, d.m_MessageFrequency);
      if (name == "m_Type") return FieldConvert<StatMessageType>::From(m, ctx, d.m_Type);
      // The same goes for m_LastDamageTime and m_TimesDamaged, which Update keeps.
      return false;
    });
  }
};

// Each class lists its own fields because they are protected: a derived class may not form a
// pointer such as &GenericVitals::m_MaxHealth itself. T is the type being registered and may be a
// derived one; since `type` depends on it, the calls need the `template` keyword.
template <class T>
void GenericVitals::AddFields(ComponentTypeBuilder<T>& type) {
  type.template Field<float>("m_MaxHealth", &GenericVitals::m_MaxHealth)
      .template Field<float>("m_Resistance", &GenericVitals::m_Resistance)
      .template Field<Ref<drovanel::AudioSource>>("m_AudioSource", &GenericVitals::m_AudioSource);
}

template <class T>
void EntityVitals::AddFields(ComponentTypeBuilder<T>& type) {
  GenericVitals::AddFields(type);
  type.template Field<float>("m_MinFallSpeed", &EntityVitals::m_MinFallSpeed)
      .template Field<float>("m_MaxFallSpeed", &EntityVitals::m_MaxFallSpeed)
      .template Field<SoundPlayer>("m_HurtAudio", &EntityVitals::m_HurtAudio)
      .template Field<float>("m_TimeBetweenScreams", &EntityVitals::m_TimeBetweenScreams)
      .template Field<SoundPlayer>("m_FallDamageAudio", &EntityVitals::m_FallDamageAudio)
      .template Field<Ref<drovanel::Animator>>("m_Animator", &EntityVitals::m_Animator)
      .template Field<float>("m_GetHitMax", &EntityVitals::m_GetHitMax);
}

// Only the settings are bound; m_HealthRegenEvent is left out and cannot be set from scene data
// through here.
template <class T>
void RegenerativeVitals::AddFields(ComponentTypeBuilder<T>& type) {
  EntityVitals::AddFields(type);
  type.template Field<StatRegenData>("m_HealthRegeneration", &RegenerativeVitals::m_HealthRegeneration);
}

}  // namespace drovanel
