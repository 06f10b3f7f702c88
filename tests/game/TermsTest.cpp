// Every key the game shows has an English text: the keys named in the code (string literals
// ending in "Key", and GetName("X") for "XNameKey"), the keys of the content (localized labels
// and labels that hold a key in scenes and templates, the shop's titles and descriptions), and
// the display name of every item of the item database and every creature.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "platform/localization/Localizer.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;

const std::string CONTENT = DROVANEL_GAME_CONTENT_DIR;
const std::string SOURCES = CONTENT + "/../src";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

json::Json ReadJson(const fs::path& path) {
  std::string error;
  std::optional<json::Json> document = json::Parse(ReadFile(path), &error);
  EXPECT_TRUE(document) << path << ": " << error;
  return document ? *document : json::Json::object();
}

bool EndsWithKey(const std::string& text) {
  return text.size() > 3 && text.compare(text.size() - 3, 3, "Key") == 0 &&
         std::isupper(static_cast<unsigned char>(text[0]));
}

// The endings the code puts after a name to make a key (an item's "StoneDescKey", a pack's
// "SimplePackTitleKey"): literals, but not keys. The content supplies the names (below).
bool IsSuffix(const std::string& literal) {
  return literal == "NameKey" || literal == "DescKey" || literal == "TitleKey";
}

// A view-model context names its properties for the screens' bindings (`Expose("TextKey", ...)`),
// and a component its fields for the scene data (`.Field("TextKey", ...)`, or a record's member
// `Member("TextKey")`): names of what holds a key, not keys.
bool IsBindingName(const std::string& text, size_t quote) {
  for (const std::string_view before :
       {std::string_view("Expose("), std::string_view("Field("), std::string_view("Member(")})
    if (quote >= before.size() && text.compare(quote - before.size(), before.size(), before) == 0) return true;
  return false;
}

// Keys the code names: "SomethingKey" literals, and GetName("Thing") as "ThingNameKey".
std::set<std::string> KeysInCode() {
  const std::regex literal(R"re("([A-Z][A-Za-z0-9_]*Key)")re");
  const std::regex named(R"re(GetName\(\s*"([A-Za-z0-9_]+)"\s*\))re");
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCES)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    const std::string text = ReadFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
      if (!IsSuffix((*it)[1]) && !IsBindingName(text, static_cast<size_t>(it->position()))) keys.insert((*it)[1]);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
      keys.insert((*it)[1].str() + "NameKey");
  }
  return keys;
}

// Walks a scene or template: a LocalizedLabel's key, and a Label whose text is a key.
void CollectLabelKeys(const json::Json& node, std::set<std::string>& keys) {
  if (node.is_array()) {
    for (const json::Json& child : node) CollectLabelKeys(child, keys);
    return;
  }
  if (!node.is_object()) return;
  const auto type = node.find("type");
  const auto fields = node.find("fields");
  if (type != node.end() && type->is_string() && fields != node.end() && fields->is_object()) {
    const auto key = fields->find("key");
    if (*type == "LocalizedLabel" && key != fields->end() && key->is_string()) keys.insert(key->get<std::string>());
    const auto text = fields->find("text");
    if (*type == "Label" && text != fields->end() && text->is_string() && EndsWithKey(text->get<std::string>()))
      keys.insert(text->get<std::string>());
  }
  for (const auto& [name, child] : node.items()) CollectLabelKeys(child, keys);
}

std::set<std::string> KeysInContent() {
  std::set<std::string> keys;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : fs::directory_iterator(CONTENT + "/" + folder))
      if (entry.path().extension() == ".json") CollectLabelKeys(ReadJson(entry.path()), keys);
  const json::Json items = ReadJson(CONTENT + "/items/ItemDatabase.json");
  for (const json::Json& category : items.value("categories", json::Json::array()))
    for (const json::Json& item : category.value("items", json::Json::array()))
      for (const char* suffix : {"NameKey", "DescKey"}) keys.insert(item.value("name", std::string()) + suffix);
  const json::Json state = ReadJson(CONTENT + "/GameState.json");
  for (const json::Json& animal : state["animalsConfig"].value("animals", json::Json::array()))
    keys.insert(animal.value("name", std::string()) + "NameKey");
  for (const json::Json& product : state["store"].value("storeProducts", json::Json::array())) {
    keys.insert(product.value("titleKey", std::string()));
    keys.insert(product.value("descKey", std::string()));
  }
  for (const json::Json& pack : state["packsConfig"].value("packs", json::Json::array()))
    for (const char* suffix : {"NameKey", "TitleKey", "DescKey"})
      keys.insert(pack.value("Name", std::string()) + suffix);
  // An entry without a name is the loaders' business, not a term.
  for (const char* suffix : {"NameKey", "TitleKey", "DescKey"}) keys.erase(suffix);
  keys.erase("");
  return keys;
}

Localizer English() {
  Localizer localizer;
  testing::LogCapture log;
  EXPECT_TRUE(localizer.AddTerms(ReadFile(CONTENT + "/terms/English.json"), "terms/English.json"));
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
  EXPECT_EQ(localizer.CurrentLanguage(), "English");
  return localizer;
}

std::string Missing(const Localizer& localizer, const std::set<std::string>& keys) {
  std::string missing;
  for (const std::string& key : keys)
    if (!localizer.Find(key)) missing += "\n  " + key;
  return missing;
}

TEST(TermsTest, EveryKeyTheCodeNamesHasAnEnglishText) {
  const std::set<std::string> keys = KeysInCode();
  ASSERT_TRUE(keys.count("HungerDamageKey")) << "the scan of " << SOURCES << " found nothing";
  const std::string missing = Missing(English(), keys);
  EXPECT_TRUE(missing.empty()) << "keys in src/ without an English text:" << missing;
}

TEST(TermsTest, EveryKeyTheContentNamesHasAnEnglishText) {
  const std::set<std::string> keys = KeysInContent();
  ASSERT_TRUE(keys.count("SplitKey") && keys.count("StoneHatchetNameKey"))
      << "the scan of " << CONTENT << " missed keys";
  const std::string missing = Missing(English(), keys);
  EXPECT_TRUE(missing.empty()) << "keys in content/ without an English text:" << missing;
}

// The HUD messages the first-person tools, pickups and interactions show.
TEST(TermsTest, TheHudMessagesHaveEnglishTexts) {
  const std::set<std::string> keys = {"ToolBrokenKey",
                                      "AutocraftNoToolKey",
                                      "AutocraftInventoryFullKey",
                                      "AutocraftNoItemsKey",
                                      "GrabInteractKey",
                                      "OpenDoorKey",
                                      "CloseDoorKey",
                                      "SleepSuccessKey",
                                      "SleepFailKey",
                                      "LampTurnOnKey",
                                      "LampTurnOffKey",
                                      "TrainingTargetNameKey",
                                      "SplitKey",
                                      "DropKey",
                                      "UseKey",
                                      "BuildKey"};
  Localizer english = English();
  const std::string missing = Missing(english, keys);
  EXPECT_TRUE(missing.empty()) << "HUD keys without an English text:" << missing;
  ASSERT_NE(english.Find("ToolBrokenKey"), nullptr);
  EXPECT_NE(english.Find("ToolBrokenKey")->find("{0}"), std::string::npos) << "the tool's name has nowhere to go";
}

}  // namespace
}  // namespace drovanel
