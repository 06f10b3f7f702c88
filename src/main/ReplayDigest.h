#pragma once
#include <string>

namespace drovanel {

class KeyValueStore;
class World;

namespace replay {

// What a recording must be played back on: a digest of every file of the content folder (names
// and bytes), and one of the configuration a run starts with (the cached download in the data
// folder, if any, and the configuration server the command line named).
std::string ContentDigest(const std::string& contentDir);
std::string ConfigDigest(const std::string& dataDir, const std::string& configServer);

// A digest of the game's state: the frame and the game time; every object of the world that is
// not a widget (name, active, position, rotation: the player, creatures, buildings, stations,
// pickups), in creation order; the health of everything that has some; and every entry of the
// store (the player's record, inventories, buildings and stations as last saved), apart from
// the device's secret and the sign-in accounts made from it, which are drawn from the system's
// secure source on purpose (a secret must not follow the game's seed).
std::string StateDigest(World& world, const KeyValueStore* store);

}  // namespace replay
}  // namespace drovanel
