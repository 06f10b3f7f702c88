#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel::files {

// Whole-file helpers. Reads answer nullopt when the file cannot be read (or is not a regular
// file); failures other than a missing file are logged.
std::optional<std::string> ReadText(const std::string& path);
// Replaces `path` atomically: write "<path>.tmp-<pid>" next to it, fsync, rename, fsync the
// folder. On failure the old file is left as it was and the temporary is removed.
bool WriteTextAtomic(const std::string& path, std::string_view text);
// Removes the temporaries that WriteTextAtomic of another process left in `folder` (a process
// killed between the write and the rename leaves "<name>.tmp-<pid>" behind). Only for a caller
// that knows no other process writes there now (the holder of the folder's instance lock).
// Answers how many were removed; each is logged.
int RemoveLeftoverTemporaries(const std::string& folder);
bool Exists(const std::string& path);
// Every regular file under the folder `path`, as paths relative to it with "/" between names,
// sorted byte by byte (the same order on every machine). Empty, and logged, when the folder
// cannot be read.
std::vector<std::string> ListFilesUnder(const std::string& path);
// Removes a file (or an empty folder). True when nothing is left at `path`, including when there
// was nothing to remove.
bool Remove(const std::string& path);
// Creates the folder and its parents. True when `path` is a folder afterwards.
bool EnsureDirectory(const std::string& path);
// Why no new file can be written in the folder `path`, as the system words it ("Permission
// denied", "Read-only file system"); nullopt when one can. Finds out by creating, writing and
// removing "<path>/.write-test-<pid>". Logs nothing.
std::optional<std::string> WriteProblem(const std::string& path);

}  // namespace drovanel::files
