#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "world/IRestorableItem.h"

namespace drovanel {

class Clock;
class GameObject;
class ItemData;
class ItemDatabase;
class ItemHolder;
class SavableItem;
struct FloatPropertyItemDto;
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
// Puts a saved item into `holder` of the station `owner`. Units beyond what the slot takes go
// to the player (see GiveOrDrop); an unknown item is reported and skipped. Answers whether
// anything went in.
bool Restore(const ItemDto* record, ItemHolder& holder, const GameObject& owner);
bool Restore(const SimpleItemDto* record, ItemHolder& holder, const GameObject& owner);
bool Restore(const FloatPropertyItemDto* record, ItemHolder& holder, const GameObject& owner);
// Gives `item` (the object itself, live values and all) to the player's pocket, then bag; what
// finds no room there is dropped as a pickup at the player's feet (beside `owner` when the scene
// has no player), never lost. Answers the units that went into the inventory.
int32_t GiveOrDrop(const std::shared_ptr<SavableItem>& item, const GameObject& owner);
// The common keys of a saved piece.
void FillPiece(StationPieceDto& out, const BuildablePieceDto& piece);
constexpr float DEFAULT_MAX_OFFLINE_HOURS = 7 * 24;

}  // namespace StationSlots
}  // namespace drovanel
