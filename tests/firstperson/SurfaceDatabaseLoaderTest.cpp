/*
 * Checks that SurfaceDatabaseLoader turns JSON text into a SurfaceDatabase and keeps going past
 * faults. One test reads a well-formed document field by field, and one runs a table of documents
 * with a single fault apiece, matching the error text and then what survived in the database. The
 * last loads the game's own content, where an error fails the test, and asks for a resource that
 * does not exist. Broken text still gives a database, whereas a missing resource gives null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "firstperson/SurfaceDatabase.h"
#include "firstperson/SurfaceDatabaseLoader.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Resources.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(SurfaceDatabaseLoader, ReadsSurfacesTheirSoundSetsAndTheDefault) {
  testing::TestWorld world;
  // The second surface spells its key TEXTURES, which must be accepted like textures; an unknown
  // key would put an entry in Errors.
  const auto result = SurfaceDatabaseLoader::LoadFromText(R"({"defaultSurface": "Dirt", "surfaces": [
      {"name": "Wood", "textures": ["wood", "bark"],
       "footstepSounds": {"sounds": ["steps/wood_1", "steps/wood_2"], "volumeRange": [0.4, 0.6], "pitchRange": [0.9, 1.2]},
       "hitFX": [null, ""]},
      {"name": "Dirt", "TEXTURES": ["dirt"]}]})",
                                                          "surfaces.json");
  EXPECT_TRUE(result.Errors.empty());
  SurfaceDatabase& db = *result.Database;
  ASSERT_EQ(db.Surfaces().size(), 2u);
  const SurfaceData& wood = db.Surfaces()[0];
  EXPECT_EQ(wood.m_Textures, (std::vector<std::string>{"wood", "bark"}));
  ASSERT_EQ(wood.m_FootstepSounds.m_Sounds.size(), 2u);
  EXPECT_EQ(wood.m_FootstepSounds.m_Sounds[1]->Name(), "steps/wood_2");
  EXPECT_EQ(wood.m_FootstepSounds.m_VolumeRange, Vector2(0.4f, 0.6f));
  EXPECT_EQ(wood.m_FootstepSounds.m_PitchRange, Vector2(0.9f, 1.2f));
  EXPECT_TRUE(wood.m_HitSounds.m_Sounds.empty());
  // Both null and the empty string load as an empty name, the kind of entry SurfaceData warns
  // about when it is picked.
  EXPECT_EQ(wood.m_HitFX, (std::vector<std::string>{"", ""})) << "missing entries keep their places";
  EXPECT_EQ(db.DefaultSurface(), db.FindSurface("Dirt"));
  EXPECT_EQ(db.GetSurfaceData("dirt"), db.FindSurface("Dirt")) << "keys match without regard to case";
}

TEST(SurfaceDatabaseLoader, BadInputIsReportedWithFileAndKeyAndTheRestLoads) {
  testing::TestWorld world;
  // The check states what must remain after the fault, so a loader that reports correctly but
  // drops too much still fails.
  struct Case {
    const char* text;
    const char* error;  // a fragment of the one error expected
    std::function<void(SurfaceDatabase&)> check;
  };
  // Makes a check for the number of surfaces kept. The inner lambda copies n because it is called
  // after this one has returned.
  const auto surfaces = [](size_t n) { return [n](SurfaceDatabase& db) { EXPECT_EQ(db.Surfaces().size(), n); }; };
  // A fault costs as little as possible: a surface that is no object or has no name is skipped
  // whole, a field of the wrong type stays at its default, and a wrong list element leaves only
  // itself out. A template name that does not exist is different: it becomes an empty entry, so
  // the list keeps its length. Nameless surfaces are reported by position, as in "#0", and element
  // numbers refer to the document, so in ["wood", 3] the 3 is textures[1].
  const Case cases[] = {
      {"{\"surfaces\": [", "bad.json: not a JSON document", surfaces(0)},
      {"[1, 2]", "bad.json: expected a JSON object, got array", surfaces(0)},
      {R"({"surfaces": {"name": "Wood"}})", "bad.json: key \"surfaces\": expected array, got object", surfaces(0)},
      {"{}", "key \"surfaces\": missing", surfaces(0)},
      {R"({"surfaces": [{"name": "Wood"}], "colour": 1})", "bad.json: key \"colour\": unknown key", surfaces(1)},
      {R"({"surfaces": [7, {"name": "Wood"}]})", "surface \"#0\": expected object, got integer", surfaces(1)},
      {R"({"surfaces": [{"textures": ["wood"]}, {"name": "Wood"}]})", "surface \"#0\", key \"name\"", surfaces(1)},
      {R"({"surfaces": [{"name": "Wood", "textures": ["wood"]}, {"name": "Wood", "textures": ["oak"]}]})",
       "surface \"Wood\", key \"name\": duplicate surface name",
       [](SurfaceDatabase& db) {
         // The first Wood stays as it was read; the second one's oak is neither added nor put in
         // place of wood.
         ASSERT_EQ(db.Surfaces().size(), 1u);
         EXPECT_EQ(db.Surfaces()[0].m_Textures, std::vector<std::string>{"wood"});
       }},
      {R"({"surfaces": [{"name": "Wood", "smell": "resin", "textures": ["wood"]}]})",
       "surface \"Wood\", key \"smell\": unknown key",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.GetSurfaceData("wood")->m_Name, "Wood"); }},
      {R"({"surfaces": [{"name": "Wood", "textures": "wood"}]})",
       "surface \"Wood\", key \"textures\": expected array, got string",
       [](SurfaceDatabase& db) { EXPECT_TRUE(db.Surfaces()[0].m_Textures.empty()); }},
      {R"({"surfaces": [{"name": "Wood", "textures": ["wood", 3]}]})", "surface \"Wood\", key \"textures[1]\"",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.Surfaces()[0].m_Textures, std::vector<std::string>{"wood"}); }},
      {R"({"surfaces": [{"name": "Wood", "textures": ["wood"]}, {"name": "Oak", "textures": ["wood", "oak"]}]})",
       "surface \"Oak\", key \"textures[0]\": texture \"wood\" already belongs to surface \"Wood\"",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.Surfaces()[1].m_Textures, std::vector<std::string>{"oak"}); }},
      {R"({"surfaces": [{"name": "Wood", "hitSounds": ["thud"]}]})",
       "key \"hitSounds\": expected a sound set (object), got array", surfaces(1)},
      {R"({"surfaces": [{"name": "Wood", "hitSounds": {"sounds": ["thud"], "loudness": 2}}]})",
       "key \"hitSounds.loudness\": unknown key",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.Surfaces()[0].m_HitSounds.m_Sounds.size(), 1u); }},
      {R"({"surfaces": [{"name": "Wood", "hitSounds": {"sounds": [1, "thud"]}}]})", "key \"hitSounds.sounds[0]\"",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.Surfaces()[0].m_HitSounds.m_Sounds.size(), 1u); }},
      {R"({"surfaces": [{"name": "Wood", "hitSounds": {"volumeRange": [0.5], "pitchRange": [0.8, 1.2]}}]})",
       "key \"hitSounds.volumeRange\": expected [min, max] (two numbers), got an array of 1",
       [](SurfaceDatabase& db) {
         // The one-number volumeRange falls back to (1, 1), yet pitchRange beside it is still
         // read.
         EXPECT_EQ(db.Surfaces()[0].m_HitSounds.m_VolumeRange, Vector2(1, 1));
         EXPECT_EQ(db.Surfaces()[0].m_HitSounds.m_PitchRange, Vector2(0.8f, 1.2f));
       }},
      {R"({"surfaces": [{"name": "Wood", "landSounds": {"pitchRange": [1.2, 0.8]}}]})",
       "key \"landSounds.pitchRange\": expected finite numbers with min <= max",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.Surfaces()[0].m_LandSounds.m_PitchRange, Vector2(1, 1)); }},
      {R"({"surfaces": [{"name": "Wood", "hitFX": [true]}]})", "key \"hitFX[0]\": expected a template name",
       [](SurfaceDatabase& db) { EXPECT_TRUE(db.Surfaces()[0].m_HitFX.empty()); }},
      {R"({"surfaces": [{"name": "Wood", "chopFX": ["NoSuchSplinters"]}]})",
       "surface \"Wood\", key \"chopFX[0]\": no template \"NoSuchSplinters\"",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.Surfaces()[0].m_ChopFX, std::vector<std::string>{""}); }},
      {R"({"defaultSurface": "Mud", "surfaces": [{"name": "Wood"}]})",
       "key \"defaultSurface\": unknown surface \"Mud\"",
       [](SurfaceDatabase& db) {
         EXPECT_EQ(db.DefaultSurface(), nullptr);
         EXPECT_EQ(db.Surfaces().size(), 1u);
       }},
      {R"({"defaultSurface": 0, "surfaces": [{"name": "Wood"}]})",
       "key \"defaultSurface\": expected the name of a surface",
       [](SurfaceDatabase& db) { EXPECT_EQ(db.DefaultSurface(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::LogCapture log;
    const auto result = SurfaceDatabaseLoader::LoadFromText(c.text, "bad.json");
    // One fault must give one error, without follow-on reports. The message tests for an empty
    // list first, since front() needs an element.
    ASSERT_EQ(result.Errors.size(), 1u) << (result.Errors.empty() ? "" : result.Errors.front());
    EXPECT_NE(result.Errors.front().find(c.error), std::string::npos) << result.Errors.front();
    EXPECT_NE(result.Errors.front().find("bad.json"), std::string::npos);
    // Each error is also logged once, besides being returned.
    EXPECT_EQ(log.Count(Console::Level::Error), 1u);
    // Fatal on null, because check is handed the dereferenced database.
    ASSERT_NE(result.Database, nullptr);
    c.check(*result.Database);
  }
}

TEST(SurfaceDatabaseLoader, TheGamesDatabaseLoadsWithoutAnErrorAndCoversTheIslandsSurfaces) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  const auto text = Resources::LoadText(std::string(SurfaceDatabaseLoader::RESOURCE_PATH));
  ASSERT_TRUE(text);
  const auto result = SurfaceDatabaseLoader::LoadFromText(*text, "SurfaceDatabase.json");
  // The streamed text is evaluated only when the expectation fails, and then Errors has an element
  // for front().
  EXPECT_TRUE(result.Errors.empty()) << result.Errors.front();
  SurfaceDatabase& db = *result.Database;
  // These names must exist in the shipped file; renaming or removing one there fails here, as does
  // leaving one without textures, footsteps or hit sounds.
  for (const char* name : {"Grass", "Sand", "Dirt", "Stone", "Wood", "Metal", "Water", "Flesh"}) {
    SCOPED_TRACE(name);
    SurfaceData* surface = db.FindSurface(name);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->m_Textures.empty());
    EXPECT_FALSE(surface->m_FootstepSounds.m_Sounds.empty());
    EXPECT_FALSE(surface->m_HitSounds.m_Sounds.empty());
  }
  EXPECT_NE(db.DefaultSurface(), nullptr);
  // Missing files give no database: the game then plays no surface sounds.
  testing::LogCapture log;
  EXPECT_EQ(SurfaceDatabaseLoader::LoadResource("surfaces/NoSuchDatabase"), nullptr);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"surfaces/NoSuchDatabase\" was not found"));
}

}  // namespace
}  // namespace drovanel
