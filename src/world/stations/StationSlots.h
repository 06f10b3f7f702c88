#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "world/IRestorableItem.h"

namespace drovanel {

class Clock;
class ItemData;
class ItemDatabase;
class ItemHolder;
class SavableItem;
struct ItemDto;
struct SimpleItemDto;
struct StationPieceDto;

// What the stations share: their item database, the wall clock of time spent away with its cap,
// and putting saved items back into their slots.
namespace StationSlots {

const ItemDatabase* Database();
// The seconds to credit from a saved stamp to now, at most `maxHours` (a value that is not a
// positive number is reported once, naming `owner`, and the default of 7 days is used).
double ElapsedSince(const Clock& clock, int64_t stamp, float maxHours, std::string_view owner);
int64_t NowTicks(const Clock& clock);
// Puts a saved item into `holder`. Units beyond what the slot takes go to the player's
// inventory; an unknown item is reported and skipped. Answers whether anything went in.
bool Restore(const ItemDto* record, ItemHolder& holder, std::string_view owner);
bool Restore(const SimpleItemDto* record, ItemHolder& holder, std::string_view owner);
// The common keys of a saved piece.
void FillPiece(StationPieceDto& out, const BuildablePieceDto& piece);
constexpr float DEFAULT_MAX_OFFLINE_HOURS = 7 * 24;

}  // namespace StationSlots
}  // namespace drovanel
