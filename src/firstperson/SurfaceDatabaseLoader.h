#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

class SurfaceDatabase;

// Reads the surface database from its JSON text and checks it.
//
// Document: {"defaultSurface": name, "surfaces": [surface...]}. Surface: "name", "textures" (names
// as materials give them), the sound sets "footstepSounds", "jumpSounds", "landSounds",
// "bulletImpactSounds", "chopSounds", "hitSounds", "spearPenetrationSounds",
// "arrowPenetrationSounds" (each {"sounds": [clip names under content/audio], "volumeRange":
// [min, max], "pitchRange": [min, max]}), and the effect lists "bulletDecals", "bulletImpactFX",
// "chopFX", "hitFX" (template names; null or "" marks a missing entry, reported when it is
// chosen; a name with no template in the content folder is reported and becomes such an entry).
// "defaultSurface" names one of the surfaces; without it no surface is the default.
//
// Every problem is logged as one error naming the file, the surface and the key (an unknown key,
// a value of the wrong JSON type, a surface without a name or with a name used before, a default
// naming no surface, a texture an earlier surface already claims, a range whose ends are not
// numbers in order), and loading goes on without the unsound part: a bad value keeps its
// default, a surface without a usable name is left out, the rest loads. Nothing here throws.
class SurfaceDatabaseLoader {
 public:
  // Where the game's database lives among the built-in resources.
  static constexpr std::string_view RESOURCE_PATH = "surfaces/SurfaceDatabase";

  struct Result {
    std::shared_ptr<SurfaceDatabase> Database;  // never null
    std::vector<std::string> Errors;            // as logged, in document order
  };

  // Builds a database from `text`; `fileName` names the document in the messages. Text that is
  // not JSON, or not an object, gives an empty database (no surfaces, no default) and one error.
  static Result LoadFromText(std::string_view text, std::string_view fileName);
  // The database of the built-in resource at `path`; null (error logged) when it is missing.
  static std::shared_ptr<SurfaceDatabase> LoadResource(const std::string& path);
  static std::shared_ptr<SurfaceDatabase> BuiltIn() { return LoadResource(std::string(RESOURCE_PATH)); }
};

}  // namespace drovanel
