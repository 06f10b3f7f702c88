/*
 * Checks how the game state is filled from JSON text and written back. Filling works on an
 * existing state: sections named in the text are replaced by newly built records, absent sections
 * stay, and a text of the wrong shape throws without changing anything. Writing gives compact text
 * in a fixed key order with short decimals, and reading that text again must yield an equal state.
 * Most tests compare whole states, so a change in an unrelated member shows as well.
 */
#include "config/GameStateJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/DefaultGameState.h"
#include "platform/json/Json.h"
#include "testkit/CaseName.h"

namespace drovanel {
namespace {

// The same seed is used for each call, so tests that need a filled state start from the same kind
// of content.
GameStateDto Defaults() { return BuildDefaultGameState(DEFAULT_GAMESTATE_SEED); }

// Replacement works per top-level section, not per member: giving pointsPerLevel alone also resets
// the rest of inGameConfig, while playerConfig, not named in the text, stays.
TEST(GameStateJsonTest, MembersPresentAreBuiltAnewAndMembersAbsentKeepTheirValues) {
  GameStateDto state = Defaults();
  const GameStateDto before = state;
  FillFromJsonText(state, R"({"inGameConfig":{"pointsPerLevel":7},"startConfig":{"startItems":[{"itemName":"Rope","itemCount":2}]}})");

  // A present record is a new record: what the text leaves out is at the new record's value.
  EXPECT_EQ(state.inGameConfig.pointsPerLevel, 7);
  EXPECT_TRUE(state.inGameConfig.xpPerLevel.empty());
  EXPECT_EQ(state.inGameConfig.magicRespawnPrice, 0);
  // A list in the text replaces the whole list.
  EXPECT_EQ(state.startConfig.startItems, (std::vector<SimpleItemDto>{{"Rope", 2}}));
  // Everything else is untouched.
  EXPECT_EQ(state.meleeConfig, before.meleeConfig);
  EXPECT_EQ(state.playerConfig, before.playerConfig);
  EXPECT_EQ(state.packsConfig, before.packsConfig);
  EXPECT_EQ(state.adConfig, before.adConfig);
}

TEST(GameStateJsonTest, KeysMatchExactlyFirstThenWithoutRegardToCase) {
  GameStateDto state;
  // "MaxHealth" has no exact partner, so it is matched without regard to case. For pointsPerLevel
  // both spellings are present, and the exact one wins with 2 over the 1 that stands before it.
  FillFromJsonText(state, R"({"PLAYERCONFIG":{"MaxHealth":50,"staminadepletionspeed":1.5},
                              "inGameConfig":{"POINTSPERLEVEL":1,"pointsPerLevel":2}})");
  EXPECT_EQ(state.playerConfig.maxHealth, 50.f);
  EXPECT_EQ(state.playerConfig.staminaDepletionSpeed, 1.5f);
  EXPECT_EQ(state.inGameConfig.pointsPerLevel, 2);
}

TEST(GameStateJsonTest, UnknownKeysAreIgnored) {
  GameStateDto state;
  FillFromJsonText(state, R"({"weather":{"rain":true},"inGameConfig":{"pointsPerLevel":3,"colour":"red"}})");
  // Comparing with a new state that has this one member set shows that the unknown keys, at the
  // top and inside a section, changed nothing else.
  GameStateDto expected;
  expected.inGameConfig.pointsPerLevel = 3;
  EXPECT_EQ(state, expected);
}

TEST(GameStateJsonTest, NullNestedRecordMeansNoRecord) {
  GameStateDto state = Defaults();
  // The defaults must hold this sub-record, or its absence after the fill would prove nothing.
  ASSERT_TRUE(state.playerConfig.healthRegeneration.has_value());
  FillFromJsonText(state, R"({"playerConfig":{"maxHealth":10,"healthRegeneration":null}})");
  EXPECT_FALSE(state.playerConfig.healthRegeneration.has_value());
  // A new player record has none of its four sub-records.
  EXPECT_FALSE(state.playerConfig.staminaRegeneration.has_value());
  EXPECT_FALSE(state.playerConfig.thirstDepletion.has_value());
}

// Texts that must be refused, and a piece of the error that tells where.
struct BadCase {
  const char* text;
  const char* where;
};

class GameStateJsonRejectTest : public ::testing::TestWithParam<BadCase> {};

// A refused text must have no partial effect. The state starts from the defaults rather than
// empty, so a section replaced before the error was found would make the final comparison fail.
TEST_P(GameStateJsonRejectTest, ThrowsNamingThePathAndLeavesTheRecordAsItWas) {
  GameStateDto state = Defaults();
  const GameStateDto before = state;
  try {
    FillFromJsonText(state, GetParam().text);
    // FAIL records the failure and returns from the test, so a text that is wrongly accepted is
    // reported by its content.
    FAIL() << "accepted " << GetParam().text;
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().where), std::string::npos) << e.what();
  }
  EXPECT_EQ(state, before);
}

