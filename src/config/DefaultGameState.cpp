/*
 * Builds the game's default configuration in code, one helper per section, and
 * BuildDefaultGameState gathers the sections into a single GameStateDto. Nearly all values are
 * literals; the exceptions are the bundle id, read from the running app, and many of the counts in
 * the packs, drawn from a generator seeded by the caller. The small builders Animal, Mineable,
 * Pack and CoinProduct each turn their arguments into one record for the tables. The sections
 * share no state, so each can be changed on its own.
 */
#include "config/DefaultGameState.h"


#include <initializer_list>
#include <string>
#include <vector>

#include "platform/system/AppInfo.h"
#include "platform/math/Random.h"

namespace drovanel {
namespace {

// Uniform in [lower, upper), by the engine's own distribution (the same on every platform).
int32_t UniformInt(Random& rng, int32_t lower, int32_t upper) { return rng.Range(lower, upper); }

// One entry of a pack table: a fixed count (upper == 0) or a range [lower, upper).
struct PackEntry {
  const char* name;
  int32_t lower;
  // Exclusive, so {"Log", 1, 9} gives 1 to 8. Entries that leave it out get 0 and keep `lower` as
  // their fixed count.
  int32_t upper = 0;
};

// Turns a table into items, in table order and one item per entry. Names that occur twice are not
// merged: the InventoryPack table lists StoneHatchet three times and yields three separate items,
// each with its own count.
std::vector<SimpleItemDto> Draw(Random& rng, std::initializer_list<PackEntry> entries) {
  std::vector<SimpleItemDto> items;
  for (const PackEntry& e : entries) {
    // A fixed entry takes nothing from the generator, so adding or removing one leaves the later
    // counts as they were; a new ranged entry can change every count drawn after it.
    const int32_t count = e.upper == 0 ? e.lower : UniformInt(rng, e.lower, e.upper);
    items.emplace_back(e.name, count);
  }
  return items;
}

// The four lists go from common to rarest. They share one type, so swapping two of them in a call
// would still compile.
PackDto Pack(const char* name, std::vector<SimpleItemDto> common, std::vector<SimpleItemDto> rare,
             std::vector<SimpleItemDto> veryRare, std::vector<SimpleItemDto> extremelyRare) {
  PackDto pack;
  pack.Name = name;
  pack.commonItems = std::move(common);
  pack.rareItems = std::move(rare);
  pack.veryRareItems = std::move(veryRare);
  pack.extremelyRareItems = std::move(extremelyRare);
  // Every pack gets the same three chances, falling with rarity; a pack that needs other odds has
  // to set them after this call.
  pack.rareChance = 0.3f;
  pack.veryRareChance = 0.1f;
  pack.extremelyRareChance = 0.05f;
  return pack;
}

OutGameConfigDto DefaultOutGame() {
  OutGameConfigDto out;
  // No public configuration service exists yet; a local one (or --config-server) stands in.
  out.apiServer = "http://127.0.0.1:8080";
  // Taken from the running app, so it can differ between builds while the rest of this section is
  // fixed.
  out.bundleId = AppInfo::Identifier();
  out.appleId = "123456789";
  return out;
}

InGameConfigDto DefaultInGame() {
  InGameConfigDto in;
  in.pointsPerLevel = 1;
  // Seven values, strictly rising from 149 to 1999; learningPoints below has five, so the two
  // lists do not pair up index by index.
  in.xpPerLevel = {149, 249, 379, 529, 849, 1099, 1999};
  in.learningPoints = {3, 2, 1, 2, 1};
  in.priceToSkipCrafting = 4;
  in.showMoreApps = false;
  in.rateUsFrequency = 5;
  in.magicRespawnPrice = 25;
  return in;
}

PlayerConfigDto DefaultPlayer() {
  PlayerConfigDto p;
  p.maxHealth = 100;
  p.staminaDepletionSpeed = 2.5f;
  // These braces fill the records by position, so a member added in the middle of RegenerationDto
  // or DepletionDto would move the values to other members.
  p.healthRegeneration = RegenerationDto{false, 10, 1};
  p.staminaRegeneration = RegenerationDto{true, 7, 4};
  p.thirstDepletion = DepletionDto{0.128f, 1, 8};
  p.hungerDepletion = DepletionDto{0.151f, 1, 5};
  return p;
}

// Damage has to be weighed against the time between attacks: FireAxe with 25 every 0.9 seconds
// comes to about 27.8 per second, more than Machete with 26 every second, although Machete has the
// highest damage per hit.
MeleeConfigDto DefaultMelees() {
  MeleeConfigDto m;
  // name, maxReach, timeBetweenAttacks, damagePerHit, impactForce
  m.melees = {
      {"BareHands", 2, 0.7f, 5, 1},      {"StoneHatchet", 1.7f, 1.1f, 11, 1},
      {"Pickaxe", 1.7f, 0.9f, 12, 1},    {"IronHatchet", 1.7f, 0.9f, 16, 1},
      {"IronPickaxe", 2, 1, 18, 1},      {"BoneClub", 2, 0.8f, 7, 1},
      {"BaseballBat1", 2, 1.2f, 18, 1},  {"BaseballBat2", 2, 1.2f, 21, 1},
      {"BaseballBat3", 2, 1.2f, 24, 1},  {"Knife", 2, 0.75f, 12, 1},
      {"Rowing", 2, 1.8f, 16, 1},        {"FireAxe", 2, 0.9f, 25, 1},
      {"Cleaver", 2, 0.75f, 14, 1},      {"Shovel", 2, 0.9f, 15, 1},
      {"Hammer", 2, 0.75f, 10, 1},       {"Machete", 2, 1, 26, 1},
  };
  return m;
}

// WoodenBow shares the record of the spears: it has the longest reach (23) and the fastest launch
// (70), but the lowest damage (12).
SpearConfigDto DefaultSpears() {
  SpearConfigDto s;
  // name, maxReach, spawnDelay, damagePerlaunch, maxMasterity, masterityPerLaunch, launchSpeed
  s.spears = {
      {"WoodenSpear", 16, 1.3f, 14, 0.35f, 0.001f, 40},
      {"IronSpear", 19, 1.5f, 18, 0.5f, 0.001f, 50},
      {"WoodenBow", 23, 1, 12, 0.5f, 0.001f, 70},
  };
  return s;
}

// Shotgun gains half as much per shot as the other guns, so its maximum of 0.5 divided by that
// gain is 1000 shots instead of 500.
HitscanConfigDto DefaultHitscans() {
  HitscanConfigDto h;
  // name, maxReach, normalSpread, aimSpread, damagePerShot, maxMasterity, masterityPerShot
  h.hitscans = {
      {"Revolver", 45, 3, 1, 38, 0.5f, 0.001f},
      {"Shotgun", 40, 6, 2.5f, 35, 0.5f, 0.0005f},
      {"HuntingRifle", 80, 2, 0.5f, 55, 0.5f, 0.001f},
      {"AssaultRifle", 70, 3, 0.8f, 32, 0.5f, 0.001f},
  };
  return h;
}

using Loot = std::vector<SimpleItemChanceDto>;

// The reward list comes by value and is moved into the record, which spares a second copy of the
// table's entries.
AnimalDto Animal(const char* name, int32_t maxHealth, float resistance, float hitDamage,
                 float maxAttackDistance, Loot reward) {
  AnimalDto a;
  a.name = name;
  a.maxHealth = maxHealth;
  a.resistance = resistance;
  a.hitDamage = hitDamage;
  a.maxAttackDistance = maxAttackDistance;
  a.reward = std::move(reward);
  return a;
}

// GetAnimalDto matches these names exactly and returns the first hit, so a second row with the
// same name would not be found through it. Diplodocus and Stegosaurus have a hitDamage of 0, while
// the other four range from 5 to 17.
AnimalsConfigDto DefaultAnimals() {
  AnimalsConfigDto c;
  c.animals = {
      Animal("Diplodocus", 270, 0, 0, 4,
             {{"RawMeat", 10, 1}, {"Rope", 3, 0.5f}, {"Bone", 3, 0.75f}, {"AnimalRawhide", 4, 0.8f},
              {"EmptyBottle", 1, 0.5f}}),
      Animal("Stegosaurus", 250, 0, 0, 4,
             {{"RawMeat", 8, 1}, {"Rope", 2, 0.4f}, {"Bone", 2, 0.5f}, {"AnimalRawhide", 3, 0.8f},
              {"EmptyBottle", 1, 0.5f}}),
      Animal("Compsognathus", 90, 0, 5, 5.5f,
             {{"RawMeat", 1, 1}, {"Rope", 1, 0.2f}, {"AnimalRawhide", 1, 0.2f}, {"EmptyBottle", 1, 0.1f}}),
      Animal("Parazaurolof", 150, 0, 10, 8.5f,
             {{"RawMeat", 1, 1}, {"Rope", 1, 0.4f}, {"Bone", 1, 0.5f}, {"AnimalRawhide", 1, 0.6f},
              {"EmptyBottle", 1, 0.5f}}),
      Animal("Velociraptor", 240, 0, 14, 8.5f,
             {{"RawMeat", 4, 1}, {"Rope", 2, 0.5f}, {"Bone", 2, 0.75f}, {"AnimalRawhide", 2, 0.8f},
              {"EmptyBottle", 1, 0.6f}}),
      Animal("TRex", 350, 0, 17, 14,
             {{"RawMeat", 6, 1}, {"Rope", 2, 0.7f}, {"Bone", 3, 0.8f}, {"AnimalRawhide", 3, 0.8f},
              {"EmptyBottle", 1, 0.7f}}),
  };
  return c;
}

MineableDto Mineable(const char* name, float health, float resistance, Loot reward) {
  MineableDto m;
  m.name = name;
  m.health = health;
  m.resistance = resistance;
  m.reward = std::move(reward);
  return m;
}

// Small, flat and pointy rocks have 28, 52 and 74 health, whether plain, metal or sulfur, so
// changing one shape consistently means editing three rows. The last three rows, the plants, have
// zero health.
MineableConfigDto DefaultMineables() {
  MineableConfigDto c;
  c.mineables = {
      Mineable("RockSmall", 28, 0, {{"Stone", 1, 0.5f}}),
      Mineable("RockFlat", 52, 0, {{"Stone", 1, 1}}),
      Mineable("RockPointy", 74, 0, {{"Stone", 1, 0.7f}}),
      Mineable("RockMetalSmall", 28, 0, {{"Stone", 1, 1}, {"MetalOre", 1, 0.4f}}),
      Mineable("RockMetalFlat", 52, 0, {{"Stone", 1, 0.6f}, {"MetalOre", 1, 0.25f}}),
      Mineable("RockMetalPointy", 74, 0, {{"Stone", 1, 0.8f}, {"MetalOre", 1, 0.3f}}),
      Mineable("RockSulfurSmall", 28, 0, {{"Stone", 1, 1}, {"SulfurOre", 1, 0.4f}}),
      Mineable("RockSulfurFlat", 52, 0, {{"Stone", 1, 0.6f}, {"SulfurOre", 1, 0.25f}}),
      Mineable("RockSulfurPointy", 74, 0, {{"Stone", 1, 0.7f}, {"SulfurOre", 1, 0.3f}}),
      Mineable("PalmTreeThin", 52, 0, {{"Log", 1, 0.5f}}),
      Mineable("PalmTree", 64, 0, {{"Log", 1, 0.6f}}),
      Mineable("PalmTreeThick", 80, 0, {{"Log", 1, 0.7f}}),
      Mineable("BerrySeeds", 0, 0, {{"Seeds", 1, 0.5f}, {"Berry", 1, 1}}),
      Mineable("PlantFiberSeeds", 0, 0, {{"Seeds", 2, 0.3f}, {"PlantFiber", 1, 1}}),
      Mineable("PlantFiber", 0, 0, {{"PlantFiber", 1, 1}}),
  };
  return c;
}

StartConfigDto DefaultStart() {
  StartConfigDto s;
  // The last item is put in hand: a new game starts holding the stone hatchet.
  s.startItems = {{"Cleaver", 1}, {"RawMeat", 5}, {"WaterBottle", 3}, {"StoneHatchet", 1}};
  return s;
}

PackConfigDto DefaultPacks(uint64_t seed) {
  // The generator lives for this call alone, so a seed gives the same packs each time. C++ leaves
  // open in which order the four Draw arguments of one Pack call are evaluated; the counts do not
  // depend on it because only the common list of a pack holds ranges. A range in a second list of
  // the same pack would make them depend on the compiler.
  Random rng(seed);
  PackConfigDto c;
  // The tables are drawn in this order, entry by entry; reordering changes the shipped counts.
  c.packs.push_back(Pack(
      "SimplePack",
      Draw(rng, {{"Log", 1, 9}, {"Plank", 1, 9}, {"Stone", 1, 9}, {"Coal", 1, 9}, {"Sulfur", 1, 9},
                 {"Cloth", 1, 9}, {"PlantFiber", 1, 9}, {"Rope", 1, 9}, {"RawMeat", 1, 9}, {"Jerky", 1, 9}}),
      Draw(rng, {{"LeatherHelmet", 1}, {"LeatherChestplate", 1}, {"LeatherLeggings", 1}}),
      Draw(rng, {{"IronHatchet", 1}, {"StoneHatchet", 1}, {"Pickaxe", 1}}),
      Draw(rng, {{"IronHatchet", 1}, {"FireAxe", 1}, {"Pickaxe", 1}, {"WoodenBow", 1}})));
  // StoneHatchet, Pickaxe and Torch each have three entries of 1 to 8 in the common list, so it
  // holds 3 to 24 of each.
  c.packs.push_back(Pack(
      "InventoryPack",
      Draw(rng, {{"StoneHatchet", 1, 9}, {"Pickaxe", 1, 9}, {"Torch", 1, 9}, {"StoneHatchet", 1, 9},
                 {"Pickaxe", 1, 9}, {"Torch", 1, 9}, {"StoneHatchet", 1, 9}, {"Pickaxe", 1, 9},
                 {"Torch", 1, 9}}),
      Draw(rng, {{"IronHatchet", 1}, {"StoneHatchet", 1}}),
      Draw(rng, {{"IronHatchet", 1}, {"Rope", 1}}),
      Draw(rng, {{"BaseballBat2", 1}, {"Cleaver", 1}})));
  c.packs.push_back(Pack(
      "SomeFoodPack",
      Draw(rng, {{"RawMeat", 1, 9}, {"WaterBottle", 1, 9}, {"Carrot", 1, 9}, {"WaterBottle", 1, 9},
                 {"Carrot", 1, 9}, {"RawMeat", 1, 9}, {"WaterBottle", 1, 9}}),
      Draw(rng, {{"BerryTea", 1}}),
      Draw(rng, {{"CarrotStew", 3}, {"CookedMeat", 5}}),
      Draw(rng, {{"Jerky", 3}, {"Alcohol", 3}})));
  // The common list repeats the names of SomeFoodPack with higher ranges: WaterBottle, listed
  // three times at 10 to 18, totals 30 to 54 here against 3 to 24 there.
  c.packs.push_back(Pack(
      "LotOfFoodPack",
      Draw(rng, {{"RawMeat", 10, 19}, {"WaterBottle", 10, 19}, {"Carrot", 10, 19}, {"WaterBottle", 10, 19},
                 {"Carrot", 10, 19}, {"RawMeat", 10, 19}, {"WaterBottle", 10, 19}}),
      Draw(rng, {{"BerryTea", 5}}),
      Draw(rng, {{"CarrotStew", 8}, {"CookedMeat", 8}}),
      Draw(rng, {{"Jerky", 10}, {"Alcohol", 10}})));
  // Has fixed counts only, so it can move without changing the counts of other packs; the same
  // holds for WeaponsPack and ClothAndWeaponPack.
  c.packs.push_back(Pack(
      "HandWeaponPack",
      Draw(rng, {{"BoneClub", 1}, {"Knife", 1}, {"BaseballBat1", 1}, {"Rowing", 1}, {"Shovel", 1},
                 {"StoneHatchet", 1}, {"Knife", 1}, {"Rowing", 1}, {"Shovel", 1}, {"WoodenSpear", 1},
                 {"WoodenBow", 1}}),
      Draw(rng, {{"Hammer", 1}, {"FireAxe", 1}}),
      Draw(rng, {{"WoodenSpear", 1}, {"BaseballBat2", 1}}),
      Draw(rng, {{"BaseballBat3", 1}, {"Cleaver", 1}, {"Machete", 1}})));
  // An upper bound of 4 gives 1 to 3 per entry, so the three entries of each gun add up to 3 to 9.
  c.packs.push_back(Pack(
      "GunsPack",
      Draw(rng, {{"Revolver", 1, 4}, {"Shotgun", 1, 4}, {"Revolver", 1, 4}, {"Shotgun", 1, 4},
                 {"Revolver", 1, 4}, {"Shotgun", 1, 4}}),
      Draw(rng, {{"HuntingRifle", 1}}),
      Draw(rng, {{"AssaultRifle", 1}}),
      Draw(rng, {{"AssaultRifle", 1}})));
  c.packs.push_back(Pack(
      "WeaponsPack",
      Draw(rng, {{"Revolver", 1}, {"Shotgun", 1}, {"BoneClub", 1}, {"Knife", 1}, {"BaseballBat1", 1},
                 {"Rowing", 1}, {"Shovel", 1}, {"StoneHatchet", 1}, {"Knife", 1}, {"Rowing", 1},
                 {"Shovel", 1}, {"WoodenSpear", 1}, {"WoodenBow", 1}}),
      Draw(rng, {{"HuntingRifle", 1}, {"Hammer", 1}, {"FireAxe", 1}}),
      Draw(rng, {{"AssaultRifle", 1}, {"WoodenSpear", 1}, {"BaseballBat2", 1}}),
      Draw(rng, {{"AssaultRifle", 1}, {"BaseballBat3", 1}, {"Cleaver", 1}, {"Machete", 1}})));
  // Matches InventoryPack except for 8 Rope instead of 1, but its common counts are drawn anew and
  // so need not be equal.
  c.packs.push_back(Pack(
      "ToolsPack",
      Draw(rng, {{"StoneHatchet", 1, 9}, {"Pickaxe", 1, 9}, {"Torch", 1, 9}, {"StoneHatchet", 1, 9},
                 {"Pickaxe", 1, 9}, {"Torch", 1, 9}, {"StoneHatchet", 1, 9}, {"Pickaxe", 1, 9},
                 {"Torch", 1, 9}}),
      Draw(rng, {{"IronHatchet", 1}, {"StoneHatchet", 1}}),
      Draw(rng, {{"IronHatchet", 1}, {"Rope", 8}}),
      Draw(rng, {{"BaseballBat2", 1}, {"Cleaver", 1}})));
  c.packs.push_back(Pack(
      "ClothAndWeaponPack",
      Draw(rng, {{"LeatherHelmet", 1}, {"LeatherChestplate", 1}, {"LeatherLeggings", 1}, {"LeatherBoots", 1},
                 {"BoneClub", 1}, {"Knife", 1}, {"BaseballBat1", 1}, {"Rowing", 1}, {"Shovel", 1},
                 {"StoneHatchet", 1}, {"Knife", 1}, {"Rowing", 1}, {"Shovel", 1}, {"WoodenSpear", 1},
                 {"WoodenBow", 1}}),
      Draw(rng, {{"IronHatchet", 1}, {"StoneHatchet", 1}, {"WoodenHelmet", 1}}),
      Draw(rng, {{"IronHatchet", 1}, {"Rope", 1}, {"WoodenLeggings", 1}}),
      Draw(rng, {{"BaseballBat2", 1}, {"Cleaver", 1}, {"Revolver", 1}, {"Shotgun", 1}})));
  return c;
}

// The sku and the key name the same product in two spellings: "coins_small" is also the icon and
// the end of the store id, while "CoinsSmall" gives the text keys Store/CoinsSmall_Title and
// Store/CoinsSmall_Desc.
StoreItemDto CoinProduct(const char* sku, const char* key, int32_t coins) {
  StoreItemDto item;
  item.gameSku = sku;
  item.type = "Consumable";
  item.isActive = true;
  item.icon = sku;
  item.appStoreSku = std::string("com.drovanel.island.") + sku;
  // One id serves all three stores, so a product has to be listed under the same id in each.
  item.androidStoreSku = item.appStoreSku;
  item.windowsStoreSku = item.appStoreSku;
  item.titleKey = std::string("Store/") + key + "_Title";
  item.descKey = std::string("Store/") + key + "_Desc";
  IAPRewardDto reward;
  reward.isCoins = true;
  reward.coins = coins;
  item.reward = reward;
  return item;
}

StoreDto DefaultStore() {
  StoreDto s;
  s.storeProducts = {
      CoinProduct("coins_small", "CoinsSmall", 100),
      CoinProduct("coins_medium", "CoinsMedium", 550),
      CoinProduct("coins_large", "CoinsLarge", 1200),
  };
  // Five minutes.
  s.pauseWatchRewardedVideoSeconds = 300;
  return s;
}

// Every occasion that shows ads, and after how many requests an ad actually shows.
AdConfigDto DefaultAds() {
  AdConfigDto a;
  a.enabledAdsTags = {
      {"FreeCoins", 1}, {"DailyReward", 1}, {"RandomGift", 1},
      {"PlayerDie", 2}, {"SceneLoaded", 3}, {"BuildingOpen", 3},
  };
  // The game's own ad network serves every platform; the logging provider stays listed for
  // developers who want no ad screens at all.
  AdProvidersManagerDto m;
  m.currentProviderAndroid = "LocalAdsProvider";
  m.currentProvideriOS = "LocalAdsProvider";
  m.currentProviderWSA = "LocalAdsProvider";
  // Its name equals the three current provider values above; renaming it here means renaming it
  // there too.
  const AdProviderDto local{"LocalAdsProvider",
                            {{"LocalAdsProviderId", "local", "local-rewarded", "local-interstitial"}}};
  const AdProviderDto dummy{"DummyAdsProvider", {}};
  m.adProvidersAndroid = {local, dummy};
  m.adProvidersiOS = {local, dummy};
  m.adProvidersWSA = {local, dummy};
  // Copies `m`, so whatever is set on `m` after this line would not reach the result.
  a.providersManager = m;
  // Gives the optional a value made of the struct's own defaults, such as 5 seconds for an
  // interstitial; without this line the section would be absent.
  a.localProvider = LocalAdsDto{};
  return a;
}

// Events go to the data folder; no endpoint is named until the game has a collection server.
AnalyticsConfigDto DefaultAnalytics() {
  AnalyticsConfigDto a;
  AnalyticsManagerDto m;
  m.currentProviderAndroid = "LocalAnalyticsProvider";
  m.currentProvideriOS = "LocalAnalyticsProvider";
  m.currentProviderWSA = "LocalAnalyticsProvider";
  const AnalyticsProviderDto local{"LocalAnalyticsProvider", "", ""};
  const AnalyticsProviderDto dummy{"DummyAnalyticsProvider", "", ""};
  m.anProvidersAndroid = {local, dummy};
  m.anProvidersiOS = {local, dummy};
  m.anProvidersWSA = {local, dummy};
  a.providersManager = m;
  // The struct's defaults again: batches of 50 events, 16 << 20 = 16777216 bytes for the day files
  // and 2 << 20 = 2097152 bytes for events waiting to be sent.
  a.localProvider = LocalAnalyticsDto{};
  return a;
}

}  // namespace

// The seed reaches the packs alone, so two calls in the same app with different seeds can differ
// in pack counts and nowhere else. No section reads another, which leaves the order of the
// assignments free.
GameStateDto BuildDefaultGameState(uint64_t seed) {
  GameStateDto state;
  state.store = DefaultStore();
  state.outGameConfig = DefaultOutGame();
  state.inGameConfig = DefaultInGame();
  state.playerConfig = DefaultPlayer();
  state.meleeConfig = DefaultMelees();
  state.spearsConfig = DefaultSpears();
  state.hitscanConfig = DefaultHitscans();
  state.animalsConfig = DefaultAnimals();
  state.mineableConfig = DefaultMineables();
  state.startConfig = DefaultStart();
  state.packsConfig = DefaultPacks(seed);
  state.adConfig = DefaultAds();
  state.analyticsConfig = DefaultAnalytics();
  return state;
}

}  // namespace drovanel
