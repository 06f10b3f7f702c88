/*
 * Checks how ParseRichText turns marked-up label text into runs of one colour each: colour tags
 * nest and start new runs, bold tags vanish, and malformed tags stay as text.
 */
#include <gtest/gtest.h>

#include "platform/render/RichText.h"

namespace drovanel {
namespace {

TEST(RichTextTest, ColourTagsSplitRunsAndOtherTagsAreDropped) {
  const Color white{1, 1, 1, 0.5f};
  std::vector<TextRun> runs = ParseRichText("Got <b>2</b> <color=#00FF00>Wood <color=red>!</color></color> ok", white);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "Got 2 ");
  EXPECT_EQ(runs[0].color, white);
  EXPECT_EQ(runs[1].text, "Wood ");
  EXPECT_EQ(runs[1].color, (Color{0, 1, 0, 0.5f})) << "the label's alpha carries over";
  EXPECT_EQ(runs[2].text, "!");
  EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(runs[3].text, " ok");
  EXPECT_EQ(runs[3].color, white) << "back to the outer colour";
}

TEST(RichTextTest, WhatIsNotATagStaysText) {
  const Color c{1, 1, 1, 1};
  // Each text must come back whole as one run; the last has five hex digits, which make no colour.
  for (const char* text : {"a < b > c", "<color=nope>x", "<colour=red>x", "1 <2", "<color=#12345>x"}) {
    std::vector<TextRun> runs = ParseRichText(text, c);
    ASSERT_EQ(runs.size(), 1u) << text;
    EXPECT_EQ(runs[0].text, text);
  }
  EXPECT_EQ(ParseRichText("</color>x", c)[0].text, "x") << "a stray closing tag is dropped";
  // Tags with nothing between them leave no run, so a caller can't count on a first element.
  EXPECT_TRUE(ParseRichText("<b></b>", c).empty());
}

}  // namespace
}  // namespace drovanel
