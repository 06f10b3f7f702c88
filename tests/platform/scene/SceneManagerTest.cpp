#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

class Tuned : public Component {
 public:
  float speed = 0;
  int32_t count = 0;
  std::string label;
  Vector3 offset{0};
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> others;
  bool awokeWithTarget = false;
  bool awoke = false;

 protected:
  void Awake() override {
    awoke = true;
    awokeWithTarget = static_cast<bool>(target);
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    registry.Register<Tuned>("Tuned")
        .Field("speed", &Tuned::speed)
        .Field("count", &Tuned::count)
        .Field("label", &Tuned::label)
        .Field("offset", &Tuned::offset)
        .Field("target", &Tuned::target)
        .Field("others", &Tuned::others);
    AppInfo::SetContentPath(content.Path());
    std::filesystem::create_directories(content.Path() + "/scenes");
  }
  void WriteScene(const std::string& name, const std::string& text) {
    std::ofstream(content.Path() + "/scenes/" + name + ".json") << text;
  }

  testing::TempDir content;
  ComponentRegistry registry;
  World world{&registry};
};

TEST_F(SceneManagerTest, BuildsObjectsFieldsAndReferencesAcrossTheDocument) {
  testing::LogCapture log;
  auto roots = world.Scenes().BuildFromText(R"({"objects": [
      {"id": "a", "name": "A", "position": [1, 2, 3], "components": [
         {"type": "Tuned", "fields": {"speed": 2.5, "count": 7, "label": "hi", "offset": [0, 1, 0],
                                      "target": {"ref": "b"}, "others": [{"ref": "b"}, {"ref": "c"}]}}]},
      {"id": "b", "name": "B", "tag": "Player", "active": false, "children": [ {"id": "c", "name": "C"} ],
       "components": [{"type": "Tuned", "fields": {"target": {"ref": "a"}}}]}
    ]})", "test");
  ASSERT_EQ(roots.size(), 2u);
  Tuned* t = roots[0]->GetComponent<Tuned>();
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->speed, 2.5f);
  EXPECT_EQ(t->count, 7);
  EXPECT_EQ(t->label, "hi");
  EXPECT_EQ(t->offset, Vector3(0, 1, 0));
  EXPECT_EQ(t->target.Get(), roots[1]);
  ASSERT_EQ(t->others.size(), 2u);
  EXPECT_EQ(t->others[1]->Name(), "C");
  EXPECT_TRUE(t->awokeWithTarget) << "fields are set before Awake";
  EXPECT_NE(roots[1]->GetComponent<Tuned>(), nullptr);
  EXPECT_EQ(roots[1]->GetComponent<Tuned>()->target.Get(), roots[0]) << "a reference to an earlier object";
  EXPECT_EQ(roots[0]->GetTransform().Position(), Vector3(1, 2, 3));
  EXPECT_FALSE(roots[1]->ActiveSelf());
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
}

TEST_F(SceneManagerTest, BadDataIsReportedWithItsPlaceAndSkipped) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"count": 3.9})", "field \"count\""},         // a fraction into an integer
      {R"({"count": true})", "field \"count\""},        // a bool into an integer
      {R"({"speed": "fast"})", "field \"speed\""},
      {R"({"offset": [1, 2]})", "field \"offset\""},
      {R"({"target": {"ref": "nobody"}})", "field \"target\""},
      {R"({"wings": 2})", "unknown field \"wings\""},
  };
  for (const Case& c : cases) {
    testing::LogCapture log;
    std::string doc = std::string(R"({"objects": [{"name": "X", "components": [{"type": "Tuned", "fields": )") +
                      c.fields + "}]}]}";
    auto roots = world.Scenes().BuildFromText(doc, "bad");
    ASSERT_EQ(roots.size(), 1u) << c.fields;
    EXPECT_NE(roots[0]->GetComponent<Tuned>(), nullptr) << "the component stays, with its defaults";
    EXPECT_TRUE(log.Contains(Console::Level::Error, c.expected)) << c.fields;
    EXPECT_EQ(roots[0]->GetComponent<Tuned>()->count, 0);
  }
  testing::LogCapture log;
  world.Scenes().BuildFromText(R"({"objects": [{"name": "Y", "components": [{"type": "Dragon"}]}]})", "bad");
  EXPECT_TRUE(log.Contains("unknown component type \"Dragon\""));
  EXPECT_TRUE(world.Scenes().BuildFromText("[1, 2", "bad").empty());
}

TEST_F(SceneManagerTest, AsyncLoadIsHeldAtNinetyPercentUntilAllowedThenReplacesTheScene) {
  WriteScene("First", R"({"objects": [{"name": "Old"}, {"name": "Kept"}]})");
  WriteScene("Second", R"({"objects": [{"name": "New", "components": [{"type": "Tuned"}]}]})");
  ASSERT_TRUE(world.Scenes().LoadScene("First"));
  world.KeepAcrossScenes(*world.Find("Kept"));
  std::vector<std::string> loaded;
  world.Scenes().AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });

  testing::LogCapture log;
  auto op = world.Scenes().LoadSceneAsync("Second");
  ASSERT_NE(op, nullptr);
  op->SetAllowSceneActivation(false);
  EXPECT_FLOAT_EQ(op->Progress(), 0.f);
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_NE(world.Find("Old"), nullptr);
  op->SetAllowSceneActivation(true);
  world.Tick(0.1f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(world.Find("Old"), nullptr);
  EXPECT_NE(world.Find("Kept"), nullptr);
  EXPECT_NE(world.Find("New"), nullptr);
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "Second");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Second"}));
  EXPECT_TRUE(log.Contains("Loading scene \"Second\""));
  EXPECT_TRUE(log.Contains("Activated scene \"Second\""));
}

TEST_F(SceneManagerTest, ATemplatePlacedByASceneWakesWithIt) {
  std::filesystem::create_directories(content.Path() + "/templates");
  std::ofstream(content.Path() + "/templates/Crate.json")
      << R"json({"objects": [{"name": "Crate", "children": [{"name": "Lid", "components": [{"type": "Tuned", "fields": {"count": 4}}]}]}]})json";
  WriteScene("Yard", R"json({"objects": [{"id": "t", "name": "Box", "components": [{"type": "Tuned", "fields": {"target": {"ref": "c"}}}]},
                                     {"id": "c", "template": "Crate", "name": "Crate (1)", "position": [1, 0, 0]}]})json");
  ASSERT_TRUE(world.Scenes().LoadScene("Yard"));
  GameObject* lid = world.Find("Lid");
  ASSERT_NE(lid, nullptr);
  Tuned* tuned = lid->GetComponent<Tuned>();
  ASSERT_NE(tuned, nullptr);
  EXPECT_EQ(tuned->count, 4);
  EXPECT_TRUE(tuned->awoke) << "the template's components wake with the scene";
  EXPECT_EQ(world.Find("Box")->GetComponent<Tuned>()->target->Name(), "Crate (1)");
}

TEST_F(SceneManagerTest, UnknownOrUnsafeSceneNamesGiveNoOperation) {
  EXPECT_EQ(world.Scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(world.Scenes().LoadSceneAsync("../scenes/First"), nullptr);
  WriteScene("Broken", "{ not json");
  auto op = world.Scenes().LoadSceneAsync("Broken");
  ASSERT_NE(op, nullptr);
  testing::LogCapture log;
  world.Tick(0.1f);
  world.Tick(0.1f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "Broken"));
}

}  // namespace
}  // namespace drovanel
