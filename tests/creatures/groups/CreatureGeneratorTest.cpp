// The creature generator: its checked-in output is what it writes, and it puts each creature's
// numbers into the behaviour rig, whatever components the rig holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/json/Json.h"
#include "testkit/ShellRun.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, which a comparison byte for byte needs. A file that
// can't be opened reads as an empty string, so it differs from any file with content.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Maps each file's path below `root` to its bytes. The paths use forward slashes on every
// platform, so they can be joined to another root.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  // The directory iterator would throw on a missing directory, so that case gives an empty map
  // instead.
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = Read(entry.path());
  return files;
}

// Each path stands in quotes so that one with spaces reaches the generator as a single argument.
testing::ShellRun Generate(const std::string& content, const std::string& out) {
  return testing::RunInShell(std::string("\"") + DROVANEL_CREATURE_GENERATOR + "\" \"" + content + "\" \"" + out +
                             "\"");
}

TEST(CreatureGenerator, ReproducesTheCheckedInFilesByteForByte) {
  testing::TempDir out;
  // Reads the real content but writes to a temporary directory, so a run never changes the
  // checked-in files.
  const testing::ShellRun run = Generate(DROVANEL_GAME_CONTENT_DIR, out.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto written = FilesUnder(out.Path());
  // At least 6 x 14 = 84 files. Without this bound, a generator that wrote nothing would pass,
  // since the loop below would have nothing to compare.
  ASSERT_GE(written.size(), 6u * (1 + 1 + 7 + 5));
  // The walk starts from the written files, so other content in the game's directory is not looked
  // at. The comparison is a plain true or false so that a failure prints the path and not two
  // whole files.
  for (const auto& [path, bytes] : written)
    EXPECT_TRUE(Read(fs::path(DROVANEL_GAME_CONTENT_DIR) / path) == bytes)
        << path << " differs from what the generator writes: run generate_creatures";
}

TEST(CreatureGenerator, FillsTheRigsPlaceholdersPerCreatureAndKeepsComponentsItDoesNotKnow) {
  testing::TempDir content;
  fs::copy_file(fs::path(DROVANEL_GAME_CONTENT_DIR) / "GameState.json", fs::path(content.Path()) / "GameState.json");
  fs::create_directories(fs::path(content.Path()) / "creatures");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the generator reads it. The component type is one that doesn't exist, which shows that
  // the generator fills placeholders at any depth without knowing the component.
  std::ofstream(fs::path(content.Path()) / "creatures" / "CreatureRig.json") << R"([
    {"type": "SomeBrainOfTomorrow", "fields": {"name": "$name", "predator": "$predator", "goals": "$goals",
      "speeds": ["$walkSpeed", "$runSpeed"], "senses": {"radius": "$viewRadius", "angle": "$viewAngle",
      "hear": "$hearRange"}, "bite": {"damage": "$hitDamage", "reach": "$maxAttackDistance"},
      "agent": ["$agentRadius", "$agentHeight"], "kept": "$notAPlaceholder", "number": 3}}
  ])";
  testing::TempDir out;
  const testing::ShellRun run = Generate(content.Path(), out.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // The expected bites come from the same file the generator reads, so a change of balance doesn't
  // break the test.
  const json::Json state = json::Json::parse(Read(fs::path(content.Path()) / "GameState.json"));
  struct Expect {
    const char* name;
    bool predator;
    const char* firstGoal;
  };
  for (const Expect& e : {Expect{"Diplodocus", false, "AvoidPlayer"}, Expect{"Stegosaurus", false, "AvoidPlayer"},
                          Expect{"Parazaurolof", false, "AvoidPlayer"}, Expect{"Compsognathus", true, "KillPlayer"},
                          Expect{"Velociraptor", true, "KillPlayer"}, Expect{"TRex", true, "KillPlayer"}}) {
    const json::Json doc =
        json::Json::parse(Read(fs::path(out.Path()) / "templates" / (std::string(e.name) + ".json")));
    const json::Json& components = doc["objects"][0]["components"];
    // The rig's only component must come first, ahead of those the generator adds for the body.
    ASSERT_EQ(components[0]["type"], "SomeBrainOfTomorrow") << e.name;
    const json::Json& f = components[0]["fields"];
    EXPECT_EQ(f["name"], e.name);
    // The placeholder is replaced by a real JSON boolean, not by text, and the goals likewise
    // become a list.
    EXPECT_EQ(f["predator"], e.predator) << e.name;
    EXPECT_EQ(f["goals"].front(), e.firstGoal) << e.name;
    // A text with a dollar sign that matches no known placeholder is left as it stands.
    EXPECT_EQ(f["kept"], "$notAPlaceholder");
    EXPECT_EQ(f["number"], 3);
    // Reading these as numbers throws if a placeholder was left as text, so the types are checked
    // along with the values.
    EXPECT_LT(f["speeds"][0].get<double>(), f["speeds"][1].get<double>()) << e.name << " runs faster than it walks";
    for (const json::Json& v :
         {f["senses"]["radius"], f["senses"]["angle"], f["senses"]["hear"], f["agent"][0], f["agent"][1]})
      EXPECT_GT(v.get<double>(), 0) << e.name;
    // The bite is the configuration's.
    for (const json::Json& animal : state["animalsConfig"]["animals"])
      if (animal["name"] == e.name) {
        EXPECT_DOUBLE_EQ(f["bite"]["damage"].get<double>(), animal["hitDamage"].get<double>()) << e.name;
        EXPECT_DOUBLE_EQ(f["bite"]["reach"].get<double>(), animal["maxAttackDistance"].get<double>()) << e.name;
      }
    // The body's own components follow the rig's.
    EXPECT_EQ(components.back()["type"], "AIMapMarker");
  }
}

TEST(CreatureGenerator, ARigThatIsNotAListIsRefusedWithItsName) {
  testing::TempDir content;
  fs::copy_file(fs::path(DROVANEL_GAME_CONTENT_DIR) / "GameState.json", fs::path(content.Path()) / "GameState.json");
  fs::create_directories(fs::path(content.Path()) / "creatures");
  // Valid JSON, but an object where a list is expected, so parsing succeeds and the refusal has to
  // come from a check of the shape.
  std::ofstream(fs::path(content.Path()) / "creatures" / "CreatureRig.json") << R"({"type": "EntityEventHandler"})";
  testing::TempDir out;
  const testing::ShellRun run = Generate(content.Path(), out.Path());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("CreatureRig.json"), std::string::npos) << run.output;
  // The refusal comes before any template is written, so no partial output is left behind.
  EXPECT_FALSE(fs::exists(fs::path(out.Path()) / "templates"));
}

}  // namespace
}  // namespace drovanel
