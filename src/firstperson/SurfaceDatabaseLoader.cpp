/*
 * Turns the JSON text of a surface database into a SurfaceDatabase, keeping whatever is usable.
 * LoadResource finds and reads the file, and LoadFromText hands its text to a Parser, which reads
 * the surfaces in file order, then resolves the default by name, and finally packs database and
 * errors into a Result. A faulty part is reported with its surface and key and then dropped or
 * left at its former value, while reading goes on with the next part. Names and textures already
 * claimed are remembered across surfaces, so the first use in the file wins.
 */
#include "firstperson/SurfaceDatabaseLoader.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/log/ClassLogger.h"
#include "firstperson/SurfaceData.h"
#include "firstperson/SurfaceDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/json/ContentDocument.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Resources.h"

namespace drovanel {
namespace {

using json::Json;
using json::Quoted;

DROVANEL_LOGGER_AS(SurfaceDatabaseLoaderLog, "SurfaceDatabase");

std::string Kind(const Json& v) { return std::string(json::KindName(v)); }
// As Kind, telling an empty text apart.
std::string Describe(const Json& v) {
  // get_ref needs a value that holds a string, so is_string has to be tested first.
  return v.is_string() && v.get_ref<const std::string&>().empty() ? "an empty text" : Kind(v);
}

// The sound sets and effect lists of a surface, by key.
using SoundMember = SoundPlayer SurfaceData::*;
using EffectMember = std::vector<std::string> SurfaceData::*;
// ReadSurface uses this table twice, to accept the keys and to read them, so a new sound set needs
// a SoundPlayer field and one row here. The string_view keys point at literals and stay valid.
const std::vector<std::pair<std::string_view, SoundMember>>& SoundKeys() {
  static const std::vector<std::pair<std::string_view, SoundMember>> keys = {
      {"footstepSounds", &SurfaceData::m_FootstepSounds},
      {"jumpSounds", &SurfaceData::m_JumpSounds},
      {"landSounds", &SurfaceData::m_LandSounds},
      {"bulletImpactSounds", &SurfaceData::m_BulletImpactSounds},
      {"chopSounds", &SurfaceData::m_ChopSounds},
      {"hitSounds", &SurfaceData::m_HitSounds},
      {"spearPenetrationSounds", &SurfaceData::m_SpearPenetrationSounds},
      {"arrowPenetrationSounds", &SurfaceData::m_ArrowPenetrationSounds},
  };
  return keys;
}
// Works as SoundKeys does, for lists of template names that ReadEffects fills.
const std::vector<std::pair<std::string_view, EffectMember>>& EffectKeys() {
  static const std::vector<std::pair<std::string_view, EffectMember>> keys = {
      {"bulletDecals", &SurfaceData::m_BulletDecals},
      {"bulletImpactFX", &SurfaceData::m_BulletImpactFX},
      {"chopFX", &SurfaceData::m_ChopFX},
      {"hitFX", &SurfaceData::m_HitFX},
  };
  return keys;
}

// Holds the claims made while reading one document. Use a new Parser for each text, or names and
// textures of the earlier one would count as duplicates.
class Parser {
 public:
  // _doc is built from _file, so _file must stay declared before it: members are initialised in
  // order of declaration. The callback writes errors to the log, and Finish collects them for the
  // caller.
  explicit Parser(std::string_view file)
      : _file(file), _doc(_file, [](const std::string& message) { SurfaceDatabaseLoaderLog().Err(message); }) {}

