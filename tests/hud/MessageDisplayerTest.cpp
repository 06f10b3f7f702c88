/*
 * Checks three kinds of on-screen message: stacked rows that wait and fade on their own, a single
 * notice line, and a notice for hunger or thirst. The fixture builds the HUD from scene text, so
 * the displayer gets its template and notices through references as it would from a scene file.
 * Rows are timed one by one, while the two notices are faded by animations and accept a new
 * message only when invisible or forced. The tests advance time by whole frames and read texts,
 * colours and alpha.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/MessageDisplayer.h"
#include "hud/StatsMessageController.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

constexpr Color RED{1, 0, 0, 1};

// The overlay as the game scene lays it out: a column of messages holding the row template (a
// transparency group with a layout height and a text), the notice line, and the vital-damage
// notice, on the game's content (its notice animations).
class MessageDisplayerTest : public ::testing::Test {
 protected:
  // The world is opened on the game's content folder because the two animators below name
  // controllers that are loaded from it.
  MessageDisplayerTest() : world(DROVANEL_GAME_CONTENT_DIR) {
    // The "ref" fields name objects by their "id", which is how the displayer finds the row
    // template, the notice and the vital notice.
    const auto roots = world->Scenes().BuildFromText(R"({"objects": [
      {"id": "hud", "name": "HUD", "components": [{"type": "RectTransform"}], "children": [
        {"id": "column", "name": "Messages", "components": [{"type": "RectTransform"}], "children": [
          {"id": "row", "name": "MessageRow", "components": [
             {"type": "RectTransform", "fields": {"sizeDelta": [400, 30]}},
             {"type": "CanvasGroup"}, {"type": "LayoutElement", "fields": {"preferredHeight": 30}}],
           "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                                                        {"type": "Label", "fields": {"fontSize": 22}}]}]}]},
        {"id": "notice", "name": "Notice", "components": [
          {"type": "RectTransform"}, {"type": "Label", "fields": {"color": [1, 1, 1, 0]}},
          {"type": "Animator", "fields": {"controller": "hud/Notice"}}]},
        {"id": "stats", "name": "StatsNotice", "components": [
          {"type": "RectTransform"}, {"type": "CanvasGroup", "fields": {"alpha": 0}},
          {"type": "Animator", "fields": {"controller": "hud/StatsNotice"}},
          {"type": "StatsMessageController", "fields": {
            "m_Icon": {"ref": "icon"}, "m_Text": {"ref": "statsText"}, "m_Animator": {"ref": "stats"},
            "m_HungerIcon": "ui/hud/hunger", "m_ThirstIcon": "ui/hud/thirst"}}],
         "children": [
           {"id": "icon", "name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"id": "statsText", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]},
        {"name": "Displayer", "components": [{"type": "MessageDisplayer", "fields": {
          "m_MessageTemplate": {"ref": "row"}, "m_SimpleMessage": {"ref": "notice"},
          "m_StatsMessage": {"ref": "stats"}}}]}]}]})",
                                                     "hud.json");
    EXPECT_EQ(roots.size(), 1u);
    displayer = MessageDisplayer::Instance();
    column = world->Find("Messages");
    notice = world->Find("Notice")->GetComponent<Label>();
    statsNotice = world->Find("StatsNotice")->GetComponent<StatsMessageController>();
    // The first frame hides the row template, which Rows relies on to leave it out.
    world.Step();
  }

  // The shown rows (the template is hidden), top to bottom.
  std::vector<GameObject*> Rows() const {
    // Skips inactive children, which leaves out the template, and rows already marked for
    // destruction but not yet removed. The order is that of the column's children.
    std::vector<GameObject*> rows;
    for (Transform* child : column->GetTransform().Children())
      if (child->Object().ActiveSelf() && !child->Object().IsDestroyPending()) rows.push_back(&child->Object());
    return rows;
  }
  static std::string TextOf(GameObject* row) { return row->GetComponentInChildren<Label>()->Text(); }
  // Adds half a frame before cutting to a whole number, so a quotient that comes out just under a
  // whole count does not lose a frame.
  void Run(float seconds) { world.Step(static_cast<int>(seconds / testing::TestWorld::FRAME + 0.5f)); }

  testing::TestWorld world;
  MessageDisplayer* displayer = nullptr;
  GameObject* column = nullptr;
  Label* notice = nullptr;
  StatsMessageController* statsNotice = nullptr;
};

TEST_F(MessageDisplayerTest, TheTemplateIsHiddenOnTheFirstFrame) {
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(IMessageDisplayer::Find(), displayer);
}

// Each message stays 3 s, then loses 0.3 of alpha per second: gone 3 + 1 / 0.3 s after it came.
TEST_F(MessageDisplayerTest, StackedMessagesFadeOnTime) {
  displayer->PushMessage("+1 Stone");
  Run(1);
  displayer->PushMessage("+2 Log", RED, 40);
  std::vector<GameObject*> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TextOf(rows[0]), "+1 Stone");
  EXPECT_EQ(TextOf(rows[1]), "+2 Log") << "the newest at the end";
  EXPECT_EQ(rows[0]->GetComponentInChildren<Label>()->GetColor(), MessageDisplayer::DEFAULT_BASE_COLOR);
  EXPECT_EQ(rows[1]->GetComponentInChildren<Label>()->GetColor(), RED);
  // The height passed in replaces the template's 30.
  EXPECT_EQ(rows[1]->GetComponent<LayoutElement>()->PreferredHeight(), 40);

  // The first row has faded for 0.5 s, so its alpha is about 1 - 0.5 * 0.3 = 0.85; the second is
  // only 2.5 s old and still waiting.
  Run(2.5f);  // 3.5 s after the first
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_LT(rows[0]->GetComponent<CanvasGroup>()->Alpha(), 1.f) << "the first is fading";
  EXPECT_EQ(rows[1]->GetComponent<CanvasGroup>()->Alpha(), 1.f) << "the second still waits";
  // At 6.2 s the first row is down to about 1 - 3.2 * 0.3 = 0.04, just before its end at 6.33 s.
  Run(2.7f);  // 6.2 s after the first
  EXPECT_EQ(Rows().size(), 2u);
  Run(0.3f);  // 6.5 s
  // Read again because the first row is gone and the pointer kept to it must no longer be used.
  rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(TextOf(rows[0]), "+2 Log");
  // The second row was 5.5 s old, so this takes it to 6.2 s and the next run to 6.5 s, past its
  // own end.
  Run(0.7f);  // 6.2 s after the second
  EXPECT_EQ(Rows().size(), 1u);
  Run(0.3f);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(MessageDisplayerTest, ATranslucentColourStartsTheRowLessOpaque) {
  displayer->PushMessage("faint", Color{0, 1, 0, 0.3f});
  ASSERT_EQ(Rows().size(), 1u);
  // The colour's alpha goes to the group of the whole row, not to the text, so the two are not
  // multiplied together.
  EXPECT_FLOAT_EQ(Rows()[0]->GetComponent<CanvasGroup>()->Alpha(), 0.3f);
  EXPECT_EQ(Rows()[0]->GetComponentInChildren<Label>()->GetColor().a, 1) << "the text itself is opaque";
  // 3 s of waiting and 1 s of fading, with 0.1 s to spare.
  Run(3 + 1.1f);
  EXPECT_TRUE(Rows().empty()) << "0.3 of alpha is gone after 1 s of fading";
}

TEST_F(MessageDisplayerTest, TheNoticeIsReplacedOnlyOnceItFadedOrWhenForced) {
  displayer->ShowMessage("Too close");
  EXPECT_EQ(notice->Text(), "Too close");
  EXPECT_EQ(notice->GetColor(), MessageDisplayer::DEFAULT_BASE_COLOR);
  EXPECT_TRUE(notice->Object().ActiveSelf());
  Run(1);
  // Not forced, so this message is dropped while the earlier one can still be seen.
  displayer->ShowMessage("Inventory full");
  EXPECT_EQ(notice->Text(), "Too close") << "still visible";
  displayer->ShowMessage("Inventory full", RED, true);
  EXPECT_EQ(notice->Text(), "Inventory full");
  EXPECT_EQ(notice->GetColor(), RED);
  Run(1);
  EXPECT_GT(notice->GetColor().a, 0.f) << "the animation holds it a while";
  // Four seconds in all since the forced message, by which time the animation has brought the
  // alpha to 0.
  Run(3);
  EXPECT_EQ(notice->GetColor().a, 0.f) << "the notice animation faded it";
  displayer->ShowMessage("Too dark", Color{0, 0, 1, 0.2f});
  EXPECT_EQ(notice->Text(), "Too dark");
  // The alpha of 0.2 is replaced by 1: unlike a row, the notice starts opaque whatever the colour
  // says, and its animation alone fades it.
  EXPECT_EQ(notice->GetColor(), (Color{0, 0, 1, 1}));
}

TEST_F(MessageDisplayerTest, TheVitalNoticeNamesTheVitalWithItsIcon) {
  // 0 stands for hunger and 1 for thirst, as the texts and icons below show.
  displayer->ShowStatsMessage(0);
  Run(0.5f);
  // Looked up below the notice itself, since the message rows also have a child named Text.
  const Label* text = world->Find("StatsNotice")->GetTransform().Find("Text")->Object().GetComponent<Label>();
  const Image* icon = world->Find("StatsNotice")->GetTransform().Find("Icon")->Object().GetComponent<Image>();
  EXPECT_EQ(text->Text(), "You are starving!");
  EXPECT_EQ(icon->Sprite(), "ui/hud/hunger");
  EXPECT_GT(statsNotice->Alpha(), 0.f);
  displayer->ShowStatsMessage(1);
  EXPECT_EQ(icon->Sprite(), "ui/hud/hunger") << "not while the first is visible";
  displayer->ShowStatsMessage(1, RED, true);
  EXPECT_EQ(text->Text(), "You are dying of thirst!");
  EXPECT_EQ(icon->Sprite(), "ui/hud/thirst");
  EXPECT_EQ(text->GetColor(), RED);
  Run(4);
  EXPECT_EQ(statsNotice->Alpha(), 0.f);
  // The notice has faded to 0, so a new one is accepted without being forced.
  displayer->ShowStatsMessage(0);
  EXPECT_EQ(icon->Sprite(), "ui/hud/hunger");
}

}  // namespace
}  // namespace drovanel
