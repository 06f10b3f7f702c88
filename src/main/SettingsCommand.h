#pragma once
#include <string>
#include <vector>

namespace drovanel {

// "drovanel settings [list] | set NAME VALUE | reset": the player's settings as the game reads them
// from the store in `dataDir`: each setting's name, stored key and value in force (a default where
// nothing, or something unusable, is stored; the latter also said on standard error). `set` takes
// a name or a store key and a value of the setting's kind, kept within its range; `reset` brings
// every setting back to its default. Answers the process exit code: 0 done, 1 the store can't be
// used (or the game holds it), 2 a bad command, name or value.
int RunSettingsCommand(const std::string& dataDir, const std::vector<std::string>& args);

// The menu and its sections as text, one "name = value" line per setting (tests and the log).
std::string SettingsListing();

}  // namespace drovanel
