// Every scene and template the game ships builds without a problem: no unknown component type,
// no unknown field, no value that does not fit its field, no reference that does not resolve.
// This program links every component library, so a type unknown here is unknown to the game.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/NetworkUtils.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneProblem.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The documents of a folder of the game's content ("scenes", "templates"), by name.
std::vector<std::string> DocumentsIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DROVANEL_GAME_CONTENT_DIR) + "/" + folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Describe(const std::vector<SceneProblem>& problems) {
  std::string text;
  for (const SceneProblem& p : problems) text += "\n  " + p.ToString();
  return text;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class ContentLoadTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Nothing that wakes asks a real configuration service.
  ContentLoadTest() { NetworkUtils::SetServerOverride("http://127.0.0.1:9"); }
  ~ContentLoadTest() override { NetworkUtils::SetServerOverride(""); }

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

class SceneContentTest : public ContentLoadTest {};
class TemplateContentTest : public ContentLoadTest {};

TEST_P(SceneContentTest, BuildsWithoutAProblem) {
  auto op = world->Scenes().LoadSceneAsync(GetParam());
  ASSERT_NE(op, nullptr);
  world->Scenes().Update();  // read and parsed
  world->Scenes().Update();  // built
  ASSERT_TRUE(op->IsDone());
  ASSERT_TRUE(op->Succeeded());
  const std::vector<SceneProblem> problems = op->Problems();
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST_P(TemplateContentTest, BuildsWithoutAProblem) {
  std::vector<SceneProblem> problems;
  EXPECT_NE(world->Scenes().Instantiate(GetParam(), nullptr, &problems), nullptr);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

INSTANTIATE_TEST_SUITE_P(Content, SceneContentTest, ::testing::ValuesIn(DocumentsIn("scenes")), TestName);
INSTANTIATE_TEST_SUITE_P(Content, TemplateContentTest, ::testing::ValuesIn(DocumentsIn("templates")), TestName);

// Each kind of fault the check above must catch, in data built with the game's own components:
// the build names the object's path, the component and the field of each.
TEST_F(ContentLoadTest, EachKindOfFaultIsReportedWithItsPlace) {
  using Kind = SceneProblem::Kind;
  struct Case {
    const char* objects;
    Kind kind;
    const char* object;
    const char* component;
    const char* field;
  };
  const Case cases[] = {
      {R"({"name": "Panel", "components": [{"type": "Imag"}]})", Kind::UnknownComponent, "Panel", "Imag", ""},
      {R"({"name": "Panel", "components": [{"type": "Image", "fields": {"colour": [1, 1, 1, 1]}}]})", Kind::UnknownField,
       "Panel", "Image", "colour"},
      {R"({"name": "Panel", "components": [{"type": "Image", "fields": {"fillAmount": "full"}}]})", Kind::BadValue,
       "Panel", "Image", "fillAmount"},
      {R"({"name": "Canvas", "children": [{"name": "Title", "components": [
          {"type": "Label", "fields": {"alignment": "Centre"}}]}]})",
       Kind::BadValue, "Canvas/Title", "Label", "alignment"},
      {R"({"name": "Canvas", "components": [{"type": "Canvas", "fields": {"scaleMode": 7}}]})", Kind::BadValue, "Canvas",
       "Canvas", "scaleMode"},
      {R"({"name": "Player", "components": [{"type": "PlayerVitals", "fields": {"m_ThirstDepletion": {"m_Type": "Thirsty"}}}]})",
       Kind::BadValue, "Player", "PlayerVitals", "m_ThirstDepletion"},
      {R"({"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"fillRect": {"ref": "fill"}}}]})",
       Kind::UnresolvedReference, "Bar", "Slider", "fillRect"},
      {R"({"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"fillRect": {"ref": "bare"}}}],
          "children": [{"id": "bare", "name": "Fill"}]})",
       Kind::UnresolvedReference, "Bar", "Slider", "fillRect"},
      {R"({"name": "Panel", "layer": "Ul"})", Kind::Document, "Panel", "", "layer"},
      {R"({"name": "Panel", "postion": [0, 1, 0]})", Kind::Document, "Panel", "", "postion"},
      {R"({"template": "InventoryScren"})", Kind::Document, "InventoryScren", "", "template"},
  };
  for (const Case& c : cases) {
    std::vector<SceneProblem> problems;
    world->Scenes().BuildFromText(std::string(R"({"objects": [)") + c.objects + "]}", "fixture", nullptr, &problems);
    ASSERT_EQ(problems.size(), 1u) << c.objects << Describe(problems);
    const SceneProblem& p = problems[0];
    EXPECT_EQ(p.kind, c.kind) << p.ToString();
    EXPECT_EQ(p.source, "fixture");
    EXPECT_EQ(p.object, c.object) << p.ToString();
    EXPECT_EQ(p.component, c.component) << p.ToString();
    EXPECT_EQ(p.field, c.field) << p.ToString();
  }
}

}  // namespace
}  // namespace drovanel
