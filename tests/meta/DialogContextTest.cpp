/*
 * Checks the dialog box that plays a list of phrases. ShowDialog() shows the first phrase and runs
 * its actions; each tap, or the optional auto-advance time, does the same for the next, and
 * reaching the last phrase closes the box at once, though it stays on screen for a moment. After
 * each phrase taps are locked for 1.5 s, which is why the tests wait 1.6 s between them. The order
 * of actions is read from `ran`, and the events reported tell a finished dialog from a skipped
 * one.
 */
#include "meta/DialogContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/MetaScreenFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// A dialog of `count` phrases "Name0"/"Text0", ... whose actions write their index into `ran`.
std::vector<Phrase> Phrases(int count, std::vector<int>& ran) {
  // Each action holds a reference to `ran`, which must outlive the dialog, and its own copy of the
  // index, since the loop variable is gone when the action runs.
  std::vector<Phrase> phrases;
  for (int i = 0; i < count; ++i)
    phrases.push_back({"Name" + std::to_string(i), "Text" + std::to_string(i), {[&ran, i] { ran.push_back(i); }}});
  return phrases;
}

class DialogContextTest : public testing::MetaScreenFixture {
 protected:
  DialogContextTest() {
    // Terms for up to five phrases, so that the check for missing terms stays quiet unless a test
    // names an unknown key.
    AddTerms(R"({"Name0": "A", "Name1": "B", "Name2": "C", "Name3": "D", "Name4": "E",
                 "Text0": "a", "Text1": "b", "Text2": "c", "Text3": "d", "Text4": "e"})");
    dialog = Host<DialogContext>("DialogContext", "Dialog");
  }
  DialogContext* dialog = nullptr;
  std::vector<int> ran;
};

TEST_F(DialogContextTest, TapsShowThePhrasesInOrderAndTheLastClosesTheBox) {
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DialogContext::I(), dialog);
  EXPECT_FALSE(dialog->IsEnabled());
  EXPECT_TRUE(dialog->IsHidden());
  dialog->ShowDialog(Phrases(3, ran));
  EXPECT_TRUE(dialog->IsEnabled());
  EXPECT_FALSE(dialog->IsHidden());
  std::vector<std::string> shown{dialog->NameKey() + "/" + dialog->TextKey()};
  for (int tap = 0; tap < 2; ++tap) {
    Seconds(1.6);
    dialog->OnClickCmd();
    shown.push_back(dialog->NameKey() + "/" + dialog->TextKey());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Name0/Text0", "Name1/Text1", "Name2/Text2"}));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(dialog->IsHidden()) << "the last phrase closes the box while it stays on screen";
  EXPECT_TRUE(dialog->IsEnabled());
  Seconds(1.1);
  EXPECT_FALSE(dialog->IsEnabled()) << "a second later the box is off";
  EXPECT_EQ(Reported("IntroStartSkipable"), 1);
  EXPECT_EQ(Reported("IntroFinish"), 1);
  EXPECT_EQ(Reported("IntroSkip"), 0);
}

TEST_F(DialogContextTest, ADoubleTapShowsOnePhrase) {
  dialog->ShowDialog(Phrases(5, ran));
  Seconds(1.6);
  dialog->OnClickCmd();
  Seconds(1.0);
  dialog->OnClickCmd();  // within the 1.5 s lock
  EXPECT_EQ(dialog->TextKey(), "Text1");
  // 1.0 s and 0.6 s make 1.6 s since phrase 1 was shown. The tap ignored in between did not
  // restart the lock, or this one would be refused too.
  Seconds(0.6);
  dialog->OnClickCmd();
  EXPECT_EQ(dialog->TextKey(), "Text2") << "1.5 s after the previous phrase a tap advances";
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

// A skip jumps from index 1 straight to index 4: the closing phrase's actions still run, because
// the game may depend on them, while those in between are left out.
TEST_F(DialogContextTest, SkippingRunsOnlyTheClosingPhrasesActions) {
  dialog->ShowDialog(Phrases(5, ran));
  Seconds(1.6);
  dialog->OnClickCmd();   // phrase 2 of 5 on screen
  dialog->SkipCommand();  // allowed while taps are blocked
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 4})) << "phrases 3 and 4 never run";
  EXPECT_TRUE(dialog->IsHidden());
  EXPECT_EQ(Reported("IntroSkip"), 1);
  EXPECT_EQ(Reported("IntroFinish"), 0);
  // Waits out the lock, so that the tap below is refused because the box is closed and not because
  // taps are blocked.
  Seconds(1.6);
  dialog->OnClickCmd();
  dialog->SkipCommand();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 4})) << "a closed box takes no tap and no skip";
  EXPECT_EQ(Reported("IntroSkip"), 1);
}

