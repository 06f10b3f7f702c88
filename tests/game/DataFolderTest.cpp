#include "game/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/TempDir.h"

namespace drovanel {
namespace {

namespace fs = std::filesystem;

// A data folder (absolute, or within the test's own folder) and what the check answers for it:
// nothing when the game may use it, else the start of the reason.
struct FolderCase {
  const char* name;
  const char* folder;
  const char* problem;  // null: usable
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override { std::ofstream(root.File("a-file")) << "not a folder"; }
  testing::TempDir root;
};

TEST_P(DataFolderTest, AFolderIsUsableOnlyWhenItIsOrCanBecomeAWritableFolder) {
  const FolderCase& c = GetParam();
  const std::string folder = c.folder[0] == '/' ? std::string(c.folder) : root.File(c.folder);
  const std::optional<std::string> problem = DataFolderProblem(folder);
  if (!c.problem) {
    EXPECT_FALSE(problem) << *problem;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder)) << "the test file is gone again";
  } else {
    ASSERT_TRUE(problem) << folder;
    EXPECT_EQ(problem->rfind(c.problem, 0), 0u) << *problem;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DataFolderTest,
    ::testing::Values(FolderCase{"AnEmptyFolder", "empty", nullptr},
                      FolderCase{"AMissingFolderIsCreatedWithItsParents", "new/saves/drovanel", nullptr},
                      FolderCase{"AFile", "a-file", "is a file, not a folder"},
                      FolderCase{"AFolderUnderAFile", "a-file/saves", "can't be created (Not a directory)"},
                      // Not even the superuser may add a file there.
                      FolderCase{"AFolderNoFileCanBeAddedTo", "/proc/self", "can't be written ("}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder the user may not write to (the superuser always may, so there it can't be shown).
TEST(DataFolderPermissionTest, AReadOnlyFolderCantBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes in any folder";
  testing::TempDir root;
  const std::string folder = root.File("read-only");
  ASSERT_TRUE(fs::create_directory(folder));
  ::chmod(folder.c_str(), 0555);
  const std::optional<std::string> problem = DataFolderProblem(folder);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem, "can't be written (Permission denied)");
}

}  // namespace
}  // namespace drovanel