// Number kinds are strict for integers: 3.9 and 3.0 are both refused, and so is a value one beyond
// either end of the signed 32-bit range. A bool does not pass as a number, nor a number as a bool.
// Paths count list entries from 0, so the second animal is animals[1]. An error at the outermost
// value is reported as "(document)", and text that does not parse as "not JSON".
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, GameStateJsonRejectTest,
    ::testing::Values(
        BadCase{R"({"inGameConfig":{"pointsPerLevel":3.9}})", "inGameConfig.pointsPerLevel"},
        BadCase{R"({"inGameConfig":{"pointsPerLevel":3.0}})", "inGameConfig.pointsPerLevel"},
        BadCase{R"({"playerConfig":{"maxHealth":true}})", "playerConfig.maxHealth"},
        BadCase{R"({"inGameConfig":{"showMoreApps":1}})", "inGameConfig.showMoreApps"},
        BadCase{R"({"inGameConfig":{"magicRespawnPrice":2147483648}})", "inGameConfig.magicRespawnPrice"},
        BadCase{R"({"inGameConfig":{"magicRespawnPrice":-2147483649}})", "inGameConfig.magicRespawnPrice"},
        BadCase{R"({"inGameConfig":{"xpPerLevel":[1,"2"]}})", "inGameConfig.xpPerLevel[1]"},
        BadCase{R"({"outGameConfig":{"apiServer":5}})", "outGameConfig.apiServer"},
        BadCase{R"({"animalsConfig":{"animals":[{"name":"A"},{"reward":{}}]}})", "animalsConfig.animals[1].reward"},
        BadCase{R"({"packsConfig":{"packs":[{"commonItems":[{"itemCount":"x"}]}]}})",
                "packsConfig.packs[0].commonItems[0].itemCount"},
        BadCase{R"({"meleeConfig":[]})", "meleeConfig"},
        BadCase{R"({"playerConfig":{"hungerDepletion":5}})", "playerConfig.hungerDepletion"},
        BadCase{R"({"adConfig":{"providersManager":{"adProvidersiOS":[{"identifiers":[1]}]}}})",
                "adConfig.providersManager.adProvidersiOS[0].identifiers[0]"},
        BadCase{R"([{"inGameConfig":{}}])", "(document)"},
        BadCase{R"({"inGameConfig":)", "not JSON"}),
    [](const auto& info) { return testing::NumberedCaseName(info.index, info.param.where); });

// These are the last values accepted; the rejected cases above lie exactly one beyond each of
// them.
TEST(GameStateJsonTest, IntegersAcceptTheWholeSigned32BitRange) {
  GameStateDto state;
  FillFromJsonText(state, R"({"inGameConfig":{"pointsPerLevel":-2147483648,"magicRespawnPrice":2147483647}})");
  EXPECT_EQ(state.inGameConfig.pointsPerLevel, INT32_MIN);
  EXPECT_EQ(state.inGameConfig.magicRespawnPrice, INT32_MAX);
}

// The leniency goes one way: 120 fills a float member, whereas 3.0 does not fill an integer
// member.
TEST(GameStateJsonTest, FloatsAcceptIntegersInTheText) {
  GameStateDto state;
  FillFromJsonText(state, R"({"playerConfig":{"maxHealth":120}})");
  EXPECT_EQ(state.playerConfig.maxHealth, 120.f);
}

TEST(GameStateJsonTest, WrittenDocumentReadsBackEqual) {
  const GameStateDto original = Defaults();
  const std::string text = ToJsonText(original);
  GameStateDto read;
  FillFromJsonText(read, text);
  EXPECT_EQ(read, original);
  // Equal text on the second writing shows that the short decimals lose nothing and that the
  // output depends on the values alone.
  EXPECT_EQ(ToJsonText(read), text);
}

TEST(GameStateJsonTest, NewDocumentReadsBackEqual) {
  const GameStateDto empty;
  // The target starts out filled, so lists and sub-records from the defaults must be cleared by
  // what an empty state writes; starting from a new state would hide a value left behind.
  GameStateDto read = Defaults();
  FillFromJsonText(read, ToJsonText(empty));
  EXPECT_EQ(read, empty);
}

