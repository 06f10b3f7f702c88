#pragma once
// How scene data sets the HUD's nested fields. Included by the .cpp files that register them.
//
//   "m_BloodScreenFader": {"m_Image": {"ref": "blood"}, "m_MinAlpha": 0.1, "m_FadeInSpeed": 6,
//                          "m_FadeOutSpeed": 1.5, "m_FadeOutPause": 0.5}
//   "m_GrabMessage": {"m_Root": {"ref": "grabHint"}, "m_Text": {"ref": "grabHintText"}}
//   "m_DefaultCrosshair": {"m_Type": "Dynamic", "m_Crosshair": {"m_Left": {"ref": "armLeft"}, ...},
//                          "m_IdleDistance": 14, ...}
// Members left out keep their defaults; an unknown member or a wrong type fails the whole field.
#include <string>
#include <string_view>

#include "hud/CrosshairData.h"
#include "hud/DynamicCrosshair.h"
#include "hud/ImageFader.h"
#include "hud/MessageForPlayer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {

template <>
struct FieldConvert<ImageFader> {
  static bool From(const FieldValue& v, const FieldContext& ctx, ImageFader& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    ImageFader read = out;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      const std::string& name = v.memberNames[i];
      const FieldValue& m = v.memberValues[i];
      bool ok = false;
      if (name == "m_Image")
        ok = FieldConvert<Ref<Image>>::From(m, ctx, read.m_Image);
      else if (name == "m_MinAlpha")
        ok = FieldConvert<float>::From(m, ctx, read.m_MinAlpha);
      else if (name == "m_FadeInSpeed")
        ok = FieldConvert<float>::From(m, ctx, read.m_FadeInSpeed);
      else if (name == "m_FadeOutSpeed")
        ok = FieldConvert<float>::From(m, ctx, read.m_FadeOutSpeed);
      else if (name == "m_FadeOutPause")
        ok = FieldConvert<float>::From(m, ctx, read.m_FadeOutPause);
      if (!ok) return false;  // an unknown member or a wrong type
    }
    out = read;
    return true;
  }
};

namespace detail {

// Reads a JSON object member by member into a copy of `out`, through `member(name, value, copy)`
// (false for an unknown name or a wrong type); `out` changes only when every member reads.
template <class T, class Member>
bool ReadMembers(const FieldValue& v, T& out, Member member) {
  if (v.kind != FieldValue::Kind::Object) return false;
  T read = out;
  for (size_t i = 0; i < v.memberNames.size(); ++i)
    if (!member(std::string_view(v.memberNames[i]), v.memberValues[i], read)) return false;
  out = read;
  return true;
}

template <class M>
bool ReadMember(const FieldValue& v, const FieldContext& ctx, M& out) {
  return FieldConvert<M>::From(v, ctx, out);
}

}  // namespace detail

template <>
struct FieldConvert<MessageForPlayer> {
  static bool From(const FieldValue& v, const FieldContext& ctx, MessageForPlayer& out) {
    return detail::ReadMembers(v, out, [&](std::string_view name, const FieldValue& m, MessageForPlayer& read) {
      if (name == "m_Root") return detail::ReadMember(m, ctx, read.m_Root);
      if (name == "m_Text") return detail::ReadMember(m, ctx, read.m_Text);
      return false;
    });
  }
};

template <>
struct FieldConvert<DynamicCrosshair> {
  static bool From(const FieldValue& v, const FieldContext& ctx, DynamicCrosshair& out) {
    return detail::ReadMembers(v, out, [&](std::string_view name, const FieldValue& m, DynamicCrosshair& read) {
      if (name == "m_Distance") return detail::ReadMember(m, ctx, read.m_Distance);
      if (name == "m_Left") return detail::ReadMember(m, ctx, read.m_Left);
      if (name == "m_Right") return detail::ReadMember(m, ctx, read.m_Right);
      if (name == "m_Down") return detail::ReadMember(m, ctx, read.m_Down);
      if (name == "m_Up") return detail::ReadMember(m, ctx, read.m_Up);
      return false;
    });
  }
};

template <>
struct FieldConvert<CrosshairData> {
  static bool From(const FieldValue& v, const FieldContext& ctx, CrosshairData& out) {
    return detail::ReadMembers(v, out, [&](std::string_view name, const FieldValue& m, CrosshairData& read) {
      if (name == "m_ItemName") return detail::ReadMember(m, ctx, read.m_ItemName);
      if (name == "m_HideWhenAiming") return detail::ReadMember(m, ctx, read.m_HideWhenAiming);
      if (name == "m_NormalColor") return detail::ReadMember(m, ctx, read.m_NormalColor);
      if (name == "m_OnEntityColor") return detail::ReadMember(m, ctx, read.m_OnEntityColor);
      if (name == "m_Type") return detail::ReadMember(m, ctx, read.m_Type);
      if (name == "m_Image") return detail::ReadMember(m, ctx, read.m_Image);
      if (name == "m_Sprite") return detail::ReadMember(m, ctx, read.m_Sprite);
      if (name == "m_Size") return detail::ReadMember(m, ctx, read.m_Size);
      if (name == "m_Crosshair") return detail::ReadMember(m, ctx, read.m_Crosshair);
      if (name == "m_IdleDistance") return detail::ReadMember(m, ctx, read.m_IdleDistance);
      if (name == "m_CrouchDistance") return detail::ReadMember(m, ctx, read.m_CrouchDistance);
      if (name == "m_WalkDistance") return detail::ReadMember(m, ctx, read.m_WalkDistance);
      if (name == "m_RunDistance") return detail::ReadMember(m, ctx, read.m_RunDistance);
      if (name == "m_JumpDistance") return detail::ReadMember(m, ctx, read.m_JumpDistance);
      return false;
    });
  }
};

}  // namespace drovanel
