/*
 * Runs tables of raw text through logtext::Escape and logtext::Quote and compares the results byte
 * for byte. Escape turns control characters and malformed UTF-8 into visible escapes and leaves
 * other text as it is. Quote also shortens: it cuts the raw text at a byte limit, escapes what is
 * left and adds the full length. Both suites take the test name from the name field of each row.
 */
#include "platform/log/LogText.h"

#include <gtest/gtest.h>

#include <string>

namespace drovanel {
namespace {

// The name becomes part of the test's name, so it must be unique in its table and made of letters
// and digits. The texts are std::string because one of them contains a NUL.
struct EscapeCase {
  const char* name;
  std::string text;
  std::string logged;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, OutsideTextCanNeitherBreakTheLineNorDriveTheTerminal) {
  const EscapeCase& c = GetParam();
  const std::string logged = logtext::Escape(c.text);
  EXPECT_EQ(logged, c.logged);
  // Whatever came in, what goes out is one line of printable text...
  for (unsigned char ch : logged) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << static_cast<int>(ch);
  // ...and escaping it again changes nothing.
  EXPECT_EQ(logtext::Escape(logged), logged);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeTest,
    ::testing::Values(EscapeCase{"PlainTextStays", "Server [http://host/api] error: HTTP 500",
                                 "Server [http://host/api] error: HTTP 500"},
                      EscapeCase{"LineBreaksCantForgeALine", "ok\n[error] forged\r\n", "ok\\n[error] forged\\r\\n"},
                      EscapeCase{"TabsAreShown", "a\tb", "a\\tb"},
                      EscapeCase{"EscapeSequencesCantColourTheTerminal", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
                      EscapeCase{"NulAndDeleteAreShown", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                      EscapeCase{"WellFormedUtf8Stays",
                                 "Gr\xc3\xbc\xc3\x9f"
                                 "e \xe2\x82\xac \xf0\x9f\xa6\x96",
                                 "Gr\xc3\xbc\xc3\x9f"
                                 "e \xe2\x82\xac \xf0\x9f\xa6\x96"},
                      EscapeCase{"C1ControlsAreShown",
                                 "a\xc2\x9b"
                                 "31mb\xc2\x85",
                                 "a\\u009b31mb\\u0085"},
                      EscapeCase{"UnicodeLineAndDirectionControlsAreShown", "x\xe2\x80\xa8y\xe2\x80\xaez\xe2\x81\xa6",
                                 "x\\u2028y\\u202ez\\u2066"},
                      EscapeCase{"ARawC1ByteIsNotUtf8",
                                 "a\x9b"
                                 "31m",
                                 "a\\x9b31m"},
                      EscapeCase{"StrayContinuationBytes", "\x80\xbf", "\\x80\\xbf"},
                      EscapeCase{"OverlongForms", "\xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf",
                                 "\\xc0\\xaf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
                      EscapeCase{"Surrogates", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                      EscapeCase{"BeyondTheLastCodePoint", "\xf4\x90\x80\x80 \xf8\x88\x80\x80\x80",
                                 "\\xf4\\x90\\x80\\x80 \\xf8\\x88\\x80\\x80\\x80"},
                      EscapeCase{"ATruncatedSequenceAtTheEnd", "ok\xe2\x82", "ok\\xe2\\x82"},
                      EscapeCase{"ATruncatedSequenceBeforeText", "\xe2\x82z", "\\xe2\\x82z"},
                      EscapeCase{"ABackslashStaysABackslash", "C:\\games\\x1b", "C:\\games\\x1b"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit counts bytes of the raw text, before escaping, so the quoted result can be longer than
// it.
struct QuoteCase {
  const char* name;
  std::string text;
  size_t limit;
  std::string quoted;
};

class QuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTest, LongTextIsCutBeforeACharacterAndSaysHowLongItWas) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(logtext::Quote(c.text, c.limit), c.quoted);
}

// "ab", a three-byte character and "cd" make 7 bytes. A limit of 4 falls inside the character, so
// the cut moves back to 2. Text of exactly the limit is not cut and gets no length.
INSTANTIATE_TEST_SUITE_P(Texts, QuoteTest,
                         ::testing::Values(QuoteCase{"ShortTextIsWhole", "{\"a\": 1}", 20, "{\"a\": 1}"},
                                           QuoteCase{"TextOfTheLimitIsWhole", "12345", 5, "12345"},
                                           QuoteCase{"LongTextIsCut", "1234567890", 4, "1234... (10 bytes)"},
                                           QuoteCase{"TheCutIsEscapedToo", "\n\n\n\n\n\n", 3, "\\n\\n\\n... (6 bytes)"},
                                           QuoteCase{"ACharacterIsNeverSplit",
                                                     "ab\xe2\x82\xac"
                                                     "cd",
                                                     4, "ab... (7 bytes)"},
                                           QuoteCase{"ABadByteCountsAsOne",
                                                     "ab\xff"
                                                     "cd",
                                                     3, "ab\\xff... (5 bytes)"},
                                           QuoteCase{"EmptyTextIsEmpty", "", 10, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuoteTest, TheDefaultLimitKeepsAHugeBodyToAFewHundredCharacters) {
  const std::string body(5 * 1024 * 1024, '\x1b');
  const std::string quoted = logtext::Quote(body);
  // Each escape byte grows to four characters, hence the factor 4. The 32 leaves room for "...
  // (5242880 bytes)", which takes 19.
  EXPECT_LE(quoted.size(), 4 * logtext::QUOTE_LIMIT + 32);
  EXPECT_NE(quoted.find("(5242880 bytes)"), std::string::npos) << quoted.substr(0, 64);
}

}  // namespace
}  // namespace drovanel
