#pragma once
// How scene data sets the HUD's nested fields. Included by the .cpp files that register them.
//
//   "m_BloodScreenFader": {"m_Image": {"ref": "blood"}, "m_MinAlpha": 0.1, "m_FadeInSpeed": 6,
//                          "m_FadeOutSpeed": 1.5, "m_FadeOutPause": 0.5}
#include <string>

#include "hud/ImageFader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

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

}  // namespace drovanel
