/*
 * Reads whole JSON documents through ContentDocument and checks what is reported when they are
 * wrong. A problem goes to the logger passed to the constructor and into a list that TakeErrors
 * hands over and empties. Text that is not one object yields no document, while an unknown key is
 * reported and the document is still returned.
 */
#include "platform/json/ContentDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovanel::json {
namespace {

TEST(ContentDocumentTest, ADocumentThatIsNotOneObjectIsRefusedWithTheFileAndTheConsequence) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"{\"a\": ", "things.json: not a JSON document ("},
      {"", "things.json: not a JSON document ("},
      {"[1, 2]", "things.json: expected a JSON object, got array; nothing is loaded"},
      {"\"text\"", "things.json: expected a JSON object, got string; nothing is loaded"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> logged;
    ContentDocument doc("things.json", [&](const std::string& m) { logged.push_back(m); });
    EXPECT_FALSE(doc.ReadObject(c.text, {"a"}, "nothing is loaded").has_value()) << c.text;
    const std::vector<std::string> errors = doc.TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.text;
    // rfind with position 0 is a starts-with test; for text that does not parse, the parser's own
    // wording after the bracket is left open.
    EXPECT_EQ(errors[0].rfind(c.problem, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("nothing is loaded"), std::string::npos) << errors[0];
    EXPECT_EQ(logged, errors) << "every problem is logged as it is found";
    EXPECT_TRUE(doc.TakeErrors().empty()) << "taken once";
  }
}

TEST(ContentDocumentTest, UnknownMembersAreProblemsButTheDocumentIsKept) {
  // A null logger is accepted; the problem still reaches TakeErrors.
  ContentDocument doc("things.json", nullptr);
  const auto document = doc.ReadObject(R"({"Surfaces": [], "colour": 1, "default": 2})", {"surfaces", "default"}, "-");
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ(document->size(), 3u);
  EXPECT_EQ(doc.TakeErrors(), std::vector<std::string>{"things.json: key \"colour\": unknown key"})
      << "keys match whatever their letter case";
}

}  // namespace
}  // namespace drovanel::json
