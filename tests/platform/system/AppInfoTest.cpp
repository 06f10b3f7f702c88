/*
 * Checks what AppInfo answers about the program and the machine: identifier, version, data folder,
 * content folder and device id. The fixture points the data path into a temporary folder before
 * each test; afterwards it restores the environment and clears the paths and id that were set.
 * These settings belong to the whole process, so a test that wants a lookup from the environment
 * sets the variables first, then passes an empty path to drop the earlier choice, and only then
 * asks for the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "../FileBytes.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::LogCapture;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Lowercase hexadecimal in groups of 8, 4, 4, 4 and 12. regex_match has to cover the whole string,
// so an id with a newline still on its end does not pass.
const std::regex DEVICE_ID(R"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})");

// Changes environment variables for one test and puts them back afterwards, together with the
// folders AppInfo found from them.
class AppInfoTest : public ::testing::Test {
 protected:
  // A variable that a test changes must be listed here, or its new value stays set for later tests
  // in the same process.
  static constexpr const char* VARIABLES[] = {"DROVANEL_DATA_DIR", "XDG_DATA_HOME", "HOME",
                                              "DROVANEL_CONTENT_DIR"};

  void SetUp() override {
    for (const char* name : VARIABLES) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. nullopt
      // records a variable that was not set, which differs from one set to an empty string.
      _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Nothing here may touch the real data folder.
    AppInfo::SetPersistentDataPath(_root.File("data"));
  }
  void TearDown() override {
    for (const auto& [name, value] : _saved) Set(name.c_str(), value);
    AppInfo::SetPersistentDataPath("");
    AppInfo::SetContentPath("");
    AppInfo::SetDeviceUniqueIdentifier("");
  }
  // With nullopt the variable is removed; an empty string leaves it defined but empty. The 1 lets
  // setenv overwrite a value already there.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  TempDir _root;
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(AppInfoTest, IdentifierAndVersionComeFromTheBuild) {
  EXPECT_EQ(AppInfo::Identifier(), "com.drovanel.island");
  EXPECT_TRUE(std::regex_match(AppInfo::Version(), std::regex(R"(\d+\.\d+\.\d+)")))
      << AppInfo::Version();
}

TEST_F(AppInfoTest, DataFolderFollowsTheEnvironmentAndIsCreated) {
  const std::string root = _root.Path();
  struct Case {
    std::optional<std::string> data, xdg, home;
    std::string expected;
  };
  // In order: DROVANEL_DATA_DIR wins and loses its trailing slash; an empty one counts as unset,
  // so XDG_DATA_HOME is used with /drovanel added; a relative XDG_DATA_HOME is passed over for
  // HOME; HOME alone gives .local/share/drovanel below it.
  const Case cases[] = {
      {root + "/d/", root + "/x", root + "/h", root + "/d"},
      {std::string(), root + "/x/", root + "/h", root + "/x/drovanel"},
      {std::nullopt, std::string("relative/xdg"), root + "/h", root + "/h/.local/share/drovanel"},
      {std::nullopt, std::nullopt, root + "/h/", root + "/h/.local/share/drovanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Set("DROVANEL_DATA_DIR", c.data);
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    AppInfo::SetPersistentDataPath("");
    EXPECT_EQ(AppInfo::PersistentDataPath(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    // The last two cases expect the same folder. Left in place, it would let the fourth case pass
    // the directory check without creating anything.
    std::filesystem::remove_all(c.expected);
  }
}

TEST_F(AppInfoTest, SetDataFolderWinsOverTheEnvironment) {
  Set("DROVANEL_DATA_DIR", _root.File("from-env"));
  AppInfo::SetPersistentDataPath(_root.File("chosen/"));
  EXPECT_EQ(AppInfo::PersistentDataPath(), _root.File("chosen"));
  EXPECT_TRUE(std::filesystem::is_directory(_root.File("chosen")));
  EXPECT_FALSE(std::filesystem::exists(_root.File("from-env")));
}

TEST_F(AppInfoTest, ContentFolderFollowsTheEnvironmentElseAnExistingFolder) {
  Set("DROVANEL_CONTENT_DIR", _root.File("pack/"));
  AppInfo::SetContentPath("");
  // The folder pack does not exist, so a path from the environment is answered without its slash
  // and without asking for a real folder.
  EXPECT_EQ(AppInfo::ContentPath(), _root.File("pack"));
  AppInfo::SetContentPath(_root.File("other"));
  EXPECT_EQ(AppInfo::ContentPath(), _root.File("other"));

  Set("DROVANEL_CONTENT_DIR", std::nullopt);
  AppInfo::SetContentPath("");
  EXPECT_TRUE(std::filesystem::is_directory(AppInfo::ContentPath())) << AppInfo::ContentPath();
  EXPECT_NE(AppInfo::ContentPath().back(), '/');
}

TEST_F(AppInfoTest, DeviceIdFromAMachineIdIsTheDashedDigestWithThePackage) {
  // md5("0123456789abcdef0123456789abcdef" "com.drovanel.island")
  EXPECT_EQ(AppInfo::DeviceIdFromMachineId("0123456789abcdef0123456789abcdef"),
            "abac1694-06d3-4f69-864d-520feee9ebce");
  EXPECT_NE(AppInfo::DeviceIdFromMachineId("0123456789abcdef0123456789abcdee"),
            "abac1694-06d3-4f69-864d-520feee9ebce");
}

TEST_F(AppInfoTest, DeviceIdInAFolderIsCreatedOnceAndKept) {
  const std::string folder = _root.File("device");
  std::filesystem::create_directories(folder);
  const std::string id = AppInfo::DeviceIdInFolder(folder);
  EXPECT_TRUE(std::regex_match(id, DEVICE_ID)) << id;
  EXPECT_EQ(ReadBytes(folder + "/device_id"), id + "\n");
  EXPECT_EQ(AppInfo::DeviceIdInFolder(folder + "/"), id);

  const std::string elsewhere = _root.File("device2");
  std::filesystem::create_directories(elsewhere);
  EXPECT_NE(AppInfo::DeviceIdInFolder(elsewhere), id);

  // A damaged file is reported and replaced by a fresh id that then stays.
  WriteBytes(folder + "/device_id", "not-an-id");
  LogCapture log;
  const std::string fresh = AppInfo::DeviceIdInFolder(folder);
  EXPECT_TRUE(std::regex_match(fresh, DEVICE_ID)) << fresh;
  // Only the replacement of the damaged file happens between the start of the capture and this
  // count, so it logs exactly one error.
  EXPECT_EQ(log.Count(Console::Level::Error), 1u);
  EXPECT_EQ(AppInfo::DeviceIdInFolder(folder), fresh);
}

TEST_F(AppInfoTest, DeviceUniqueIdentifierIsStableAndCanBeReplaced) {
  const std::string id = AppInfo::DeviceUniqueIdentifier();
  EXPECT_TRUE(std::regex_match(id, DEVICE_ID)) << id;

  // The file ends in a newline, which is not part of the id. Where the rest is not 32 lowercase
  // hexadecimal digits, the comparison below is skipped and only the shape of the id is checked.
  std::string machine = ReadBytes("/etc/machine-id");
  while (!machine.empty() && (machine.back() == '\n' || machine.back() == ' ')) machine.pop_back();
  if (std::regex_match(machine, std::regex("[0-9a-f]{32}"))) {
    EXPECT_EQ(id, AppInfo::DeviceIdFromMachineId(machine));
  }

  AppInfo::SetDeviceUniqueIdentifier("11111111-2222-3333-4444-555555555555");
  EXPECT_EQ(AppInfo::DeviceUniqueIdentifier(), "11111111-2222-3333-4444-555555555555");
  AppInfo::SetDeviceUniqueIdentifier("");
  EXPECT_EQ(AppInfo::DeviceUniqueIdentifier(), id);
}

}  // namespace
}  // namespace drovanel
