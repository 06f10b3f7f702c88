/*
 * Builds screens from JSON text and checks how bindings tie their widgets to a view context. One
 * way, a test sets observables on the context and looks at labels, images, activity, tweens or
 * copied rows; the other way, buttons and tweens run commands that raise counters on the context.
 * A test gets its root from Build, the context from Screen and widgets by name from Child.
 * Property changes are checked straight after Set, while tween progress, collection copies and
 * destruction are checked after stepping the world.
 */
#include "platform/ui/binding/Bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/binding/ContextScope.h"
#include "platform/ui/binding/TweenAnimation.h"
#include "platform/ui/binding/ViewContext.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// One element of the Rows collection. The name "Label" it exposes is the path the text setter in
// ROW asks for.
class RowContext : public ViewContext {
 public:
  explicit RowContext(std::string text) : label(std::move(text)) { Expose("Label", label); }
  Observable<std::string> label;
};

// The context the test screens name.
class BindingTestContext : public ViewContext {
 public:
  // The strings are the paths and commands that the JSON texts use; nothing ties them together at
  // compile time, so rename both sides. The commands capture `this`, so a context must not be
  // copied or moved.
  explicit BindingTestContext(Component& site) : ViewContext(site) {
    Expose("IsEnabled", isEnabled);
    Expose("IsOpened", isOpened);
    Expose("Title", title);
    Expose("Icon", icon);
    Expose("Rows", rows);
    Command("ClaimCmd", [this] { ++claims; });
    Command("OnAnimOver", [this] { ++animOver; });
    Command("OnShown", [this] { ++shown; });
  }
  // Counts into an int outside the context, because a test reads the number after the screen has
  // been destroyed.
  void Deactivate() override {
    if (deactivated) ++*deactivated;
  }

  Observable<bool> isEnabled{false};
  Observable<bool> isOpened{false};
  Observable<std::string> title{"start"};
  Observable<Sprite> icon;
  ObservableCollection<RowContext> rows;
  int claims = 0, animOver = 0, shown = 0;
  // Static because the context is made from its name in the JSON, which gives a test no chance to
  // hand the new object a pointer.
  static inline int* deactivated = nullptr;
};
// Makes the class available under the name that the ContextHost fields give.
DROVANEL_VIEW_CONTEXT(BindingTestContext);

// Window starts inactive so that IsEnabled has something to change. IsEnabled and IsOpened both
// aim at it: one sets its activity, the other plays its tween. Bindings with a `_target` act on
// the object with that id; those on Claim and Rows do without one.
constexpr const char* SCREEN = R"({"objects": [{"name": "Screen", "components": [
    {"type": "ContextHost", "fields": {"context": "BindingTestContext"}},
    {"type": "ActiveBinding", "fields": {"path": "IsEnabled", "_target": {"ref": "window"}}},
    {"type": "TweenOpenCloseBinding", "fields": {"path": "IsOpened", "_target": {"ref": "window"}}},
    {"type": "UiTextSetter", "fields": {"path": "Title", "_target": {"ref": "title"}}},
    {"type": "SpriteBinding", "fields": {"path": "Icon", "_target": {"ref": "icon"}}}],
  "children": [
    {"id": "window", "name": "Window", "active": false, "components": [
      {"type": "TweenAnimation", "fields": {"duration": 1, "easing": "linear", "animateScale": true, "fromScale": 0,
                                            "toScale": 1, "endCommand": "OnShown", "backCommand": "OnAnimOver"}}]},
    {"id": "title", "name": "Title", "components": [{"type": "Label"}]},
    {"id": "icon", "name": "Icon", "components": [{"type": "Image"}]},
    {"name": "Claim", "components": [{"type": "Button"}, {"type": "CommandButton", "fields": {"command": "ClaimCmd"}}]},
    {"name": "Rows", "components": [{"type": "CollectionBinding", "fields": {"path": "Rows", "itemTemplate": "BindingTestRow"}}]}
  ]}]})";