  SurfaceDatabaseLoader::Result Run(std::string_view text) {
    const std::optional<Json> document =
        _doc.ReadObject(text, {"defaultSurface", "surfaces"}, "the surface database is empty");
    // The caller still gets a database, one without surfaces, so it need not test for null.
    if (!document) return Finish({}, -1);

    std::vector<SurfaceData> surfaces;
    const Json* list = json::Find(*document, "surfaces");
    if (!list) {
      Error(_file + ": key \"surfaces\": missing; the surface database is empty");
    } else if (!list->is_array()) {
      Error(_file + ": key \"surfaces\": expected array, got " + Kind(*list) + "; the surface database is empty");
    } else {
      // The position passed on is the one in the file, so messages stay right after an earlier
      // entry was left out. The order is kept because lookups search the surfaces in it.
      for (size_t i = 0; i < list->size(); ++i)
        if (std::optional<SurfaceData> surface = ReadSurface((*list)[i], i)) surfaces.push_back(std::move(*surface));
    }

    int32_t defaultIndex = -1;
    // A missing or null key means no default and is not an error.
    if (const Json* name = json::Find(*document, "defaultSurface"); name && !name->is_null()) {
      if (!name->is_string()) {
        Error(_file + ": key \"defaultSurface\": expected the name of a surface (text), got " + Kind(*name) +
              "; no surface is the default");
      } else {
        const std::string& wanted = name->get_ref<const std::string&>();
        // Resolved after reading, because the index must count the surfaces kept, not those in the
        // file. If the file has a broken entry, then "wood" and "stone", a default of "stone"
        // becomes index 1, not 2. Naming a surface that was left out is reported as unknown.
        for (size_t i = 0; i < surfaces.size() && defaultIndex < 0; ++i)
          if (surfaces[i].m_Name == wanted) defaultIndex = static_cast<int32_t>(i);
        if (defaultIndex < 0)
          Error(_file + ": key \"defaultSurface\": unknown surface " + Quoted(wanted) + "; no surface is the default");
      }
    }
    return Finish(std::move(surfaces), defaultIndex);
  }

 private:
  void Error(std::string message) { _doc.Error(std::move(message)); }
  void SurfaceError(const std::string& surface, std::string_view key, std::string_view problem) {
    Error(_file + ": surface " + Quoted(surface) + ", key " + Quoted(key) + ": " + std::string(problem));
  }

  // Both ways out of Run end here, so the result holds a database in either case. The list must be
  // complete by now, since the database turns the index into a pointer into it.
  SurfaceDatabaseLoader::Result Finish(std::vector<SurfaceData> surfaces, int32_t defaultIndex) {
    SurfaceDatabaseLoader::Result result;
    result.Database = std::make_shared<SurfaceDatabase>(std::move(surfaces), defaultIndex);
    result.Errors = _doc.TakeErrors();
    return result;
  }

  template <class Message>
  void CheckKeys(const Json& object, const std::vector<std::string_view>& allowed, Message message) {
    _doc.CheckKeys(object, allowed, message);
  }

  // Returns nothing when the entry can't be identified or repeats a name. Faults further in cost
  // just the part concerned, and the surface is kept.
  std::optional<SurfaceData> ReadSurface(const Json& object, size_t index) {
    // Stands in for the name in messages until one is known, counting from zero: the third entry
    // is "#2".
    const std::string fallback = "#" + std::to_string(index);
    if (!object.is_object()) {
      Error(_file + ": surface " + Quoted(fallback) + ": expected object, got " + Kind(object) + "; it is left out");
      return std::nullopt;
    }
    const Json* name = json::Find(object, "name");
    if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      SurfaceError(fallback, "name", "expected the surface's name (text); the surface is left out");
      return std::nullopt;
    }
    SurfaceData surface;
    surface.m_Name = name->get<std::string>();
    // Refers to the name inside surface, so surface must not be moved from until the last use of
    // label.
    const std::string& label = surface.m_Name;
    // Tested before the textures are read, so a duplicate that is left out claims none of them and
    // a later surface can still list them.
    if (!_names.insert(label).second) {
      SurfaceError(label, "name", "duplicate surface name; the first definition is kept and this one is left out");
      return std::nullopt;
    }

    std::vector<std::string_view> allowed = {"name", "textures"};
    for (const auto& [key, member] : SoundKeys()) allowed.push_back(key);
    for (const auto& [key, member] : EffectKeys()) allowed.push_back(key);
    // An unknown key, such as a misspelt one, is reported, but the surface is still read.
    CheckKeys(object, allowed, [&](const std::string& key) {
      return _file + ": surface " + Quoted(label) + ", key " + Quoted(key) + ": unknown key";
    });

