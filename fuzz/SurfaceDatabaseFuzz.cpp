// Fuzzes the surface database loader with arbitrary text: it must never crash or throw, and what
// it keeps must be sound: names unique and non-empty, no texture claimed by two surfaces, every
// texture and clip name non-empty, sound ranges finite and in order, the default one of the
// surfaces, and lookups answering a surface of the database.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "firstperson/SurfaceData.h"
#include "firstperson/SurfaceDatabase.h"
#include "firstperson/SurfaceDatabaseLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/Console.h"

#include "FuzzCheck.h"

namespace {

using drovanel::fuzz::Check;

void CheckRange(const drovanel::Vector2& range) {
  Check(std::isfinite(range.x) && std::isfinite(range.y) && range.x <= range.y);
}

void CheckSet(const drovanel::SoundPlayer& set) {
  for (const auto& clip : set.m_Sounds) Check(clip != nullptr && !clip->Name().empty());
  CheckRange(set.m_VolumeRange);
  CheckRange(set.m_PitchRange);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  drovanel::fuzz::QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = drovanel::SurfaceDatabaseLoader::LoadFromText(text, "fuzz.json");
  Check(result.Database != nullptr);
  drovanel::SurfaceDatabase& db = *result.Database;

  std::set<std::string> names, textures;
  bool defaultListed = db.DefaultSurface() == nullptr;
  for (drovanel::SurfaceData& surface : db.Surfaces()) {
    Check(!surface.m_Name.empty());
    Check(names.insert(surface.m_Name).second);
    Check(db.FindSurface(surface.m_Name) == &surface);
    defaultListed = defaultListed || db.DefaultSurface() == &surface;
    for (const std::string& texture : surface.m_Textures) {
      Check(!texture.empty());
      Check(textures.insert(texture).second);
      Check(db.GetSurfaceData(texture) == &surface);
    }
    for (drovanel::SoundType type :
         {drovanel::SoundType::Footstep, drovanel::SoundType::BulletImpact, drovanel::SoundType::Chop,
          drovanel::SoundType::Hit, drovanel::SoundType::Jump, drovanel::SoundType::Land,
          drovanel::SoundType::SpearPenetration, drovanel::SoundType::ArrowPenetration}) {
      const drovanel::SoundPlayer* set = surface.Sounds(type);
      Check(set != nullptr);
      CheckSet(*set);
    }
  }
  Check(defaultListed);
  Check(db.GetSurfaceData("\x01 no texture is named this") == db.DefaultSurface());
  // Clips are cached by name; arbitrary names must not pile up across inputs.
  drovanel::AudioClip::ClearCache();
  return 0;
}
