#pragma once
#include <string>

namespace drovanel {

// "drovanel give NAME [COUNT]": puts COUNT (default 1) new units of the item named NAME into the
// saved inventory as the game itself would hand them to the player: the pocket first, stacking
// onto stacks of the same item before starting new ones, then the bag while a backpack is worn;
// each unit a new item with its default property values. The saved pocket and bag are read and
// written back in the inventory storage's format through the game's own store (the same
// recovery, backups and atomic write), and only while no game holds the data folder. Refused
// with nothing changed: an unknown name (close names are suggested), a COUNT that is not a
// whole number above 0, a saved pocket or bag that could not be restored whole (giving would
// drop what the game can't read), no room for even one unit.
// Answers the process exit code: 0 all given, 1 refused or failed, 2 a wrong command line,
// 3 only part given (what did not fit is reported).
int RunGiveCommand(const std::string& dataDir, const std::string& itemName, const std::string& count);

// "drovanel inventory": lists the saved containers (pocket, bag, clothing, tools), one line per
// saved item: container, slot, item, count, durability ("-" for items without one). Reads the
// store as it lies and changes nothing; a saved text that can't be read is reported. Answers 0,
// or 1 when there is no store or it can't be read.
int RunInventoryCommand(const std::string& dataDir);

}  // namespace drovanel
