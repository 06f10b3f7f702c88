/*
 * Tests the mapping between layer names, indices and 32-bit masks, and where that mapping comes
 * from. The built-in table is the reference: the shipped JSON must equal it, and a file that does
 * not parse must give way to it. The content path is state shared by the whole process, so the
 * test that redirects it also puts it back. The last test turns scene field values into masks
 * without touching a file itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Resources.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

TEST(LayerMask, NamesAndMasksComeFromTheLayerTable) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("TerrainLayer"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("player"), -1);  // names are exact
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(10), "Interactable");
  // An index in range but without a name answers the same empty string as one out of range.
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // Bits 0, 8 and 11: 1 + 256 + 2048 = 2305.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Player", "Creature"}), (1 << 0) | (1 << 8) | (1 << 11));
  // Bit 31 is the sign bit of the signed mask, so the expected value is written unsigned and cast.
  EXPECT_EQ(LayerMask::Bit(31), static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(LayerMask::Bit(-1), 0);
  EXPECT_EQ(LayerMask::Bit(32), 0);
}

TEST(LayerMask, AnUnknownNameIsLeftOutNeverShifted) {
  testing::LogCapture log;
  EXPECT_EQ(LayerMask::GetMask({"Player", "Lava"}), 1 << 8);
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Lava"}), 0);
  // Two calls asked for "Lava", yet one complaint is expected.
  EXPECT_EQ(log.CountContaining("no physics layer named \"Lava\""), 1u);
}

TEST(LayerMask, TheShippedTableIsTheBuiltInOne) {
  const std::optional<std::string> text = Resources::LoadText("physics/layers");
  ASSERT_TRUE(text) << "content/physics/layers.json is missing";
  const LayerTable shipped = LayerTable::Parse(*text);
  const LayerTable builtIn = LayerTable::BuiltIn();
  // A change to the names or collisions in one table has to be made in the other too.
  EXPECT_EQ(shipped.names, builtIn.names);
  EXPECT_EQ(shipped.collides, builtIn.collides);
}

TEST(LayerMask, ParsingNamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* complaint;
  };
  const Case cases[] = {
      {"[]", "top level"},
      {R"({"layer": {}})", "\"layers\""},
      {R"({"layers": {"32": "Far"}})", "\"32\" is not a layer index"},
      {R"({"layers": {"x": "Far"}})", "\"x\" is not a layer index"},
      {R"({"layers": {"3": 7}})", "expected a name"},
      {R"({"layers": {"3": "A", "4": "A"}})", "used twice"},
      {R"({"layers": {"3": "A"}, "ignoreCollisions": [["A"]]})", "two layer names"},
      {R"({"layers": {"3": "A"}, "ignoreCollisions": [["A", "B"]]})", "not in \"layers\""},
      {"{", "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      LayerTable::Parse(c.text);
      // Reached only when Parse() did not throw. It records the failure and lets the remaining
      // rows run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.complaint), std::string::npos) << e.what();
    }
  }
  const LayerTable t = LayerTable::Parse(R"({"layers": {"3": "A", "7": "B"}, "ignoreCollisions": [["A", "B"]]})");
  EXPECT_EQ(t.names[3], "A");
  // One ignored pair clears both directions: bit 7 in row 3 and bit 3 in row 7. Layer 3 still
  // collides with itself.
  EXPECT_EQ(t.collides[3] & (1u << 7), 0u);
  EXPECT_EQ(t.collides[7] & (1u << 3), 0u);
  EXPECT_NE(t.collides[3] & (1u << 3), 0u);
}

TEST(LayerMask, ABrokenFileFallsBackToTheBuiltInTable) {
  const std::string before = AppInfo::ContentPath();
  testing::TempDir dir;
  // The JSON is well formed, but layer 3 has a number for a name, which Parse() refuses. "Player"
  // is not in it, so the 8 expected below cannot come from a half-read file.
  std::filesystem::create_directories(dir.Path() + "/physics");
  { std::ofstream(dir.Path() + "/physics/layers.json") << R"({"layers": {"0": "Default", "3": 7}})"; }
  // Capturing starts before the path changes, so an error logged during the switch is seen too.
  testing::LogCapture log;
  AppInfo::SetContentPath(dir.Path());
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "physics/layers.json"));
  AppInfo::SetContentPath(before);
}

TEST(LayerMask, SceneDataWritesAMaskAsBitsOrNames) {
  // The conversion needs a context, but a mask refers to no objects, so this one resolves none.
  struct NoObjects : FieldContext {
    GameObject* ResolveObject(const std::string&) const override { return nullptr; }
  } context;
  LayerMask mask;
  FieldValue bits;
  bits.kind = FieldValue::Kind::Integer;
  // 0x101 is bits 0 and 8.
  bits.integer = 0x101;
  ASSERT_TRUE(FieldConvert<LayerMask>::From(bits, context, mask));
  EXPECT_EQ(mask, 0x101);
  FieldValue names;
  names.kind = FieldValue::Kind::Array;
  for (const char* n : {"Player", "Water"}) {
    FieldValue item;
    item.kind = FieldValue::Kind::String;
    item.text = n;
    names.items.push_back(item);
  }
  ASSERT_TRUE(FieldConvert<LayerMask>::From(names, context, mask));
  EXPECT_EQ(mask, (1 << 8) | (1 << 4));
  // The first name is still valid, so a conversion that wrote as it went would leave 256 instead
  // of the earlier 256 + 16 = 272.
  names.items[1].text = "Watr";
  EXPECT_FALSE(FieldConvert<LayerMask>::From(names, context, mask)) << "a misspelt layer refuses the mask";
  EXPECT_EQ(mask, (1 << 8) | (1 << 4)) << "and leaves the field as it was";
  // A bare string is refused even when it names a real layer; names must come in an array.
  FieldValue wrong;
  wrong.kind = FieldValue::Kind::String;
  wrong.text = "Player";
  EXPECT_FALSE(FieldConvert<LayerMask>::From(wrong, context, mask));
}

}  // namespace
}  // namespace drovanel