// A single phrase is first and last at once, so ShowDialog() itself runs the action, closes the
// box and reports the finish.
TEST_F(DialogContextTest, OnePhraseRunsItsActionAndClosesAtOnceAndSkipAfterwardsDoesNothing) {
  dialog->ShowDialog(Phrases(1, ran));
  EXPECT_EQ(dialog->TextKey(), "Text0");
  EXPECT_EQ(ran, (std::vector<int>{0}));
  EXPECT_TRUE(dialog->IsHidden());
  EXPECT_EQ(Reported("IntroFinish"), 1);
  dialog->SkipCommand();
  EXPECT_EQ(ran, (std::vector<int>{0})) << "the closing action ran once";
}

TEST_F(DialogContextTest, ADialogStartedDuringTheLockWaitsForATap) {
  dialog->ShowDialog(Phrases(1, ran));
  Seconds(1.2);  // closed, but the lock of its phrase still runs
  dialog->ShowDialog(Phrases(2, ran));
  EXPECT_TRUE(dialog->IsEnabled());
  EXPECT_FALSE(dialog->IsHidden());
  EXPECT_EQ(ran, (std::vector<int>{0})) << "the new first phrase is not shown yet";
  // 1.2 s and 0.4 s make 1.6 s since the first dialog's phrase, so its lock is over. The tap then
  // shows the new dialog's first phrase, not its second, and `ran` gets a second 0.
  Seconds(0.4);
  dialog->OnClickCmd();
  EXPECT_EQ(dialog->TextKey(), "Text0");
  EXPECT_EQ(ran, (std::vector<int>{0, 0}));
}

TEST_F(DialogContextTest, WithAnAutoAdvanceTimeTheDialogEndsWithoutATap) {
  dialog->ShowDialog(Phrases(3, ran), 4.f);
  // The second phrase comes at 4 s, between the checks at 3.9 s and 4.1 s. The tap at 4.1 s falls
  // into its lock and must not cancel the timer, so the third follows at about 8 s.
  Seconds(3.9);
  EXPECT_EQ(ran, (std::vector<int>{0}));
  Seconds(0.2);
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  dialog->OnClickCmd();  // still locked: ignored, and the dialog's own step stays
  Seconds(4.0);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(dialog->IsHidden());
}

TEST_F(DialogContextTest, AMissingTermIsReportedOnceAndItsKeyShown) {
  testing::LogCapture log;
  // Two phrases share the unknown key and the dialog is started twice, yet one report is expected.
  // The skip goes from phrase 0 to phrase 2, so phrase 1 is named in the log without having been
  // shown: the terms are checked ahead of display. Phrase numbers in the message start at 0.
  std::vector<Phrase> phrases = Phrases(2, ran);
  phrases[1].TextKey = "NoSuchTermKey";
  phrases.push_back({"Name0", "NoSuchTermKey", {}});
  dialog->ShowDialog(phrases);
  dialog->SkipCommand();
  // Lets the lock run out, so that the second start shows its first phrase at once.
  Seconds(2);
  dialog->ShowDialog(phrases);
  EXPECT_EQ(log.CountContaining("\"NoSuchTermKey\""), 1u);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "[DialogContext]: Phrase 1 of the dialog names the term"));
  EXPECT_EQ(dialog->TextKey(), "Text0") << "the dialog plays on";
}

// With no phrase there would be no last one to close the box, so it must not open at all.
TEST_F(DialogContextTest, AnEmptyDialogIsRefused) {
  testing::LogCapture log;
  dialog->ShowDialog({});
  EXPECT_FALSE(dialog->IsEnabled());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "A dialog without phrases"));
}

}  // namespace
}  // namespace drovanel