// The layout copied for each element of Rows. The second setter names a property RowContext lacks
// on purpose, to see how often that is reported.
constexpr const char* ROW = R"({"name": "BindingTestRow", "objects": [{"name": "Row", "components": [
    {"type": "Label"}, {"type": "UiTextSetter", "fields": {"path": "Label"}},
    {"type": "UiTextSetter", "fields": {"path": "NoSuchName"}}]}]})";

// Gives every test a fresh content folder holding the row layout, and a world that reads from it.
class BindingTest : public ::testing::Test {
 protected:
  BindingTest() {
    // An ofstream creates the file but not its folder, so the folder comes first.
    std::filesystem::create_directories(_content.Path() + "/templates");
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(_content.File("templates/BindingTestRow.json")) << ROW;
    BindingTestContext::deactivated = &deactivated;
  }
  // Runs before the members are destroyed. A context that is deactivated while the world goes down
  // then finds null and doesn't write to the dead counter.
  ~BindingTest() override { BindingTestContext::deactivated = nullptr; }

  // Answers the first root, or null when the text gave none. The step lets the new objects live
  // through a frame before a test looks at them.
  GameObject* Build(const std::string& text) {
    const std::vector<GameObject*> roots = world->Scenes().BuildFromText(text, "binding test");
    world.Step();
    return roots.empty() ? nullptr : roots.front();
  }
  // Passes a null root on, so a failed build stops at the test's ASSERT_TRUE. A root that isn't
  // null must have a ContextHost.
  BindingTestContext* Screen(GameObject* root) {
    return root ? root->GetComponent<ContextHost>()->ContextAs<BindingTestContext>() : nullptr;
  }
  // Finds inactive children too: Window is looked up before anything has shown it.
  GameObject* Child(GameObject* root, const std::string& name) {
    Transform* t = root->GetTransform().Find(name);
    return t ? &t->Object() : nullptr;
  }

  // Declared before the world, which takes its path, and so also removed after the world.
  testing::TempDir _content;
  testing::TestWorld world{_content.Path()};
  int deactivated = 0;
};

TEST_F(BindingTest, WidgetsShowTheirPropertiesAtOnceAndFollowEveryChange) {
  GameObject* root = Build(SCREEN);
  BindingTestContext* screen = Screen(root);
  ASSERT_TRUE(screen);
  Label* title = Child(root, "Title")->GetComponent<Label>();
  Image* icon = Child(root, "Icon")->GetComponent<Image>();
  // Nothing has been set yet: the binding has already shown the property's initial value.
  EXPECT_EQ(title->Text(), "start");
  EXPECT_FALSE(icon->Enabled()) << "no picture hides the image";
  screen->title.Set("Daily reward");
  screen->icon.Set(Sprite{"icons/Stone"});
  EXPECT_EQ(title->Text(), "Daily reward");
  EXPECT_EQ(icon->Sprite(), "icons/Stone");
  EXPECT_TRUE(icon->Enabled());
  EXPECT_FALSE(Child(root, "Window")->ActiveSelf());
  // The window follows without a step in between, like the title and the icon.
  screen->isEnabled.Set(true);
  EXPECT_TRUE(Child(root, "Window")->ActiveSelf());
}

TEST_F(BindingTest, AButtonCallsItsCommandByName) {
  GameObject* root = Build(SCREEN);
  BindingTestContext* screen = Screen(root);
  ASSERT_TRUE(screen);
  CommandButton* claim = Child(root, "Claim")->GetComponent<CommandButton>();
  // True means the context had a command of that name and ran it; each call counts.
  EXPECT_TRUE(claim->Execute());
  EXPECT_TRUE(claim->Execute());
  EXPECT_EQ(screen->claims, 2);
}

