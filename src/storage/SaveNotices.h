#pragma once
#include <string>
#include <vector>

namespace drovanel {

// What the player must be told about the saved game: a damaged store moved aside and a backup
// restored (or a new game started), a store that can't be written, a save that failed. A notice
// is logged as an error when it is posted and kept until the HUD takes it to show it. Kept for
// the app's run, so notices posted before the first scene reach the game scene's HUD.
namespace SaveNotices {
void Post(std::string text);
bool Waiting();
// The notices not yet shown, oldest first; they are forgotten here.
std::vector<std::string> Take();
}  // namespace SaveNotices

}  // namespace drovanel
