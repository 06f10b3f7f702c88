#pragma once
#include <cstdint>
#include <string>

namespace drovanel {

class ItemDatabase;
class ItemRestorer;
struct OneItemDto;
struct SmeltingStationDto;

// The work a station would have done while the game was closed, worked out in one step from its
// saved record: the same conditions as the live station (fuel and a cookable input, an output
// that can take the result, a recipe that can be worked), never more time than the slots last,
// and never less than nothing. A record the station could not have worked is left as it was
// and `why` says what stood in the way (empty when there was simply nothing to do).
struct CatchUpResult {
  bool ran = false;      // the record was recounted
  int32_t produced = 0;  // result items made in the time credited
  double simulated = 0;  // seconds of work credited
  std::string why;       // a content or record problem that stopped the catch-up
};

// Burning station: recounts the fuel and input records (counts and the "Fuel Time" and "Burn
// Time" left on their top items) for `elapsedSeconds` and writes the output ("LootItem") with
// what was made. Emptied slots become null.
CatchUpResult CatchUpBurning(const ItemDatabase& database, const std::string& workstation,
                             const std::string& fuelProperty, const std::string& inputProperty,
                             SmeltingStationDto& record, double elapsedSeconds);

// Single-item workstation: recounts the input record, adds the results to "OutputItem" and sets
// "elapsedTime" to the time done in the batch that is still unfinished.
CatchUpResult CatchUpWorkstation(const ItemDatabase& database, const ItemRestorer& restorer, OneItemDto& record,
                                 double elapsedSeconds);

}  // namespace drovanel
