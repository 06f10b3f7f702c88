/*
 * Tests RpgData, the static access to the player's saved state, down to the exact keys and stored
 * types. Persisted values are loaded once and then kept in memory, so a test seeds
 * backend->Inner(), calls ResetForTests and only then reads. Writes go the other way: a setter is
 * called and the key is looked up in Inner(). The keys and types must stay as they are, because
 * existing saves are found by them. The backend, the random seed and the loaded values are static,
 * so the fixture sets all three before each test.
 */
#include "storage/RpgData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "storage/CountingStorage.h"
#include "storage/LocalStorage.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

class RpgDataTest : public ::testing::Test {
 protected:
  RpgDataTest() {
    auto counting = std::make_unique<testing::CountingStorage>();
    backend = counting.get();
    LocalStorage::SetBackend(std::move(counting));
    // Fixes the seed so that the generated default name can be foretold, then resets so that the
    // next reads load from the backend just installed.
    RpgData::SetRandomSeed(42);
    RpgData::ResetForTests();
  }
  ~RpgDataTest() override {
    // Drops the loaded values while the backend they came from is still in place.
    RpgData::ResetForTests();
    LocalStorage::SetBackend(nullptr);
  }
  // As a member it exists before the constructor body runs and outlives the destructor body, so
  // both resets happen inside it.
  testing::TestWorld world;  // a fresh device whose clock stands at 1'800'000'000 s
  testing::CountingStorage* backend = nullptr;
};

TEST_F(RpgDataTest, FreshInstallReadsEveryDefaultWithoutWriting) {
  EXPECT_FALSE(RpgData::IsWearingBackPack().Get());
  EXPECT_TRUE(RpgData::UseAimAssist().Get());
  EXPECT_TRUE(RpgData::Consent().Get());
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 1);
  EXPECT_EQ(RpgData::LearnPoints().Get(), 0);
  EXPECT_EQ(RpgData::TotalLearnPoints().Get(), 0);
  EXPECT_EQ(RpgData::Health().Get(), 100);
  EXPECT_EQ(RpgData::Stamina().Get(), 100);
  EXPECT_EQ(RpgData::Hunger().Get(), 100);
  EXPECT_EQ(RpgData::Thirst().Get(), 100);
  EXPECT_EQ(RpgData::XP().Get(), 0);
  EXPECT_EQ(RpgData::BoostFactor().Get(), 1);
  EXPECT_EQ(RpgData::HitscanMasterity().Get(), 0);
  EXPECT_EQ(RpgData::ProjectileMasterity().Get(), 0);
  EXPECT_EQ(RpgData::ControlsSensitivity().Get(), 0.5f);
  EXPECT_EQ(RpgData::Coins().Get(), 0);
  EXPECT_EQ(RpgData::LastDead().Get(), DateTime::UnixEpoch());
  // No name is stored, so the default is drawn from the fixture's seed, 42.
  EXPECT_EQ(RpgData::Name().Get(), RpgData::GeneratedName(42));

  EXPECT_TRUE(RpgData::IsFirstTime());
  EXPECT_FALSE(RpgData::IsLanguageSetted());
  EXPECT_TRUE(RpgData::ShowTutorial());
  EXPECT_FALSE(RpgData::IsPlayerMale());
  EXPECT_FALSE(RpgData::IsGameRated());
  EXPECT_FALSE(RpgData::IsLearned("Stone Axe"));

  // Reading must not save defaults, not even the generated name.
  EXPECT_TRUE(backend->writes.empty());
}

