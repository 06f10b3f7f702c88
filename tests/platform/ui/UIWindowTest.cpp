/*
 * Checks that a window shows, hides and reports its state once per change, and that a closed
 * window no longer catches the pointer. Two buttons share one spot, one inside the window and one
 * behind it, and they write to the same list of calls as the window's own events. That list shows
 * both who received a tap and in what order things happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/UiFixture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// A full-screen window with a button, over a button on the screen behind it.
class UIWindowTest : public UiFixture {
 protected:
  // The button behind is made first, so the window made after it lies on top and covers it while
  // open. The listeners are added last, so the list starts with what a test does.
  UIWindowTest() {
    behind = &Panel("Behind", nullptr, 0, 0, 100, 100).AddComponent<Button>();
    behind->OnClick().AddListener([this] { calls.push_back("behind clicked"); });
    GameObject& go = Panel("Window", nullptr, 0, 0, 800, 600);
    group = &go.AddComponent<CanvasGroup>();
    window = &go.AddComponent<UIWindow>();
    inside = &Panel("Yes", &go, 0, 0, 100, 100).AddComponent<Button>();
    inside->OnClick().AddListener([this] { calls.push_back("yes clicked"); });
    window->Opened().AddListener([this] { calls.push_back("opened"); });
    window->Closed().AddListener([this] { calls.push_back("closed"); });
  }
  // (50, 50) lies in both buttons. Press and release at one spot make a click, and the window's
  // state decides which button gets it.
  void Tap() {
    events->PointerDown({50, 50});
    events->PointerUp({50, 50});
  }
  Button* behind = nullptr;
  Button* inside = nullptr;
  CanvasGroup* group = nullptr;
  UIWindow* window = nullptr;
  std::vector<std::string> calls;
};

// Open and Close are each called twice but may be heard once. The first tap reaches the button
// inside, the second the one behind, and Toggle on a closed window opens it again.
TEST_F(UIWindowTest, OpeningAndClosingShowHideAndTellOnce) {
  window->Open();
  window->Open();
  EXPECT_TRUE(window->IsOpen());
  EXPECT_TRUE(window->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
  Tap();
  window->Close();
  window->Close();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(window->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  Tap();
  window->Toggle();
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "yes clicked", "closed", "behind clicked", "opened"}));
}

// The window's object stays active and still covers the button behind, so hiding it is left to its
// CanvasGroup. The inner button must follow the group's state, and the tap must fall through to
// the button behind.
TEST_F(UIWindowTest, AWindowThatStaysActiveWhenClosedLetsThePointerThrough) {
  window->SetDeactivateWhenClosed(false);
  window->Open();
  window->Close();
  EXPECT_TRUE(window->Object().ActiveSelf());
  EXPECT_FALSE(group->Interactable());
  EXPECT_FALSE(inside->IsInteractable());
  Tap();
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "closed", "behind clicked"}));
}

// Inventory gives no isOpen and so starts closed, while Hud asks to start open.
TEST(UIWindowSceneDataTest, TheStartStateIsAppliedQuietly) {
  ComponentRegistry registry;
  RegisterPlatformComponents(registry);
  World world(&registry);
  world.Scenes().BuildFromText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Inventory", "components": [{"type": "CanvasGroup"}, {"type": "UIWindow"}]},
      {"name": "Hud", "components": [{"type": "CanvasGroup"}, {"type": "UIWindow", "fields": {"isOpen": true}}]}]}]})",
                               "window test");
  Transform* root = world.Find("Canvas") ? &world.Find("Canvas")->GetTransform() : nullptr;
  ASSERT_NE(root, nullptr);
  // The search goes through the canvas's transform and must find Inventory although its object is
  // already inactive.
  UIWindow* inventory = root->Find("Inventory")->Object().GetComponent<UIWindow>();
  UIWindow* hud = root->Find("Hud")->Object().GetComponent<UIWindow>();
  EXPECT_FALSE(inventory->IsOpen());
  EXPECT_FALSE(inventory->Object().ActiveSelf()) << "a window closed at the start is hidden at the start";
  EXPECT_TRUE(hud->IsOpen());
  int opened = 0;
  // The listener can only be added once the scene is built, so the count covers the Open call
  // below and not the loading.
  inventory->Opened().AddListener([&] { ++opened; });
  inventory->Open();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(inventory->Object().ActiveInHierarchy());
  EXPECT_TRUE(inventory->IsOpen()) << "waking up on the first opening must not close it again";
}

}  // namespace
}  // namespace drovanel