    if (const Json* textures = json::Find(object, "textures")) ReadTextures(*textures, surface);
    // The member pointer picks the field to fill, so one loop serves the whole table. A key that
    // is absent leaves its sound set as constructed.
    for (const auto& [key, member] : SoundKeys())
      if (const Json* set = json::Find(object, key)) ReadSoundSet(*set, label, std::string(key), surface.*member);
    for (const auto& [key, member] : EffectKeys())
      if (const Json* effects = json::Find(object, key))
        ReadEffects(*effects, label, std::string(key), surface.*member);
    return surface;
  }

  void ReadTextures(const Json& list, SurfaceData& surface) {
    const std::string& label = surface.m_Name;
    if (!list.is_array()) {
      SurfaceError(label, "textures", "expected array, got " + Kind(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string key = json::Join("textures", i);
      const Json& entry = list[i];
      if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
        SurfaceError(label, key, "expected a texture name (text), got " + Describe(entry) + "; it is left out");
        continue;
      }
      const std::string& texture = entry.get_ref<const std::string&>();
      // emplace changes nothing when the texture is already there and returns the existing entry,
      // which names the owner for the message. If "wood" and then "stone" list "bark", it stays
      // with "wood". A texture repeated within one surface is caught the same way. In a loaded
      // database a texture therefore belongs to a single surface.
      const auto [owner, fresh] = _textures.emplace(texture, label);
      if (!fresh) {
        SurfaceError(label, key,
                     "texture " + Quoted(texture) + " already belongs to surface " + Quoted(owner->second) +
                         " (the first surface listing a texture wins); it is left out");
        continue;
      }
      surface.m_Textures.push_back(texture);
    }
  }

  // Fills out in place, so whatever the file omits or gets wrong keeps the value that the
  // SoundPlayer was constructed with.
  void ReadSoundSet(const Json& set, const std::string& label, const std::string& key, SoundPlayer& out) {
    if (set.is_null()) return;  // no sounds of this kind
    if (!set.is_object()) {
      SurfaceError(label, key, "expected a sound set (object), got " + Kind(set) + "; it stays silent");
      return;
    }
    CheckKeys(set, {"sounds", "volumeRange", "pitchRange"}, [&](const std::string& member) {
      return _file + ": surface " + Quoted(label) + ", key " + Quoted(json::Join(key, member)) + ": unknown key";
    });
    if (const Json* sounds = json::Find(set, "sounds")) {
      const std::string at = json::Join(key, "sounds");
      if (!sounds->is_array()) {
        SurfaceError(label, at, "expected array of clip names, got " + Kind(*sounds));
      } else {
        for (size_t i = 0; i < sounds->size(); ++i) {
          const Json& clip = (*sounds)[i];
          if (!clip.is_string() || clip.get_ref<const std::string&>().empty()) {
            SurfaceError(label, json::Join(at, i),
                         "expected a clip name (text), got " + Describe(clip) + "; it is left out");
            continue;
          }
          out.m_Sounds.push_back(AudioClip::Load(clip.get<std::string>()));
        }
      }
    }
    // The ranges are read even when the clip list is absent or faulty, so their errors are
    // reported in the same run.
    ReadRange(set, "volumeRange", label, key, out.m_VolumeRange);
    ReadRange(set, "pitchRange", label, key, out.m_PitchRange);
  }

  // [min, max]: two finite numbers, min not above max; otherwise the range stays as it was.
  void ReadRange(const Json& set, std::string_view member, const std::string& label, const std::string& key,
                 Vector2& out) {
    const Json* range = json::Find(set, member);
    if (!range) return;
    const std::string at = json::Join(key, member);
    // The size is tested before the elements are indexed, so a short array is refused without
    // reading past its end.
    const bool numbers = range->is_array() && range->size() == 2 && (*range)[0].is_number() && (*range)[1].is_number();
    if (!numbers) {
      // For an array the length says more than the kind: [0.5] is reported as "an array of 1".
      const std::string got = range->is_array() ? "an array of " + std::to_string(range->size()) : Kind(*range);
      SurfaceError(label, at, "expected [min, max] (two numbers), got " + got + "; the range is left as it was");
      return;
    }
    const double min = (*range)[0].get<double>(), max = (*range)[1].get<double>();
    // Checked as doubles, before narrowing; the 1e6 limit keeps the casts to float well within
    // range. Equal ends are allowed, so [1, 1] fixes the value, while [1.2, 0.8] is refused.
    if (!std::isfinite(min) || !std::isfinite(max) || std::abs(min) > 1e6 || std::abs(max) > 1e6 || min > max) {
      SurfaceError(label, at, "expected finite numbers with min <= max; the range is left as it was");
      return;
    }
    out = Vector2(static_cast<float>(min), static_cast<float>(max));
  }

  // Missing effects keep a place in the list, and with it their share of the random choice, while
  // entries of a wrong type are dropped. With a template "dust" that exists, ["dust", null, 5]
  // gives two entries, so half the choices find nothing and log a warning in
  // SurfaceData::CreateEffect.
  void ReadEffects(const Json& list, const std::string& label, const std::string& key, std::vector<std::string>& out) {
    if (!list.is_array()) {
      SurfaceError(label, key, "expected array of template names, got " + Kind(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      if (entry.is_null()) {
        out.emplace_back();  // a missing effect: reported when it is chosen
      } else if (entry.is_string()) {
        const std::string& name = entry.get_ref<const std::string&>();
        // An empty name skips the search and is stored as it is, with the same effect as null and
        // no error here.
        if (!name.empty() && !Resources::Locate("templates/" + name)) {
          // Kept as a missing entry, so that choosing it says which surface lacks it.
          SurfaceError(label, json::Join(key, i), "no template " + Quoted(name) + " in the content folder");
          out.emplace_back();
        } else {
          out.push_back(name);
        }
      } else {
        SurfaceError(label, json::Join(key, i),
                     "expected a template name (text or null), got " + Kind(entry) + "; it is left out");
      }
    }
  }

  std::string _file;
  json::ContentDocument _doc;
  // Names of the surfaces accepted so far; ReadSurface adds to it as it goes.
  std::set<std::string> _names;
  std::map<std::string, std::string> _textures;  // texture -> the surface that claimed it
};

}  // namespace

SurfaceDatabaseLoader::Result SurfaceDatabaseLoader::LoadFromText(std::string_view text, std::string_view fileName) {
  try {
    return Parser(fileName).Run(text);
  } catch (const std::exception& e) {
    // Nothing above should throw; if it does, the game still runs, with no surfaces.
    Result result;
    // Logged directly, because the Parser was destroyed when the exception left it, along with the
    // errors it had gathered. The result therefore lists this one alone.
    result.Errors.push_back(std::string(fileName) + ": could not be read (" + e.what() +
                            "); the surface database is empty");
    SurfaceDatabaseLoaderLog().Err(result.Errors.back());
    result.Database = std::make_shared<SurfaceDatabase>();
    return result;
  }
}

// Null means that the file was not found or could not be read. A file that is found but malformed
// gives a database instead, possibly an empty one, so callers must handle both.
std::shared_ptr<SurfaceDatabase> SurfaceDatabaseLoader::LoadResource(const std::string& path) {
  // Located separately from loading, so that a missing file and an unreadable one get different
  // messages, and so that parse errors can name the file found.
  const std::optional<std::string> file = Resources::Locate(path);
  if (!file) {
    SurfaceDatabaseLoaderLog().ErrF(
        "The surface database \"{0}\" was not found in the content folder {1}; surfaces make no sounds.", path,
        AppInfo::ContentPath());
    return nullptr;
  }
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    SurfaceDatabaseLoaderLog().ErrF("The surface database {0} could not be read; surfaces make no sounds.", *file);
    return nullptr;
  }
  // The error list is dropped here, since the parser's callback and the catch block above already
  // write to the log.
  return LoadFromText(*text, *file).Database;
}

}  // namespace drovanel
