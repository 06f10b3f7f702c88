/*
 * Checks how JSON scene and template documents become live objects, and how faults in them are
 * reported. The fixture registers the Tuned component and writes documents into a temporary
 * content directory; tests then build from text, instantiate a template or load a scene by name.
 * Results are read from Tuned's fields, from the list of SceneProblem entries and from the
 * captured log. A load started with LoadSceneAsync moves on only when the scene manager is
 * updated, either directly as in Load or through World::Tick. Tuned also records wake and update
 * order in static lists, which the fixture clears for each test.
 */
#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

// The gap between 1 and 4 is needed by the enum test: 4 must be taken as Storm although it is the
// third value, and 2 must be refused because no value has it.
enum class Weather { Clear = 0, Rain = 1, Storm = 4 };
DROVANEL_ENUM_NAMES(Weather, Clear, Rain, Storm)

class Tuned : public Component {
 public:
  enum class Mood { Calm = 0, Restless = 1 };
  // An enum nested in a class gets its names through a friend declaration inside that class, where
  // Weather uses the macro at namespace scope.
  friend DROVANEL_ENUM_NAMES(Mood, Calm, Restless)

  // The labels of the components that woke and updated, in order.
  static inline std::vector<std::string> woke, updated;

  Weather weather = Weather::Clear;
  Mood mood = Mood::Calm;
  float speed = 0;
  int32_t count = 0;
  std::string label;
  Vector3 offset{0};
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> others;
  // Taken during Awake, because looking at target after the build could not tell whether the
  // reference was resolved before or after the component woke.
  bool awokeWithTarget = false;
  bool awoke = false;

 protected:
  void Awake() override {
    awoke = true;
    awokeWithTarget = static_cast<bool>(target);
    // Relies on label being set before Awake; a component whose document gives no label is
    // recorded as an empty string.
    woke.push_back(label);
  }
  void Update() override { updated.push_back(label); }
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
        .Field("others", &Tuned::others)
        .Field("weather", &Tuned::weather)
        .Field("mood", &Tuned::mood);
    // The content path is set through a static call and so is not tied to this world. It has to
    // point at the temporary directory before any scene or template is looked up by name.
    AppInfo::SetContentPath(content.Path());
    std::filesystem::create_directories(content.Path() + "/scenes");
    std::filesystem::create_directories(content.Path() + "/templates");
    // The lists are static and outlive a fixture, so entries from an earlier test would otherwise
    // show up in this one's order.
    Tuned::woke.clear();
    Tuned::updated.clear();
  }
  void WriteScene(const std::string& name, const std::string& text) {
    std::ofstream(content.Path() + "/scenes/" + name + ".json") << text;
  }
  void WriteTemplate(const std::string& name, const std::string& text) {
    std::ofstream(content.Path() + "/templates/" + name + ".json") << text;
  }
  // Loads the scene and answers the problems its build reported.
  std::vector<SceneProblem> Load(const std::string& name) {
    auto op = world.Scenes().LoadSceneAsync(name);
    // The ASSERT macros need a function returning void, so a null operation is recorded here and
    // the next line returns before it is dereferenced.
    EXPECT_NE(op, nullptr);
    if (!op) return {};
    // Two updates bring an unheld load to its end. Calling the scene manager directly, not
    // World::Tick, leaves components without an Update, so a test can still see the very first
    // one.
    world.Scenes().Update();
    world.Scenes().Update();
    EXPECT_TRUE(op->IsDone());
    return op->Problems();
  }

  testing::TempDir content;
  // Stands before world, which keeps a pointer to it: members are destroyed in reverse order, so
  // the registry outlives the world. Types may still be added after the world is built, as the
  // constructor does.
  ComponentRegistry registry;
  World world{&registry};
};

