#pragma once
// How scene data names sounds: a clip by its name under content/audio ("footsteps/grass_1"),
// a sound set as {"m_Sounds": [names], "m_VolumeRange": [min, max], "m_PitchRange": [min, max]}.
// Include where a component with such fields registers them.
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

template <>
struct FieldConvert<std::shared_ptr<const AudioClip>> {
  static bool From(const FieldValue& v, const FieldContext&, std::shared_ptr<const AudioClip>& out) {
    if (v.kind == FieldValue::Kind::Null || (v.kind == FieldValue::Kind::String && v.text.empty())) {
      out = nullptr;
      return true;
    }
    if (v.kind != FieldValue::Kind::String) return false;
    out = AudioClip::Load(v.text);
    return true;
  }
};

template <>
struct FieldConvert<SoundPlayer> {
  static bool From(const FieldValue& v, const FieldContext& ctx, SoundPlayer& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    SoundPlayer read = out;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      const std::string& name = v.memberNames[i];
      const FieldValue& member = v.memberValues[i];
      bool ok = false;
      if (name == "m_Sounds")
        ok = FieldConvert<std::vector<std::shared_ptr<const AudioClip>>>::From(member, ctx, read.m_Sounds);
      else if (name == "m_VolumeRange")
        ok = FieldConvert<Vector2>::From(member, ctx, read.m_VolumeRange);
      else if (name == "m_PitchRange")
        ok = FieldConvert<Vector2>::From(member, ctx, read.m_PitchRange);
      if (!ok) return false;  // an unknown member or a wrong type
    }
    out = std::move(read);
    return true;
  }
};

}  // namespace drovanel
