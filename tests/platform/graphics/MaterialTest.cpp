/*
 * Exercises Material both as a plain object with named shader properties and as a shared asset
 * read from JSON files. Certain property names lead to the material's own settings, and others are
 * stored under their name. For the file part, a fixture writes documents into a temporary content
 * folder, and Find or FromField turns them into objects. Results are cached by name, failures
 * included, so a test that rewrites a file has to clear the cache first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/Material.h"
#include "platform/scene/FieldValue.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

TEST(MaterialTest, ShaderPropertyNamesReachTheMaterialsOwnSettings) {
  Material m;
  m.SetColor("_FirstOutlineColor", {1, 0, 0, 0.5f});
  EXPECT_EQ(m.OutlineColor(), (Color{1, 0, 0, 0.5f}));
  m.SetColor("_Color", {0.2f, 0.3f, 0.4f, 1});
  EXPECT_EQ(m.GetColor(), (Color{0.2f, 0.3f, 0.4f, 1}));
  m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
  EXPECT_EQ(m.MainTextureOffset(), Vector2(0.25f, 0.5f));
  // An offset for another texture must not land in the main texture's offset, so the earlier value
  // still reads back.
  m.SetTextureOffset("_DetailTex", {9, 9});
  EXPECT_EQ(m.MainTextureOffset(), Vector2(0.25f, 0.5f));
  m.SetFloat("_OutlineWidth", 0.1f);
  EXPECT_FLOAT_EQ(m.OutlineWidth(), 0.1f);
}

TEST(MaterialTest, OtherPropertiesAreKeptAndUnsetOnesReadAsZero) {
  Material m;
  // An unset float reads as 0, so HasFloat is the way to tell it from one that was set to 0.
  EXPECT_FALSE(m.HasFloat("_Blend"));
  EXPECT_EQ(m.GetFloat("_Blend"), 0);
  EXPECT_EQ(m.GetColor("_TopColor"), Color{});
  m.SetFloat("_Blend", 0.3f);
  // Setting the same name again replaces the value: 0.6 is read back, not 0.3.
  m.SetFloat("_Blend", 0.6f);
  m.SetColor("_TopColor", {0, 0, 1, 1});
  EXPECT_FLOAT_EQ(m.GetFloat("_Blend"), 0.6f);
  EXPECT_TRUE(m.HasColor("_TopColor"));
  EXPECT_EQ(m.GetColor("_TopColor"), (Color{0, 0, 1, 1}));
}

class SharedMaterialTest : public ::testing::Test {
 protected:
  SharedMaterialTest() {
    AppInfo::SetContentPath(content.Path());
    std::filesystem::create_directories(content.Path() + "/materials");
    Material::ClearCache();
  }
  ~SharedMaterialTest() override {
    Material::ClearCache();
    AppInfo::SetContentPath("");
  }
  // Replaces an existing file of the same name, which the loop over bad documents relies on.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(content.Path() + "/materials/" + name + ".json") << text;
  }
  // Makes by hand the string value that a scene field would hold, which FromField takes as a
  // material name.
  static FieldValue Text(const std::string& s) {
    FieldValue v;
    v.kind = FieldValue::Kind::String;
    v.text = s;
    return v;
  }
  testing::TempDir content;
};

TEST_F(SharedMaterialTest, EveryUserOfANamedMaterialSharesOneObject) {
  Write("Sand", R"({"color": [0.9, 0.8, 0.5, 1], "texture": "sand", "textureScale": [4, 4], "flatShading": true,
                    "floats": {"_Glossiness": 0.2}})");
  std::shared_ptr<Material> a = Material::Find("Sand");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Name(), "Sand");
  EXPECT_EQ(a->MainTexture(), "sand");
  EXPECT_EQ(a->MainTextureScale(), Vector2(4, 4));
  EXPECT_TRUE(a->FlatShading());
  EXPECT_FLOAT_EQ(a->GetFloat("_Glossiness"), 0.2f);
  // A name in a field leads to the same cached object as Find, compared here by pointer. The error
  // argument may be null.
  EXPECT_EQ(Material::FromField(Text("Sand"), nullptr), a);
}

TEST_F(SharedMaterialTest, AnInlineMaterialMayStartFromASharedOneWithoutChangingIt) {
  Write("Wood", R"({"color": [0.5, 0.3, 0.1, 1], "texture": "bark"})");
  FieldValue v;
  v.kind = FieldValue::Kind::Object;
  // Names and values are parallel lists: "base" pairs with the first entry of memberValues and
  // "color" with the second.
  v.memberNames = {"base", "color"};
  FieldValue color;
  color.kind = FieldValue::Kind::Array;
  for (double c : {0.1, 0.2, 0.3, 1.0}) {
    FieldValue n;
    n.kind = FieldValue::Kind::Number;
    n.number = c;
    color.items.push_back(n);
  }
  v.memberValues = {Text("Wood"), color};
  std::string error;
  std::shared_ptr<Material> m = Material::FromField(v, &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->MainTexture(), "bark");
  EXPECT_FLOAT_EQ(m->GetColor().g, 0.2f);
  // The shared material keeps its green of 0.3 while the inline one has 0.2, so the base was
  // copied and not edited.
  EXPECT_FLOAT_EQ(Material::Find("Wood")->GetColor().g, 0.3f);
}

TEST_F(SharedMaterialTest, ABadDocumentNamesTheKeyAndIsReportedOnce) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"color": [1, 0, 0]})", "\"color\" must be four numbers"},
      {R"({"texture": 3})", "\"texture\""},
      {R"({"shininess": 3})", "unknown material key \"shininess\""},
      {R"({"outlineWidth": -1})", "\"outlineWidth\""},
      {R"({"base": "Other"})", "\"base\""},
  };
  for (const Case& c : cases) {
    // Each round reuses the name "Bad", so the failure remembered from the round before has to be
    // forgotten or the new text would not be read.
    Material::ClearCache();
    Write("Bad", c.text);
    testing::LogCapture log;
    EXPECT_FALSE(Material::Find("Bad")) << c.text;
    // The second lookup fails as well but adds no message, which is why exactly one error is
    // counted below.
    EXPECT_FALSE(Material::Find("Bad"));
    EXPECT_EQ(log.Count(Console::Level::Error), 1u) << c.text;
    EXPECT_TRUE(log.Contains(c.reason)) << c.text;
  }
}

}  // namespace
}  // namespace drovanel