TEST_F(SceneManagerTest, BuildsObjectsFieldsAndReferencesAcrossTheDocument) {
  testing::LogCapture log;
  // References run both ways: "a" names "b" and "c", which come later, and "b" names "a", which
  // came earlier. "c" is nested under "b", so ids count for the whole document and not just for
  // one level.
  auto roots = world.Scenes().BuildFromText(R"({"objects": [
      {"id": "a", "name": "A", "position": [1, 2, 3], "components": [
         {"type": "Tuned", "fields": {"speed": 2.5, "count": 7, "label": "hi", "offset": [0, 1, 0],
                                      "target": {"ref": "b"}, "others": [{"ref": "b"}, {"ref": "c"}]}}]},
      {"id": "b", "name": "B", "tag": "Player", "active": false, "children": [ {"id": "c", "name": "C"} ],
       "components": [{"type": "Tuned", "fields": {"target": {"ref": "a"}}}]}
    ]})", "test");
  // Only top-level objects are returned; "C" is a child of "B" and is not among them.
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
  using Kind = SceneProblem::Kind;
  struct Case {
    const char* fields;
    const char* expected;
    Kind kind;
    const char* field;
  };
  // Each case spoils one field and expects one problem. A value that does not fit is not
  // converted: 3.9 must leave count at 0, not turn it into 3.
  const Case cases[] = {
      {R"({"count": 3.9})", "field \"count\"", Kind::BadValue, "count"},  // a fraction into an integer
      {R"({"count": true})", "field \"count\"", Kind::BadValue, "count"},  // a bool into an integer
      {R"({"speed": "fast"})", "field \"speed\"", Kind::BadValue, "speed"},
      {R"({"offset": [1, 2]})", "field \"offset\"", Kind::BadValue, "offset"},
      {R"({"target": {"ref": "nobody"}})", "field \"target\"", Kind::UnresolvedReference, "target"},
      {R"({"others": [{"ref": "nobody"}]})", "\"nobody\"", Kind::UnresolvedReference, "others"},
      {R"({"wings": 2})", "unknown field \"wings\"", Kind::UnknownField, "wings"},
  };
  for (const Case& c : cases) {
    testing::LogCapture log;
    // X is put under P so that the reported path has two parts, "P/X".
    std::string doc = std::string(R"({"objects": [{"name": "P", "children": [{"name": "X", "components": [{"type": "Tuned", "fields": )") +
                      c.fields + "}]}]}]}";
    std::vector<SceneProblem> problems;
    auto roots = world.Scenes().BuildFromText(doc, "bad", nullptr, &problems);
    ASSERT_EQ(roots.size(), 1u) << c.fields;
    GameObject* x = world.Find("X");
    ASSERT_NE(x, nullptr);
    EXPECT_NE(x->GetComponent<Tuned>(), nullptr) << "the component stays, with its defaults";
    EXPECT_TRUE(log.Contains(Console::Level::Error, c.expected)) << c.fields;
    EXPECT_EQ(x->GetComponent<Tuned>()->count, 0);
    ASSERT_EQ(problems.size(), 1u) << c.fields;
    EXPECT_EQ(problems[0].kind, c.kind) << c.fields;
    EXPECT_EQ(problems[0].source, "bad");
    EXPECT_EQ(problems[0].object, "P/X") << "the object's path in its document";
    EXPECT_EQ(problems[0].component, "Tuned");
    EXPECT_EQ(problems[0].field, c.field);
    // Every case builds another "X" and finds it by name, so this one has to be gone before the
    // next case starts.
    world.DestroyImmediate(*roots[0]);
  }
  testing::LogCapture log;
  std::vector<SceneProblem> problems;
  world.Scenes().BuildFromText(R"({"objects": [{"name": "Y", "components": [{"type": "Dragon"}]}]})", "bad", nullptr,
                               &problems);
  EXPECT_TRUE(log.Contains("unknown component type \"Dragon\""));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, Kind::UnknownComponent);
  EXPECT_EQ(problems[0].component, "Dragon");
  // Text that does not parse gives an empty list of roots.
  EXPECT_TRUE(world.Scenes().BuildFromText("[1, 2", "bad").empty());
}