TEST_F(RpgDataTest, StoredValuesAreLoadedUnderTheirKeys) {
  PrefsStorage& s = backend->Inner();
  s.SetInt("ostrik_playerLevel", 7);
  s.SetInt("ostrik_player_coins", 350);
  s.SetFloat("ostrik_player_health", 42.5f);
  s.SetString("ostrik_player_name", "Mara");
  s.SetBool("ostrik_isWearingBag", true);
  // Dates are kept as a double of seconds since 1970.
  s.SetDouble("ostrik_player_last_dead", 1'700'000'000);
  s.SetFloat("ostrik_player_controls_sens", 0.9f);
  // Makes the next access to each value load again and so see the seeds above.
  RpgData::ResetForTests();
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 7);
  EXPECT_EQ(RpgData::Coins().Get(), 350);
  EXPECT_EQ(RpgData::Health().Get(), 42.5f);
  EXPECT_EQ(RpgData::Name().Get(), "Mara");
  EXPECT_TRUE(RpgData::IsWearingBackPack().Get());
  EXPECT_EQ(RpgData::LastDead().Get().ToUnixSeconds(), 1'700'000'000.0);
  EXPECT_EQ(RpgData::ControlsSensitivity().Get(), 0.9f);
}

// Each persisted value writes its own key with the type of the table.
TEST_F(RpgDataTest, ChangesAreWrittenUnderTheirKeys) {
  RpgData::XP().Set(140);
  RpgData::LearnPoints().Set(3);
  RpgData::TotalLearnPoints().Set(8);
  RpgData::BoostFactor().Set(2);
  RpgData::Consent().Set(false);
  RpgData::Stamina().Set(10);
  PrefsStorage& s = backend->Inner();
  // The fallback -1 does double duty: it comes back when the key is missing and also when the
  // value was stored under another type.
  EXPECT_EQ(s.GetInt("ostrik_player_xp", -1), 140);
  EXPECT_EQ(s.GetInt("ostrik_Learn_points", -1), 3);
  EXPECT_EQ(s.GetInt("ostrik_Total_learn_points", -1), 8);
  EXPECT_EQ(s.GetFloat("ostrik_player_xp_boost_factor", -1), 2);
  EXPECT_EQ(s.GetInt("ostrik_consent", -1), 0);
  EXPECT_EQ(s.GetFloat("ostrik_player_stamina", -1), 10);
}

TEST_F(RpgDataTest, PersistedValuesAreSharedByEveryUser) {
  PersistedValue<int32_t>& a = RpgData::Coins();
  PersistedValue<int32_t>& b = RpgData::Coins();
  // Both calls must give the same object. With separate copies, a listener added through one would
  // not hear a change made through the other.
  EXPECT_EQ(&a, &b);
  int heard = 0;
  b.AddChangeListener([&] { ++heard; });
  a.Set(5);
  EXPECT_EQ(heard, 1);
}

TEST_F(RpgDataTest, OutOfRangeStoredValuesLoadAsTheyAre) {
  backend->Inner().SetInt("ostrik_playerLevel", 0);
  backend->Inner().SetInt("ostrik_player_coins", -40);
  RpgData::ResetForTests();
  // Loading does not clamp, so code that uses these values can meet a level of 0 or a negative
  // number of coins.
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 0);
  EXPECT_EQ(RpgData::Coins().Get(), -40);
}

TEST_F(RpgDataTest, BlueprintKeyKeepsTheItemNameAsItIs) {
  RpgData::LearnBlueprint("Wooden Storage Box");
  // The item name goes into the key with its spaces and case untouched, so renaming an item would
  // lose what players had learned under the old name.
  EXPECT_EQ(backend->writes, (std::vector<std::string>{"ostrik_blueprints_Wooden Storage Box"}));
  EXPECT_EQ(backend->Inner().GetInt("ostrik_blueprints_Wooden Storage Box", -1), 1);
  EXPECT_TRUE(RpgData::IsLearned("Wooden Storage Box"));
  EXPECT_FALSE(RpgData::IsLearned("WoodenStorageBox"));
  RpgData::UnlearnBlueprint("Wooden Storage Box");
  // Unlearning writes 0 and keeps the key; a deleted key would answer -1 here.
  EXPECT_EQ(backend->Inner().GetInt("ostrik_blueprints_Wooden Storage Box", -1), 0);
  EXPECT_FALSE(RpgData::IsLearned("Wooden Storage Box"));
}

TEST_F(RpgDataTest, FlagsWriteAtOnce) {
  // These flags are plain setters, not PersistedValues, and each one is in the store as an int of
  // 0 or 1 as soon as the call returns.
  RpgData::SetIsFirstTime(false);
  RpgData::SetShowTutorial(false);
  RpgData::SetIsLanguageSetted(true);
  RpgData::SetIsGameRated(true);
  PrefsStorage& s = backend->Inner();
  EXPECT_EQ(s.GetInt("ostrik_is_first_time_in_game", -1), 0);
  EXPECT_EQ(s.GetInt("ostrik_show_tutorial", -1), 0);
  EXPECT_EQ(s.GetInt("ostrik_is_language_setted", -1), 1);
  EXPECT_EQ(s.GetInt("ostrik_is_rated", -1), 1);
  EXPECT_FALSE(RpgData::IsFirstTime());
}

