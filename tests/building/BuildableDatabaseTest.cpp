// The buildable database is checked as it loads: what is unsound is reported once and left out.
#include "building/BuildableDatabase.h"

#include <gtest/gtest.h>

namespace drovanel {
namespace {

bool Exists(const std::string& name) { return name != "Missing"; }

TEST(BuildableDatabaseTest, EntriesInFaultAreReportedAndLeftOut) {
  const char* text = R"({"buildables": [
    {"name": "Wall", "isCraftable": false, "icon": "icons/Building/Wall", "template": "Wall"},
    {"name": "Campfire", "isCraftable": true, "template": "Missing"},
    {"name": "Wall", "template": "Wall"},
    {"name": 3},
    {"isCraftable": "yes", "name": "Box"},
    {"name": "Roof", "colour": "red"},
    7
  ]})";
  std::vector<std::string> errors;
  const BuildableDatabase db = BuildableDatabase::LoadFromText(text, "db.json", Exists, &errors);
  ASSERT_EQ(db.BuildableDtos().size(), 2u);
  EXPECT_EQ(db.BuildableDtos()[0].Name(), "Wall");
  EXPECT_EQ(db.BuildableDtos()[1].Name(), "Roof");
  EXPECT_EQ(db.GetPieceTemplate("Roof"), "Roof") << "the template defaults to the name";
  EXPECT_EQ(db.GetIcon("Wall"), "icons/Building/Wall");
  EXPECT_EQ(db.GetPieceTemplate("Campfire"), "");
  EXPECT_EQ(errors.size(), 6u);
  for (const std::string& e : errors) EXPECT_NE(e.find("db.json"), std::string::npos) << e;
}

TEST(BuildableDatabaseTest, TextThatIsNoDatabaseGivesAnEmptyOne) {
  for (const char* text : {"nope", "[]", "{\"buildables\": {}}"}) {
    std::vector<std::string> errors;
    EXPECT_TRUE(BuildableDatabase::LoadFromText(text, "db.json", Exists, &errors).BuildableDtos().empty());
    EXPECT_EQ(errors.size(), 1u) << text;
  }
}

// The shipped database names only templates that exist, apart from the stations and the
// sleeping bag, which their own content provides.
TEST(BuildableDatabaseTest, TheShippedDatabaseListsThePieces) {
  const BuildableDatabase db = BuildableDatabase::LoadBuiltIn();
  for (const char* name : {"Foundation", "Wall", "Doorway", "WindowWall", "Floor", "Roof", "Pillar", "Stairs",
                           "StorageBox", "Torch", "Lamp"})
    EXPECT_NE(db.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace drovanel