// Keys of objects, placements and components that the format does not have, and values of the
// wrong kind for them, are reported as the document's problems, never thrown.
TEST_F(SceneManagerTest, MisshapenObjectsAreReportedByKey) {
  struct Case {
    const char* object;
    const char* key;
  };
  // The misspelt keys "postion" and "enable" are the point of their cases: they must be reported,
  // not silently ignored. Each object has one fault, so the count of one below also shows that a
  // fault is not reported twice.
  const Case cases[] = {
      {R"({"name": "X", "postion": [1, 2, 3]})", "postion"},
      {R"({"name": "X", "layer": "Nowhere"})", "layer"},
      {R"({"name": "X", "layer": 32})", "layer"},
      {R"({"name": "X", "tag": 7})", "tag"},
      {R"({"name": "X", "active": 1})", "active"},
      {R"({"name": 5})", "name"},
      {R"({"name": "X", "children": {}})", "children"},
      {R"({"name": "X", "components": [{"type": "Tuned", "enable": false}]})", "enable"},
      {R"({"name": "X", "components": [{"type": "Tuned", "enabled": "no"}]})", "enabled"},
      {R"({"name": "X", "template": "Nowhere"})", "template"},
      {R"({"name": "X", "template": "../scenes/First"})", "template"},
  };
  for (const Case& c : cases) {
    std::vector<SceneProblem> problems;
    world.Scenes().BuildFromText(std::string(R"({"objects": [)") + c.object + "]}", "odd", nullptr, &problems);
    ASSERT_EQ(problems.size(), 1u) << c.object;
    // Faults in the object's or component's own keys are of kind Document, unlike those inside
    // "fields", which have kinds of their own.
    EXPECT_EQ(problems[0].kind, SceneProblem::Kind::Document) << c.object;
    EXPECT_EQ(problems[0].field, c.key) << c.object;
  }
  std::vector<SceneProblem> problems;
  world.Scenes().BuildFromText(R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}], "extra": 1})", "odd",
                               nullptr, &problems);
  // The unknown top-level key comes first although the text has it after the objects. The repeated
  // id is blamed on the second object that uses it, B.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].field, "extra");
  EXPECT_EQ(problems[1].message, "id \"a\" is used twice");
  EXPECT_EQ(problems[1].object, "B");
}

TEST_F(SceneManagerTest, ALayerIsGivenByNameOrNumber) {
  std::vector<SceneProblem> problems;
  auto roots = world.Scenes().BuildFromText(R"({"objects": [{"name": "A", "layer": "Player"}, {"name": "B", "layer": 5}]})",
                                            "layers", nullptr, &problems);
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->Layer(), LayerMask::NameToLayer("Player"));
  // Pins the number as well: the line above would still pass if the name moved to another layer.
  EXPECT_EQ(roots[0]->Layer(), 8);
  EXPECT_EQ(roots[1]->Layer(), 5);
  EXPECT_TRUE(problems.empty());
}

TEST_F(SceneManagerTest, AsyncLoadIsHeldAtNinetyPercentUntilAllowedThenReplacesTheScene) {
  WriteScene("First", R"({"objects": [{"name": "Old"}, {"name": "Kept"}]})");
  WriteScene("Second", R"({"objects": [{"name": "New", "components": [{"type": "Tuned"}]}]})");
  ASSERT_TRUE(world.Scenes().LoadScene("First"));
  // Old and Kept come from the same scene and differ only in this call, so what happens to them
  // later shows its effect.
  world.KeepAcrossScenes(*world.Find("Kept"));
  std::vector<std::string> loaded;
  // Added after First was loaded, so only the activation of Second is recorded.
  world.Scenes().AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });

  testing::LogCapture log;
  auto op = world.Scenes().LoadSceneAsync("Second");
  ASSERT_NE(op, nullptr);
  // Has to come before the first tick, or the load could activate before it is held.
  op->SetAllowSceneActivation(false);
  EXPECT_FLOAT_EQ(op->Progress(), 0.f);
  // Five ticks are more than an unheld load needs, so it is the missing permission that keeps
  // progress at 0.9 and the old scene in place.
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_NE(world.Find("Old"), nullptr);
  op->SetAllowSceneActivation(true);
  // With permission given, one tick is enough to activate: Old goes, Kept stays and New appears.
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
  // The json delimiter is needed because the text contains a parenthesis followed by a quote, in
  // "Crate (1)", which would end a plain raw string early.
  WriteScene("Yard", R"json({"objects": [{"id": "t", "name": "Box", "components": [{"type": "Tuned", "fields": {"target": {"ref": "c"}}}]},
                                     {"id": "c", "template": "Crate", "name": "Crate (1)", "position": [1, 0, 0]}]})json");
  ASSERT_TRUE(world.Scenes().LoadScene("Yard"));
  GameObject* lid = world.Find("Lid");
  ASSERT_NE(lid, nullptr);
  Tuned* tuned = lid->GetComponent<Tuned>();
  ASSERT_NE(tuned, nullptr);
  EXPECT_EQ(tuned->count, 4);
  EXPECT_TRUE(tuned->awoke) << "the template's components wake with the scene";
  // The placement's id stands for the template's root object, and the placement's name replaces
  // the root's own: "c" leads to "Crate (1)", not "Crate". Box reaches it although it comes
  // earlier in the document.
  EXPECT_EQ(world.Find("Box")->GetComponent<Tuned>()->target->Name(), "Crate (1)");
}

