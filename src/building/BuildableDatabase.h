#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

// One buildable: a structural piece (built from materials on the building tab) or a piece of
// furniture (made as an item and placed from the inventory). The name is the piece's name, the
// key of its item and of its texts ("<name>NameKey").
struct BuildableDto {
  bool m_isCraftable = false;
  std::string m_name;
  std::string m_icon;             // image resource path
  std::string m_buildableObject;  // the piece's template (content/templates/<name>.json)

  bool IsCraftable() const { return m_isCraftable; }
  const std::string& Name() const { return m_name; }
  const std::string& Icon() const { return m_icon; }
  const std::string& BuildableObject() const { return m_buildableObject; }
};

// What can be built, in authored order.
class BuildableDatabase {
 public:
  // Where the game's database lives among the built-in resources.
  static constexpr std::string_view RESOURCE_PATH = "buildables/BuildableDatabase";

  BuildableDatabase() = default;
  explicit BuildableDatabase(std::vector<BuildableDto> entries) : m_buildableDtos(std::move(entries)) {}

  const std::vector<BuildableDto>& BuildableDtos() const { return m_buildableDtos; }
  // The first entry of that exact name, or null.
  const BuildableDto* Find(std::string_view name) const;
  // That entry's template name and icon; empty when there is no such entry.
  std::string GetPieceTemplate(std::string_view name) const;
  std::string GetIcon(std::string_view name) const;

  // Reads the document {"buildables": [{"name", "isCraftable", "icon", "template"}...]}. Every
  // problem is one logged error naming the file, the entry and the key (text that is not JSON,
  // a wrong type, an unknown key, a duplicate or empty name, a template that does not exist),
  // and the entry in fault is left out; the rest loads. `templateExists` tells whether a
  // template of that name ships with the game. Nothing here throws.
  static BuildableDatabase LoadFromText(std::string_view text, std::string_view fileName,
                                        const std::function<bool(const std::string&)>& templateExists,
                                        std::vector<std::string>* errors = nullptr);
  // The game's database from the built-in resources, its templates looked up among them.
  static BuildableDatabase LoadBuiltIn();

 private:
  std::vector<BuildableDto> m_buildableDtos;
};

}  // namespace drovanel
