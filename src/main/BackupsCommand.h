#pragma once
#include <string>
#include <vector>

namespace drovanel {

// "drovanel backups list | restore N": the copies of the store in "<data folder>/backups".
// `list` numbers them from 1, the newest, with when each was taken, its size and whether it opens
// as a sound store; it changes nothing. `restore N` (only while no game runs on the folder) keeps
// the store in use as "prefs.db.replaced-<UTC stamp>" and puts copy N in its place. Answers the
// process exit code: 0 done, 1 refused or failed, 2 a wrong command line.
int RunBackupsCommand(const std::string& dataDir, const std::vector<std::string>& args);

}  // namespace drovanel