TEST(GameStateJsonTest, WritesCompactJsonWithKeysInDeclaredOrder) {
  const std::string text = ToJsonText(Defaults());
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // A quote, a colon and a space would be the mark of indented or spaced output after a key.
  EXPECT_EQ(text.find("\": "), std::string::npos);
  // The ordered document type keeps the keys as they stand in the text, which the comparison of
  // the order below depends on.
  const json::OrderedJson doc = json::OrderedJson::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : doc.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"store", "outGameConfig", "inGameConfig", "playerConfig",
                                            "meleeConfig", "spearsConfig", "hitscanConfig", "animalsConfig",
                                            "mineableConfig", "startConfig", "packsConfig", "adConfig",
                                            "analyticsConfig"}));
  keys.clear();
  // Looks inside a list within a list, to show that nested records keep their order too, with the
  // item members ahead of chance.
  for (const auto& [key, value] : doc["animalsConfig"]["animals"][0]["reward"][0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"itemName", "itemCount", "chance"}));
}

TEST(GameStateJsonTest, FloatsAreWrittenAsTheirShortDecimal) {
  const std::string text = ToJsonText(Defaults());
  // 0.7 has no exact float; widened to double it is about 0.69999999. The writer must give the
  // shortest decimal that reads back as the same float, and whole numbers keep a ".0".
  EXPECT_NE(text.find(R"("name":"BareHands","maxReach":2.0,"timeBetweenAttacks":0.7,)"), std::string::npos);
  EXPECT_NE(text.find(R"("depletionRate":0.128,)"), std::string::npos);
  EXPECT_EQ(text.find("0.699999"), std::string::npos);
}

TEST(GameStateJsonTest, SpearAndHitscanEntriesCarryCapitalisedDuplicates) {
  GameStateDto state;
  // The entries are filled by position, so the order of the members matters: the final 9 is
  // launchSpeed, and 0.75 in the next line is aimSpread. The fractions compared with literals
  // below are exact in binary, so float and double agree.
  state.spearsConfig.spears.push_back({"S", 1, 2, 3, 0.25f, 0.5f, 9});
  state.hitscanConfig.hitscans.push_back({"H", 1, 2, 0.75f, 4, 0.5f, 0.125f});
  const json::Json doc = json::Json::parse(ToJsonText(state));
  const json::Json& spear = doc["spearsConfig"]["spears"][0];
  EXPECT_EQ(spear["MaxMasterity"], spear["maxMasterity"]);
  EXPECT_EQ(spear["MasterityPerLaunch"], spear["masterityPerLaunch"]);
  EXPECT_EQ(spear["LaunchSpeed"], spear["launchSpeed"]);
  EXPECT_EQ(spear["LaunchSpeed"], 9.0);
  const json::Json& hitscan = doc["hitscanConfig"]["hitscans"][0];
  EXPECT_EQ(hitscan["AimSpread"], 0.75);
  EXPECT_EQ(hitscan["MaxMasterity"], hitscan["maxMasterity"]);
  EXPECT_EQ(hitscan["MasterityPerShot"], 0.125);
}

TEST(GameStateJsonTest, EitherSpellingOfTheDuplicatedKeysFillsTheMember) {
  GameStateDto state;
  // Just the capitalised spellings are in this text; they still have to reach the ordinary
  // members. The written documents above carry both spellings with equal values.
  FillFromJsonText(state, R"({"spearsConfig":{"spears":[{"name":"S","MaxMasterity":0.7,"MasterityPerLaunch":0.01,"LaunchSpeed":33}]},
                              "hitscanConfig":{"hitscans":[{"name":"H","AimSpread":1.5,"MaxMasterity":0.4,"MasterityPerShot":0.002}]}})");
  ASSERT_EQ(state.spearsConfig.spears.size(), 1u);
  EXPECT_EQ(state.spearsConfig.spears[0].maxMasterity, 0.7f);
  EXPECT_EQ(state.spearsConfig.spears[0].masterityPerLaunch, 0.01f);
  EXPECT_EQ(state.spearsConfig.spears[0].launchSpeed, 33.f);
  ASSERT_EQ(state.hitscanConfig.hitscans.size(), 1u);
  EXPECT_EQ(state.hitscanConfig.hitscans[0].aimSpread, 1.5f);
  EXPECT_EQ(state.hitscanConfig.hitscans[0].maxMasterity, 0.4f);
  EXPECT_EQ(state.hitscanConfig.hitscans[0].masterityPerShot, 0.002f);
}

TEST(GameStateJsonTest, TryFillAnswersFalseWithTheReason) {
  GameStateDto state;
  std::string error;
  EXPECT_FALSE(TryFillFromJsonText(state, R"({"playerConfig":{"maxHealth":"high"}})", &error));
  EXPECT_NE(error.find("playerConfig.maxHealth"), std::string::npos) << error;
  // The same error string is passed again after a failure, and the answer is still true: success
  // is told by the return value, not by the string.
  EXPECT_TRUE(TryFillFromJsonText(state, R"({"playerConfig":{"maxHealth":1}})", &error));
}

}  // namespace
}  // namespace drovanel