TEST_F(BindingTest, EachElementOfACollectionGetsItsOwnCopyOfTheItemLayout) {
  GameObject* root = Build(SCREEN);
  BindingTestContext* screen = Screen(root);
  ASSERT_TRUE(screen);
  // Starts before the first row is added, since that is when copies of the layout, with their
  // unknown name, come into being.
  testing::LogCapture log;
  screen->rows.Add(std::make_unique<RowContext>("Day1"));
  screen->rows.Add(std::make_unique<RowContext>("Day2"));
  screen->rows.Add(std::make_unique<RowContext>("Day3"));
  world.Step();
  CollectionBinding* list = Child(root, "Rows")->GetComponent<CollectionBinding>();
  std::vector<std::string> texts;
  // The copies stand in the order the elements were added.
  for (GameObject* row : list->Items()) texts.push_back(row->GetComponent<Label>()->Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"Day1", "Day2", "Day3"}));
  // Each copy follows its own element.
  screen->rows.At(1)->label.Set("x10");
  // Only adding and clearing are followed by a step here; a change inside an element reaches its
  // label within Set.
  EXPECT_EQ(list->Items()[1]->GetComponent<Label>()->Text(), "x10");
  // The unknown name of the item layout is reported once for all three copies.
  EXPECT_EQ(log.CountContaining("\"NoSuchName\""), 1u);
  screen->rows.Clear();
  world.Step();
  EXPECT_TRUE(list->Items().empty());
}

TEST_F(BindingTest, UnknownNamesAndWrongKindsAreReportedOnceAndLeaveTheBindingIdle) {
  // Must come before Build, because names are looked up and reported while the screen comes to
  // life.
  testing::LogCapture log;
  GameObject* root = Build(R"({"objects": [{"name": "Screen", "components": [
      {"type": "ContextHost", "fields": {"context": "BindingTestContext"}}], "children": [
      {"name": "A", "components": [{"type": "Label"}, {"type": "UiTextSetter", "fields": {"path": "Titel"}}]},
      {"name": "B", "components": [{"type": "Label"}, {"type": "UiTextSetter", "fields": {"path": "Titel"}}]},
      {"name": "C", "components": [{"type": "Label"}, {"type": "UiTextSetter", "fields": {"path": "IsOpened"}}]},
      {"name": "D", "components": [{"type": "Button"}, {"type": "CommandButton", "fields": {"command": "Nope"}}]}]}]})");
  ASSERT_TRUE(Screen(root));
  // A and B both ask for the misspelt name, yet there is one message for the two.
  EXPECT_EQ(log.CountContaining("\"Titel\""), 1u);
  // C's path exists, but IsOpened holds a bool and a text setter wants a string.
  EXPECT_EQ(log.CountContaining("a bool, but needs a string"), 1u);
  EXPECT_FALSE(Child(root, "A")->GetComponent<UiTextSetter>()->IsBound());
  CommandButton* button = Child(root, "D")->GetComponent<CommandButton>();
  // Every press fails, but the second adds no further message.
  EXPECT_FALSE(button->Execute());
  EXPECT_FALSE(button->Execute());
  EXPECT_EQ(log.CountContaining("\"Nope\""), 1u);
}

TEST_F(BindingTest, AnUnknownContextClassIsOneErrorAndTheScreenStaysIdle) {
  testing::LogCapture log;
  GameObject* root = Build(R"({"objects": [{"name": "Screen", "components": [
      {"type": "ContextHost", "fields": {"context": "NoSuchContext"}}], "children": [
      {"name": "A", "components": [{"type": "Label"}, {"type": "UiTextSetter", "fields": {"path": "Title"}}]}]}]})");
  // The unknown class doesn't stop the objects from being built; the host is simply left without a
  // context.
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetComponent<ContextHost>()->Owned(), nullptr);
  EXPECT_EQ(log.CountContaining("NoSuchContext"), 1u);
}

TEST_F(BindingTest, TheScreensEndDeactivatesItsContextAndItsBindingsLetGo) {
  GameObject* root = Build(SCREEN);
  BindingTestContext* screen = Screen(root);
  ASSERT_TRUE(screen);
  // Gives the collection a live copy, so the screen goes down with bindings at work inside the row
  // as well.
  screen->rows.Add(std::make_unique<RowContext>("Day1"));
  world.Step();
  world->Destroy(*root);
  world.Step();
  // Exactly one: the context is told of its end, and not told twice.
  EXPECT_EQ(deactivated, 1);
}

