#pragma once
#include <string>
#include <vector>

namespace drovanel {

// "drovanel prefs list|get KEY|set KEY TYPE VALUE|delete KEY": reads and edits the device store.
// `get` prints the bare stored value; answers the process exit code.
int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args);

}  // namespace drovanel
