// The view models as shipped: every item that can be taken in hand has its one object in the
// FirstPersonView template, of the right kind, with an animator whose controller loads and has
// the parameters and states its driver asks for, and clips that send the events the weapons wait
// for. The generator that writes them reproduces the checked-in files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/json/Json.h"
#include "platform/system/Resources.h"
#include "testkit/FileTree.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The component types that count as a view model. The first test compares type names with these
// exactly, so a kind added to KINDS alone would leave its items counted as having no view model.
constexpr const char* FIRST_PERSON_TYPES[] = {"FPObject", "FPMelee", "FPTool", "FPHitscan",
                                              "FPSpear",  "FPBow",   "FPTorch"};

// A missing or broken document is reported as a failure that doesn't stop the test, and an empty
// object comes back, so callers read on with their defaults.
json::Json Document(const std::string& name) {
  const std::optional<std::string> text = Resources::LoadText(name);
  if (!text) ADD_FAILURE() << "content/" << name << ".json is missing";
  std::optional<json::Json> doc = text ? json::Parse(*text) : std::nullopt;
  if (text && !doc) ADD_FAILURE() << "content/" << name << ".json is not JSON";
  return doc ? *doc : json::Json::object();
}

// Every item the player can hold: the weapons of the configuration, the Tools category and the
// torch.
std::set<std::string> EquippableItems() {
  std::set<std::string> names;
  const json::Json state = Document("GameState");
  // Each pair names an object in GameState and the array inside it that lists its weapons, such as
  // "melees" in "meleeConfig". A pair that isn't there adds nothing.
  for (auto [config, list] :
       {std::pair{"meleeConfig", "melees"}, {"spearsConfig", "spears"}, {"hitscanConfig", "hitscans"}})
    for (const json::Json& w : state.value(config, json::Json::object()).value(list, json::Json::array()))
      names.insert(w.at("name").get<std::string>());
  // Tools are taken by category, the torch by its own name in whichever category it sits. The set
  // merges an item that is also among the weapons.
  const json::Json items = Document("items/ItemDatabase");
  for (const json::Json& category : items.value("categories", json::Json::array()))
    for (const json::Json& item : category.value("items", json::Json::array()))
      if (category.value("name", "") == "Tools" || item.value("name", "") == "Torch")
        names.insert(item.at("name").get<std::string>());
  return names;
}

// The item objects of the template: the children of its root, by name (several when repeated).
std::multimap<std::string, json::Json> ItemObjects() {
  // A map would silently drop the second of two objects with the same name; the multimap keeps
  // both, so the test can see a count of 2.
  std::multimap<std::string, json::Json> objects;
  const json::Json doc = Document("templates/FirstPersonView");
  const json::Json& roots = doc.value("objects", json::Json::array());
  // Only the first root's children are read below, so objects under a second root would go unseen
  // but for this check.
  EXPECT_EQ(roots.size(), 1u) << "one root, placed under the camera";
  if (roots.empty()) return objects;
  for (const json::Json& child : roots[0].value("children", json::Json::array()))
    objects.emplace(child.value("name", ""), child);
  return objects;
}

// The types in the order the object lists them, with an empty string for a component that names
// none.
std::vector<std::string> ComponentTypes(const json::Json& object) {
  std::vector<std::string> types;
  for (const json::Json& c : object.value("components", json::Json::array())) types.push_back(c.value("type", ""));
  return types;
}