// The open/close tween: opening plays from the start state whatever it shows, closing plays back
// from where it stands, and each end tells the context.
TEST_F(BindingTest, OpeningRestartsTheTweenAndClosingPlaysItBackFromWhereItStands) {
  GameObject* root = Build(SCREEN);
  BindingTestContext* screen = Screen(root);
  ASSERT_TRUE(screen);
  TweenAnimation* tween = Child(root, "Window")->GetComponent<TweenAnimation>();
  EXPECT_FLOAT_EQ(tween->Progress(), 0);
  // Showing and opening are separate: the first makes the window active, the second starts its
  // tween.
  screen->isEnabled.Set(true);
  screen->isOpened.Set(true);
  // 30 steps of 0.01 s on a linear tween of 1 s give 0.3. The tolerance allows for a step or two
  // of difference.
  world.Step(30, 0.01f);
  EXPECT_NEAR(tween->Progress(), 0.3f, 0.02f);
  screen->isOpened.Set(false);
  // Ten steps backwards take 0.1 off the 0.3.
  world.Step(10, 0.01f);
  EXPECT_NEAR(tween->Progress(), 0.2f, 0.02f) << "back from where it stood";
  screen->isOpened.Set(true);
  // The jump from 0.2 back to 0 happens within Set, before any step.
  EXPECT_FLOAT_EQ(tween->Progress(), 0) << "opening starts from the start state";
  // 1.2 s, comfortably more than the tween's 1 s, so it reaches its end.
  world.Step(120, 0.01f);
  // One, not two: the first opening was turned back at 0.3 and never reached its end. The closing
  // was cut short as well, so the back command hasn't run.
  EXPECT_EQ(screen->shown, 1);
  EXPECT_EQ(screen->animOver, 0);
  screen->isOpened.Set(false);
  world.Step(120, 0.01f);
  EXPECT_EQ(screen->animOver, 1);
  // Played back fully, the window stands at `fromScale` again.
  EXPECT_FLOAT_EQ(Child(root, "Window")->GetTransform().LocalScale().x, 0);
}

// The play and play-stop bindings on one tween each.
TEST_F(BindingTest, PlayAndPlayStopBindingsRestartOnTrueAndDifferOnFalse) {
  // Neither play binding names a target, so each drives the tween on its own object. Both follow
  // IsOpened, which makes the two directly comparable.
  GameObject* root = Build(R"({"objects": [{"name": "Screen", "components": [
      {"type": "ContextHost", "fields": {"context": "BindingTestContext"}}], "children": [
      {"name": "Play", "components": [{"type": "TweenAnimation", "fields": {"duration": 1, "easing": "linear"}},
                                      {"type": "TweenPlayBinding", "fields": {"path": "IsOpened"}}]},
      {"name": "PlayStop", "components": [{"type": "TweenAnimation", "fields": {"duration": 1, "easing": "linear"}},
                                          {"type": "TweenPlayStopBinding", "fields": {"path": "IsOpened"}}]}]}]})");
  BindingTestContext* screen = Screen(root);
  ASSERT_TRUE(screen);
  TweenAnimation* play = Child(root, "Play")->GetComponent<TweenAnimation>();
  TweenAnimation* playStop = Child(root, "PlayStop")->GetComponent<TweenAnimation>();
  screen->isOpened.Set(true);
  world.Step(40, 0.01f);
  screen->isOpened.Set(false);
  EXPECT_TRUE(play->IsPlaying()) << "false leaves a played tween alone";
  EXPECT_FALSE(playStop->IsPlaying()) << "false pauses a play-stop tween";
  // Kept to show that the paused tween doesn't move at all during the next ten steps, while the
  // other goes on from 0.4 to 0.5.
  const float paused = playStop->Progress();
  EXPECT_NEAR(paused, 0.4f, 0.02f);
  world.Step(10, 0.01f);
  EXPECT_FLOAT_EQ(playStop->Progress(), paused);
  EXPECT_NEAR(play->Progress(), 0.5f, 0.02f);
  screen->isOpened.Set(true);
  EXPECT_FLOAT_EQ(play->Progress(), 0);
  EXPECT_FLOAT_EQ(playStop->Progress(), 0) << "true again restarts rather than resumes";
}

}  // namespace
}  // namespace drovanel
