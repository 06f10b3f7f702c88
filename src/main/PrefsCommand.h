#pragma once
#include <string>
#include <vector>

namespace drovanel {

// "drovanel prefs list|get KEY|set KEY TYPE VALUE|delete KEY": reads and edits the device store.
// `get` prints the bare stored value. Where there is no store yet, list, get and delete say so
// and create nothing. `set` of a key that holds another type (bool is stored as int) is refused,
// naming the type it holds, unless `force`. Answers the process exit code: 0 done, 1 no such key
// or store or the store can't be used, 2 a bad command or value or a refused type change.
int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, bool force = false);

}  // namespace drovanel