class FirstPersonViewContentTest : public ::testing::Test {
 protected:
  // The helpers ask for documents and controllers by name alone; the world is what gets the
  // shipped content folder. No scene is loaded in these tests.
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

TEST_F(FirstPersonViewContentTest, EveryItemInHandHasExactlyOneViewModelOfItsName) {
  const std::set<std::string> items = EquippableItems();
  // The lower bound of 25 guards the loop below: were the lists renamed or empty, it would have
  // few items to check, or none, and pass.
  ASSERT_GE(items.size(), 23u + 2u)
      << "the 23 configured weapons (bare hands among them), the building plan, the torch";
  const std::multimap<std::string, json::Json> objects = ItemObjects();
  for (const std::string& item : items) {
    // This has to stop the test, because the next line dereferences what find returns, and that is
    // the end iterator when the count is 0.
    ASSERT_EQ(objects.count(item), 1u) << item;
    const json::Json& object = objects.find(item)->second;
    int firstPerson = 0;
    for (const json::Json& c : object.value("components", json::Json::array())) {
      const std::string type = c.value("type", "");
      if (std::find(std::begin(FIRST_PERSON_TYPES), std::end(FIRST_PERSON_TYPES), type) == std::end(FIRST_PERSON_TYPES))
        continue;
      // Components are counted, not kinds, so two FPMelee on one object fail just as FPMelee
      // beside FPTool does.
      ++firstPerson;
      EXPECT_EQ(c.value("fields", json::Json::object()).value("m_ObjectName", ""), item)
          << item << " shows another item";
    }
    EXPECT_EQ(firstPerson, 1) << item;
  }
  // The other direction: with the loop above, the item names and the object names must be the same
  // set, so an object left behind by a removed item fails here.
  for (const auto& [name, object] : objects) EXPECT_TRUE(items.count(name)) << name << " is no item that can be held";
}

// Each kind of view model: its component, the controller its animator runs, the relays beside
// it, and what the controller must offer its driver.
struct Kind {
  // The component type that marks an object as this kind.
  const char* component;
  const char* controller;
  std::vector<std::string> relays;
  std::vector<std::string> parameters;
  // Looked up in the controller's first layer only. These lists, like the relays and parameters,
  // are minimums: whatever else is there is not reported.
  std::vector<std::string> states;
};

// One row per entry of FIRST_PERSON_TYPES. Kinds may share a controller yet ask different states
// of it, as FPMelee and FPTool do.
const Kind KINDS[] = {
    {"FPMelee",
     "firstperson/Melee",
     {"FPMeleeEventHandler", "FPMeleeAnimator"},
     {"Draw", "Holster", "Hit", "Miss", "Hit Speed", "Miss Speed"},
     {"Idle", "Draw", "Holster", "Hit", "Miss"}},
    {"FPTool",
     "firstperson/Melee",
     {"FPMeleeEventHandler", "FPMeleeAnimator"},
     {"Draw", "Holster", "Hit", "Miss", "Hit Speed", "Miss Speed"},
     {"Idle", "Hit", "Miss"}},
    {"FPHitscan",
     "firstperson/Hitscan",
     {"FPHitscanEventHandler", "FPHitscanAnimator"},
     {"Draw", "Holster", "Fire", "Fire Type", "Fire Speed"},
     {"Idle", "Hold Pose", "Fire"}},
    {"FPSpear",
     "firstperson/Spear",
     {"FPSpearAnimator"},
     {"Draw", "Holster", "Ready", "Throw", "Throw Speed"},
     {"Idle", "Ready", "Throw"}},
    {"FPBow",
     "firstperson/Bow",
     {"FPBowAnimator"},
     {"Draw", "Holster", "Aim", "Release", "Release Speed"},
     {"Idle", "Aim", "Release"}},
    {"FPTorch", "firstperson/Held", {}, {"Draw", "Holster"}, {"Idle", "Draw", "Holster"}},
    {"FPObject", "firstperson/Held", {}, {"Draw", "Holster"}, {"Idle", "Draw", "Holster"}},
};

TEST_F(FirstPersonViewContentTest, EachViewModelRunsTheControllerOfItsKindOnItsLayer) {
  std::set<std::string> kindsSeen;
  for (const auto& [name, object] : ItemObjects()) {
    const std::vector<std::string> types = ComponentTypes(object);
    // The loop has no break, so the last matching row would win. That is harmless while each
    // object has exactly one first-person component, which the test before this one demands.
    const Kind* kind = nullptr;
    for (const Kind& k : KINDS)
      if (std::find(types.begin(), types.end(), k.component) != types.end()) kind = &k;
    ASSERT_NE(kind, nullptr) << name;
    kindsSeen.insert(kind->component);
    for (const std::string& relay : kind->relays)
      EXPECT_NE(std::find(types.begin(), types.end(), relay), types.end()) << name << " lacks " << relay;
    // Stays empty when the object has no Animator, which the comparison below then reports.
    std::string controller;
    for (const json::Json& c : object.value("components", json::Json::array()))
      if (c.value("type", "") == "Animator")
        controller = c.value("fields", json::Json::object()).value("controller", "");
    EXPECT_EQ(controller, kind->controller) << name;
    const std::shared_ptr<const AnimatorController> loaded = AnimatorController::Load(controller);
    ASSERT_NE(loaded, nullptr) << controller;
    // The lookups answer with an index, so 0 is a valid find and only a negative number means it
    // is absent.
    for (const std::string& p : kind->parameters) EXPECT_GE(loaded->FindParameter(p), 0) << controller << ": " << p;
    for (const std::string& s : kind->states) EXPECT_GE(loaded->Layers()[0].FindState(s), 0) << controller << ": " << s;
    // The model child is what the clips move; every object is drawn by the first-person camera.
    bool model = false;
    // A walk over the object and all its descendants with a stack in place of recursion. The
    // pointers lead into the multimap that the outer loop keeps alive and nobody changes.
    std::vector<const json::Json*> open{&object};
    while (!open.empty()) {
      const json::Json* o = open.back();
      open.pop_back();
      // A layer is not inherited here: a child that leaves it out reads as an empty name and
      // fails.
      EXPECT_EQ(o->value("layer", ""), "FirstPerson") << name << "/" << o->value("name", "");
      // The item's own object doesn't count, even if it were called "model"; a descendant at any
      // depth does.
      if (o != &object && o->value("name", "") == "model") model = true;
      if (auto children = o->find("children"); children != o->end())
        for (const json::Json& c : *children) open.push_back(&c);
    }
    EXPECT_TRUE(model) << name;
  }
  // Only components from KINDS go into the set, so equal sizes mean that each row was met at least
  // once.
  EXPECT_EQ(kindsSeen.size(), std::size(KINDS)) << "every kind of view model is in use";
}

// The events of the state `state` of `controller`: function name and argument, by time.
std::vector<AnimationEvent> EventsOf(const std::string& controller, const std::string& state) {
  // A missing controller, state or clip gives an empty list, the same as a clip without events. A
  // check that an event is absent therefore proves something only beside one that finds an event
  // in the same state.
  const std::shared_ptr<const AnimatorController> c = AnimatorController::Load(controller);
  if (!c) return {};
  const AnimatorLayer& layer = c->Layers()[0];
  const int32_t s = layer.FindState(state);
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (s < 0 || !layer.states[static_cast<size_t>(s)].clip) return {};
  return layer.states[static_cast<size_t>(s)].clip->Events();
}

bool HasEvent(const std::vector<AnimationEvent>& events, const std::string& function) {
  return std::any_of(events.begin(), events.end(), [&](const AnimationEvent& e) { return e.functionName == function; });
}

TEST_F(FirstPersonViewContentTest, BlowsAndShotsSendTheEventsTheWeaponsWaitFor) {
  const std::vector<AnimationEvent> hit = EventsOf("firstperson/Melee", "Hit");
  ASSERT_TRUE(HasEvent(hit, "On_Hit"));
  for (const AnimationEvent& e : hit)
    if (e.functionName == "On_Hit") {
      // Both bounds are strict and hold for each On_Hit in the clip: one at 0.3 passes, one at
      // 0.25 or 0.45 fails.
      EXPECT_GT(e.time, 0.25f) << "the blow lands after the swing starts";
      EXPECT_LT(e.time, 0.45f);
    }
  EXPECT_TRUE(HasEvent(EventsOf("firstperson/Melee", "Miss"), "On_Woosh"));
  // The On_Woosh check above shows that the Miss clip was really found; without it, an empty list
  // would pass here.
  EXPECT_FALSE(HasEvent(EventsOf("firstperson/Melee", "Miss"), "On_Hit")) << "a miss hits nothing";
  // Firing from the hip and while aiming are separate states with their own clips to check, so
  // both must carry the shell and the sound.
  for (const char* state : {"Fire", "Aim Fire"}) {
    const std::vector<AnimationEvent> shot = EventsOf("firstperson/Hitscan", state);
    const auto shell =
        std::find_if(shot.begin(), shot.end(), [](const auto& e) { return e.functionName == "SpawnObject"; });
    const auto sound =
        std::find_if(shot.begin(), shot.end(), [](const auto& e) { return e.functionName == "PlaySound"; });
    // Both iterators are dereferenced below, so a missing event must end the test here.
    ASSERT_NE(shell, shot.end()) << state;
    ASSERT_NE(sound, shot.end()) << state;
    EXPECT_EQ(shell->stringParameter, "Shell");
    EXPECT_EQ(sound->intParameter, 0);
  }
}

TEST(ViewModelGenerator, ReproducesTheCheckedInFilesByteForByte) {
  testing::TempDir out;
  // The quotes keep a path with spaces in one piece. The generator writes to a temporary folder,
  // so the checked-in files stay untouched.
  const std::string command = std::string("\"") + DROVANEL_VIEWMODEL_GENERATOR + "\" \"" + DROVANEL_GAME_CONTENT_DIR +
                              "\" \"" + out.Path() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::map<std::string, std::string> written = testing::FilesUnder(out.Path());
  // A generator that exits with 0 but writes nothing would otherwise pass the loop below.
  ASSERT_GT(written.size(), 30u);
  for (const auto& [path, bytes] : written) {
    // Opened as binary so that the comparison sees the bytes exactly as stored.
    std::ifstream in(std::filesystem::path(DROVANEL_GAME_CONTENT_DIR) / path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is written but not checked in";
    std::stringstream shipped;
    shipped << in.rdbuf();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(shipped.str() == bytes) << path << " differs from what the generator writes: run generate_viewmodels";
  }
  // Nothing left over in the generator's own folders from an item it no longer makes.
  for (const char* folder : {"meshes/ViewModels", "animation/firstperson", "animation/controllers/firstperson"})
    for (const auto& [path, bytes] : testing::FilesUnder(std::filesystem::path(DROVANEL_GAME_CONTENT_DIR) / folder))
      EXPECT_TRUE(written.count(std::string(folder) + "/" + path))
          << folder << "/" << path << " is no longer generated";
}

}  // namespace
}  // namespace drovanel