TEST_F(SceneManagerTest, EnumFieldsTakeTheNamesOfTheirValuesOrTheirNumbers) {
  struct Case {
    const char* fields;
    bool fits;
    Weather weather;
    Tuned::Mood mood;
  };
  // Names must match in case and belong to the field's own enum. Numbers must be integers that a
  // value has: 1.0 is refused although Rain is 1. A refused value leaves the default, and both
  // fields are compared in each case so that a write to the wrong one shows.
  const Case cases[] = {
      {R"({"weather": "Storm"})", true, Weather::Storm, Tuned::Mood::Calm},
      {R"({"weather": 4})", true, Weather::Storm, Tuned::Mood::Calm},  // as older data writes it
      {R"({"mood": "Restless"})", true, Weather::Clear, Tuned::Mood::Restless},  // an enum inside a class
      {R"({"weather": "storm"})", false, Weather::Clear, Tuned::Mood::Calm},
      {R"({"weather": 2})", false, Weather::Clear, Tuned::Mood::Calm},  // no value has the number
      {R"({"weather": 1.0})", false, Weather::Clear, Tuned::Mood::Calm},
      {R"({"mood": "Storm"})", false, Weather::Clear, Tuned::Mood::Calm},  // another enum's name
  };
  for (const Case& c : cases) {
    std::vector<SceneProblem> problems;
    auto roots = world.Scenes().BuildFromText(
        std::string(R"({"objects": [{"name": "X", "components": [{"type": "Tuned", "fields": )") + c.fields + "}]}]}",
        "enums", nullptr, &problems);
    // The objects of earlier cases stay in the world under the same name, so the component is
    // taken from the returned roots and not looked up with Find.
    ASSERT_EQ(roots.size(), 1u);
    const Tuned* t = roots[0]->GetComponent<Tuned>();
    EXPECT_EQ(t->weather, c.weather) << c.fields;
    EXPECT_EQ(t->mood, c.mood) << c.fields;
    EXPECT_EQ(problems.empty(), c.fits) << c.fields;
    if (!c.fits && !problems.empty()) EXPECT_EQ(problems[0].kind, SceneProblem::Kind::BadValue) << c.fields;
  }
  EXPECT_EQ(EnumToName(Weather::Storm), "Storm");
  EXPECT_EQ(EnumToName(Tuned::Mood::Restless), "Restless");
}

TEST_F(SceneManagerTest, APlacedTemplateWakesAndUpdatesWhereItStandsInTheDocument) {
  WriteTemplate("Sign", R"({"objects": [{"name": "Sign", "components": [{"type": "Tuned", "fields": {"label": "sign"}}],
                            "children": [{"name": "Post", "components": [{"type": "Tuned", "fields": {"label": "post"}}]}]}]})");
  WriteScene("Road", R"({"objects": [{"name": "A", "components": [{"type": "Tuned", "fields": {"label": "a"}}]},
                                     {"template": "Sign"},
                                     {"name": "B", "components": [{"type": "Tuned", "fields": {"label": "b"}}]}]})");
  EXPECT_TRUE(Load("Road").empty());
  // Depth first in document order: a parent before its children, and the whole template between
  // its neighbours A and B.
  const std::vector<std::string> inOrder{"a", "sign", "post", "b"};
  EXPECT_EQ(Tuned::woke, inOrder) << "as if the template's objects were written in its place";
  // Load ran no component Update, so the list is empty until this tick adds each label once.
  world.Tick(0.1f);
  EXPECT_EQ(Tuned::updated, inOrder);
}