TEST_F(RpgDataTest, PlayerModelChoiceIsReadOnceThenKeptInMemory) {
  backend->Inner().SetBool("ostrik_is_player_male", true);
  EXPECT_TRUE(RpgData::IsPlayerMale());
  // Changes the store behind RpgData's back. Only SetIsPlayerMale updates both the kept choice and
  // the stored one.
  backend->Inner().SetBool("ostrik_is_player_male", false);
  EXPECT_TRUE(RpgData::IsPlayerMale()) << "kept from the first read";
  RpgData::SetIsPlayerMale(false);
  EXPECT_FALSE(RpgData::IsPlayerMale());
  EXPECT_EQ(backend->Inner().GetInt("ostrik_is_player_male", -1), 0);
}

TEST_F(RpgDataTest, MissingDatesReadAsNow) {
  // With no date stored the answer is the current time of the test world's clock, and asking does
  // not save it.
  EXPECT_EQ(RpgData::NextTimeChangeName().ToUnixSeconds(), 1'800'000'000.0);
  EXPECT_EQ(RpgData::XpBoostExpiredDate().ToUnixSeconds(), 1'800'000'000.0);
  EXPECT_TRUE(backend->writes.empty());
}

TEST_F(RpgDataTest, StoredDatesAreEpochSeconds) {
  RpgData::SetXpBoostExpiredDate(DateTime::FromUnixSeconds(1'800'003'600));
  // This date lies before the test clock's time and must come back as stored, not raised to now.
  RpgData::SetNextTimeChangeName(DateTime::FromUnixSeconds(1'799'000'000));
  EXPECT_EQ(backend->Inner().GetDouble("ostrik_player_xp_boost_expired_date", 0), 1'800'003'600.0);
  EXPECT_EQ(backend->Inner().GetDouble("ostrik_player_next_time_change_name", 0), 1'799'000'000.0);
  EXPECT_EQ(RpgData::XpBoostExpiredDate().ToUnixSeconds(), 1'800'003'600.0);
  EXPECT_EQ(RpgData::NextTimeChangeName().ToUnixSeconds(), 1'799'000'000.0);
}

TEST_F(RpgDataTest, GeneratedNameIsPlayerAndANumberInRange) {
  for (uint64_t seed = 0; seed < 200; ++seed) {
    const std::string name = RpgData::GeneratedName(seed);
    // Searching from position 0 only accepts the word at the very start. The number then begins at
    // index 6, after the six letters of "player".
    ASSERT_EQ(name.rfind("player", 0), 0u) << name;
    const int number = std::stoi(name.substr(6));
    EXPECT_GE(number, RpgData::NAME_NUMBER_MIN) << name;
    // The upper bound is exclusive: NAME_NUMBER_END itself must not be drawn.
    EXPECT_LT(number, RpgData::NAME_NUMBER_END) << name;
  }
  EXPECT_EQ(RpgData::GeneratedName(7), RpgData::GeneratedName(7));
  // Numbers come from a limited range, so two seeds may share a name. This checks one pair that
  // differs, and a change to the generator may call for another pair.
  EXPECT_NE(RpgData::GeneratedName(7), RpgData::GeneratedName(8));
}

TEST_F(RpgDataTest, NameIsDrawnAnewEachRunUntilStored) {
  RpgData::SetRandomSeed(1);
  RpgData::ResetForTests();
  // Copied, because the reset below renews the value behind Name().
  const std::string first = RpgData::Name().Get();
  RpgData::SetRandomSeed(2);
  RpgData::ResetForTests();
  EXPECT_NE(RpgData::Name().Get(), first);
  EXPECT_FALSE(LocalStorage::HasKey("ostrik_player_name"));

  RpgData::Name().Set("Kest");
  // A third seed would draw a new name, but a stored one takes precedence from now on.
  RpgData::SetRandomSeed(3);
  RpgData::ResetForTests();
  EXPECT_EQ(RpgData::Name().Get(), "Kest");
}

}  // namespace
}  // namespace drovanel
