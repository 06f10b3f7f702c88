/*
 * Exercises the file helpers against real files in a temporary folder that each test makes for
 * itself. Results are checked from outside the helpers, by reading the raw bytes and listing the
 * folder, so a helper cannot hide its own mistake or a forgotten temporary. Failures are expected
 * as a false or empty answer, and for writes, removals and folder creation also as an error in the
 * captured log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../FileBytes.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel::files {
namespace {

using drovanel::testing::LogCapture;
using drovanel::testing::ReadBytes;
using drovanel::testing::TempDir;
using drovanel::testing::WriteBytes;

// directory_iterator gives entries in no particular order, so the names are sorted to be compared
// as a whole list. Folders and names with a leading dot are included.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FilesTest, WriteThenReadGivesTheSameBytes) {
  TempDir dir;
  // The length is given because the text holds a zero byte: without it the string would end after
  // the first 10 of its 16 bytes.
  const std::string binary("line\r\nzero\0byte\xff", 16);
  for (const std::string& text :
       {std::string(), std::string("plain"), binary, std::string(200'000, 'x')}) {
    SCOPED_TRACE(text.size());
    // The path is the same in each round, so from the second round on the write also replaces an
    // existing file.
    const std::string path = dir.File("save.txt");
    ASSERT_TRUE(WriteTextAtomic(path, text));
    EXPECT_EQ(ReadBytes(path), text);
    EXPECT_EQ(ReadText(path), text);
  }
}

TEST(FilesTest, AtomicWriteReplacesTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("model");
  // The old text is longer than the new, so a write that went over it without cutting it off would
  // leave a tail.
  WriteBytes(path, "old contents that are longer than the new ones");
  ASSERT_TRUE(WriteTextAtomic(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"model"});
}

TEST(FilesTest, FailedWriteKeepsWhatWasThereAndCleansUp) {
  TempDir dir;
  // The target is a folder: the rename at the end fails.
  const std::string folder = dir.File("taken");
  std::filesystem::create_directories(folder + "/inside");
  LogCapture log;
  EXPECT_FALSE(WriteTextAtomic(folder, "text"));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken"});
  EXPECT_TRUE(log.Contains(Console::Level::Error, folder));

  // The folder of the target does not exist: nothing is created anywhere.
  EXPECT_FALSE(WriteTextAtomic(dir.File("missing/file.txt"), "text"));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken"});
}

TEST(FilesTest, ReadTextAnswersNulloptForMissingFilesAndFolders) {
  TempDir dir;
  EXPECT_FALSE(ReadText(dir.File("nothing")).has_value());
  EXPECT_FALSE(ReadText(dir.Path()).has_value());
}

TEST(FilesTest, RemoveExistsAndEnsureDirectory) {
  TempDir dir;
  const std::string file = dir.File("legacy");
  WriteBytes(file, "x");
  EXPECT_TRUE(Exists(file));
  EXPECT_TRUE(Remove(file));
  EXPECT_FALSE(Exists(file));
  EXPECT_TRUE(Remove(file));  // already gone

  const std::string nested = dir.File("a/b/c");
  EXPECT_TRUE(EnsureDirectory(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(EnsureDirectory(nested));

  LogCapture log;
  EXPECT_FALSE(Remove(dir.File("a")));  // not empty
  EXPECT_TRUE(Exists(nested));
  WriteBytes(dir.File("plain"), "x");
  EXPECT_FALSE(EnsureDirectory(dir.File("plain")));
  // One error comes from removing the folder that still holds b, the other from asking for a
  // directory where a plain file stands. The second removal of the missing file came before the
  // capture and counted as success.
  EXPECT_EQ(log.Count(Console::Level::Error), 2u);
}

// What a write killed before its rename leaves behind goes; our own temporary, the files
// themselves and names that only look alike stay.
TEST(FilesTest, LeftoverTemporariesOfOtherProcessesAreRemoved) {
  TempDir dir;
  const std::string own = "model.tmp-" + std::to_string(::getpid());
  const std::vector<std::string> names = {"model",      "model.tmp-12345", "device_id.tmp-7", own,
                                          "notes.tmp-", "notes.tmp-12a",   ".tmp-99",         "model.tmp-1.bak"};
  for (const std::string& name : names) WriteBytes(dir.File(name), "x");
  std::filesystem::create_directories(dir.File("navmesh.tmp-5"));
  LogCapture log;
  // Only model.tmp-12345 and device_id.tmp-7 go: they have a name before the mark and nothing but
  // digits after it. The folder navmesh.tmp-5 fits the pattern but is not a file, so it stays.
  EXPECT_EQ(RemoveLeftoverTemporaries(dir.Path()), 2);
  std::vector<std::string> kept = {".tmp-99", "model", own, "model.tmp-1.bak", "navmesh.tmp-5", "notes.tmp-",
                                   "notes.tmp-12a"};
  // The place of our own temporary in the order depends on the process number, so the list is
  // sorted here instead of being written in order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir.Path()), kept);
  EXPECT_TRUE(log.Contains(Console::Level::Info, "model.tmp-12345"));
  EXPECT_EQ(RemoveLeftoverTemporaries(dir.File("missing")), 0);
}

}  // namespace
}  // namespace drovanel::files