// A template refers to objects of the document placing it only through the ids it lists under
// "outside"; they resolve when it is placed, to objects before or after it, through every level.
TEST_F(SceneManagerTest, ATemplateReachesTheObjectsItListsAsOutsideInTheDocumentPlacingIt) {
  // Uses the outside id in a single reference and in a list, as each kind of field has to be
  // resolved once the template is placed.
  WriteTemplate("Badge", R"({"outside": ["player"], "objects": [{"name": "Badge", "components": [
                              {"type": "Tuned", "fields": {"target": {"ref": "player"}, "others": [{"ref": "player"}]}}]}]})");
  // Frame makes no reference to the player itself, but has to list the id to pass it on to the
  // Badge inside it.
  WriteTemplate("Frame", R"({"outside": ["player"], "objects": [{"name": "Frame", "children": [{"template": "Badge"}]}]})");
  WriteTemplate("Stray", R"({"objects": [{"name": "Stray", "components": [
                              {"type": "Tuned", "fields": {"target": {"ref": "player"}}}]}]})");
  // The player comes after both placements, so their references can be resolved only when the rest
  // of the document is known.
  WriteScene("Camp", R"({"objects": [{"template": "Frame"}, {"template": "Stray"},
                                     {"id": "player", "name": "Player", "components": [{"type": "Tuned"}]}]})");
  testing::LogCapture log;
  std::vector<SceneProblem> problems = Load("Camp");
  GameObject* player = world.Find("Player");
  ASSERT_NE(player, nullptr);
  Tuned* badge = world.Find("Badge")->GetComponent<Tuned>();
  EXPECT_EQ(badge->target.Get(), player) << "through Frame, which lists it too";
  ASSERT_EQ(badge->others.size(), 1u);
  EXPECT_EQ(badge->others[0].Get(), player);
  EXPECT_TRUE(badge->awokeWithTarget);
  EXPECT_FALSE(world.Find("Stray")->GetComponent<Tuned>()->target) << "an id not listed stays inside its template";
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, SceneProblem::Kind::UnresolvedReference);
  // The source is the template that holds the reference, not the scene that places it, and the
  // object path starts at the template's root.
  EXPECT_EQ(problems[0].source, "templates/Stray.json");
  EXPECT_EQ(problems[0].object, "Stray");
  EXPECT_EQ(problems[0].field, "target");
  EXPECT_TRUE(log.Contains(Console::Level::Error, "templates/Stray.json: Stray (Tuned): field \"target\""));

  // Built on its own the template has no outside: the reference stays empty, and that is no fault.
  std::vector<SceneProblem> alone;
  // Instantiate places Badge with no document around it, so there is nothing that could supply
  // "player".
  GameObject* single = world.Scenes().Instantiate("Badge", nullptr, &alone);
  ASSERT_NE(single, nullptr);
  EXPECT_FALSE(single->GetComponent<Tuned>()->target);
  EXPECT_TRUE(alone.empty());
  // Placed by a document that lacks the object, it is.
  WriteScene("Empty", R"({"objects": [{"template": "Badge"}]})");
  std::vector<SceneProblem> lacking = Load("Empty");
  // One problem for target and one for the entry in others: each unresolved reference is reported
  // separately.
  ASSERT_EQ(lacking.size(), 2u);
  EXPECT_EQ(lacking[0].source, "templates/Badge.json");
  EXPECT_EQ(lacking[0].kind, SceneProblem::Kind::UnresolvedReference);
}

TEST_F(SceneManagerTest, ATemplateThatPlacesItselfIsRefused) {
  WriteTemplate("Echo", R"({"objects": [{"name": "Echo", "children": [{"template": "Echo"}]}]})");
  std::vector<SceneProblem> problems;
  // The root is built and only the inner placement is refused, which ends what would otherwise
  // nest forever.
  GameObject* echo = world.Scenes().Instantiate("Echo", nullptr, &problems);
  ASSERT_NE(echo, nullptr);
  EXPECT_TRUE(echo->GetTransform().Children().empty());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "template");
  // The refused placement has no name of its own and is reported under its template's name, below
  // the root.
  EXPECT_EQ(problems[0].object, "Echo/Echo");
}

TEST_F(SceneManagerTest, UnknownOrUnsafeSceneNamesGiveNoOperation) {
  // An unknown name is answered at once with a null operation, so callers must check the result
  // before using it.
  EXPECT_EQ(world.Scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(world.Scenes().LoadSceneAsync("../scenes/First"), nullptr);
  WriteScene("Broken", "{ not json");
  // The file exists, so an operation is returned even though its text is bad; the failure shows
  // later, through Succeeded.
  auto op = world.Scenes().LoadSceneAsync("Broken");
  ASSERT_NE(op, nullptr);
  // Capturing starts after the call, so the error has to be logged while the load is being
  // updated.
  testing::LogCapture log;
  world.Tick(0.1f);
  world.Tick(0.1f);
  // A failed load still counts as done, so code waiting for it goes on and must ask Succeeded for
  // the outcome.
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "Broken"));
}

}  // namespace
}  // namespace drovanel
