/*
 * Converts the configuration records to and from JSON, with one Fill and one ToJson overload per
 * record, nested from GameStateDto down to single items. Fill insists on an object and then reads
 * the keys it knows; nested records and lists go through ReadRecord and ReadList, which build the
 * new value aside and move it in once it is complete. The path grows on the way down so that an
 * error can name its place. ToJson writes the keys in the order of its statements, so a new member
 * needs a line in both functions, under the same key, to survive a round trip.
 */
#include "app/config/RecordJson.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace drovanel::config_json {
namespace {

using json::Read;

// An empty path stands for the root, so a root array is reported as "(document): expected object,
// got" and its kind. JSON null is not an object either and throws here, which is why optional
// records test for null before they call Fill.
void RequireObject(const Json& value, std::string_view path) {
  if (value.is_object()) return;
  throw json::JsonError(std::string(path.empty() ? "(document)" : path) + ": expected object, got " +
                        std::string(json::KindName(value)));
}

// A nested record present in the text is built anew, then filled.
template <class R>
bool ReadRecord(const Json& object, std::string_view key, R& out, std::string_view path) {
  // An absent key leaves out untouched; this is what lets a partial document lie over one that is
  // already filled.
  const Json* value = json::Find(object, key);
  if (!value) return false;
  // Filling starts from a new record, not from out, so nothing of the old record survives. If out
  // holds a store with products and a pause, and the text has a "store" with only "storeProducts",
  // the old pause is dropped, not kept.
  R fresh{};
  Fill(fresh, *value, json::Join(path, key));
  // The move comes after Fill, so an error thrown inside the nested record leaves out as it was.
  out = std::move(fresh);
  return true;
}

// An optional nested record also reads JSON null, as "no record".
template <class R>
bool ReadRecord(const Json& object, std::string_view key, std::optional<R>& out,
                std::string_view path) {
  // Overload resolution prefers this version for std::optional members because it is the more
  // specialised template. The plain version would take the optional itself as R and look for a
  // Fill that accepts it.
  const Json* value = json::Find(object, key);
  if (!value) return false;
  // Three cases differ here: an absent key keeps the present record, null removes it, and an
  // object replaces it. Null has to be caught before Fill, whose object check would reject it.
  if (value->is_null()) {
    out.reset();
    return true;
  }
  R fresh{};
  Fill(fresh, *value, json::Join(path, key));
  out = std::move(fresh);
  return true;
}

// A list in the text replaces the whole list.
template <class R>
bool ReadList(const Json& object, std::string_view key, std::vector<R>& out, std::string_view path) {
  const Json* value = json::Find(object, key);
  if (!value) return false;
  const std::string at = json::Join(path, key);
  // Null is refused as well, so a document that wants an empty list has to say [].
  if (!value->is_array()) {
    throw json::JsonError(at + ": expected array, got " + std::string(json::KindName(*value)));
  }
  // Elements are collected aside, so one bad element throws before out changes. Nothing is merged
  // by name or position: a text with two elements over a list of five leaves two. The index joined
  // to the path tells which element failed.
  std::vector<R> items;
  items.reserve(value->size());
  for (size_t i = 0; i < value->size(); ++i) {
    R fresh{};
    Fill(fresh, (*value)[i], json::Join(at, i));
    items.push_back(std::move(fresh));
  }
  out = std::move(items);
  return true;
}

// Short name for the float conversion used throughout the ToJson overloads. Integers, booleans and
// strings are assigned directly.
OrderedJson Num(float value) { return FloatForJson(value); }

OrderedJson Floats(const std::vector<float>& values) {
  OrderedJson out = OrderedJson::array();
  for (float v : values) out.push_back(FloatForJson(v));
  return out;
}

// The ToJson called here is chosen by the element type. The overloads sit in drovanel::config_json
// while records such as MineableDto sit in drovanel, so argument-dependent lookup does not reach
// them through the record; a new record's overload must be declared ahead of this template.
template <class R>
OrderedJson List(const std::vector<R>& items) {
  // Starting from array() matters for an empty list: a default-constructed JSON value is null and
  // would be written as null, which ReadList refuses. This way an empty list is written as [] and
  // reads back as empty.
  OrderedJson out = OrderedJson::array();
  for (const R& item : items) out.push_back(ToJson(item));
  return out;
}

// No record becomes an explicit null, which the optional overload of ReadRecord turns back into no
// record.
template <class R>
OrderedJson Optional(const std::optional<R>& record) {
  return record ? ToJson(*record) : OrderedJson(nullptr);
}

// Common part of the item records, which pass themselves as their SimpleItemDto base. The object
// check is made here, so the Fill overloads that start with this call do not repeat it.
void FillSimpleItem(SimpleItemDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "itemName", r.itemName, path);
  Read(v, "itemCount", r.itemCount, path);
}

// Called first by the item overloads of ToJson, so the name and count lead the object before the
// record's own keys.
void PutSimpleItem(OrderedJson& j, const SimpleItemDto& r) {
  j["itemName"] = r.itemName;
  j["itemCount"] = r.itemCount;
}

}  // namespace

// Gives the double whose shortest decimal text matches that of the float. Widening 0.1f directly
// gives 0.10000000149011612, and the JSON would show all those digits. Here to_chars prints the
// float as "0.1", from_chars reads that as the double 0.1, and narrowing it gives 0.1f again, so
// 0.1 is returned.
double FloatForJson(float value) {
  // Infinity and NaN have no decimal digits to shorten, and NaN would fail the equality test
  // below, so they are only widened.
  if (!std::isfinite(value)) return static_cast<double>(value);
  // The shortest form of a float takes well under 64 characters, so to_chars has room for every
  // finite value.
  char buffer[64];
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Preset to the exact value, because from_chars leaves its target unchanged when it fails to
  // parse.
  double wide = static_cast<double>(value);
  // The text has no terminating zero; printed.ptr marks its end.
  std::from_chars(buffer, printed.ptr, wide);
  // The short form must read back as the same float; otherwise keep the exact value.
  return static_cast<float>(wide) == value ? wide : static_cast<double>(value);
}

// ---- item records ----

void Fill(SimpleItemDto& r, const Json& v, std::string_view path) { FillSimpleItem(r, v, path); }
OrderedJson ToJson(const SimpleItemDto& r) {
  OrderedJson j = OrderedJson::object();
  PutSimpleItem(j, r);
  return j;
}

void Fill(SimpleItemChanceDto& r, const Json& v, std::string_view path) {
  FillSimpleItem(r, v, path);
  Read(v, "chance", r.chance, path);
}
OrderedJson ToJson(const SimpleItemChanceDto& r) {
  OrderedJson j = OrderedJson::object();
  PutSimpleItem(j, r);
  j["chance"] = Num(r.chance);
  return j;
}

void Fill(ItemDto& r, const Json& v, std::string_view path) {
  FillSimpleItem(r, v, path);
  Read(v, "slotId", r.slotId, path);
  Read(v, "parentContainer", r.parentContainer, path);
  Read(v, "propertyNames", r.propertyNames, path);
  Read(v, "propertyValues", r.propertyValues, path);
}
OrderedJson ToJson(const ItemDto& r) {
  OrderedJson j = OrderedJson::object();
  PutSimpleItem(j, r);
  j["slotId"] = r.slotId;
  j["parentContainer"] = r.parentContainer;
  j["propertyNames"] = r.propertyNames;
  // The values are floats and are converted one by one; assigning the vector directly, as is done
  // for the names, would widen each float with its extra digits.
  j["propertyValues"] = Floats(r.propertyValues);
  return j;
}

void Fill(FloatPropertyItemDto& r, const Json& v, std::string_view path) {
  FillSimpleItem(r, v, path);
  Read(v, "propertyName", r.propertyName, path);
  Read(v, "propertyValue", r.propertyValue, path);
}
OrderedJson ToJson(const FloatPropertyItemDto& r) {
  OrderedJson j = OrderedJson::object();
  PutSimpleItem(j, r);
  j["propertyName"] = r.propertyName;
  j["propertyValue"] = Num(r.propertyValue);
  return j;
}

// ---- shop ----

void Fill(IAPRewardDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // The three flags are read independently of each other and of the amounts, so a reward may set
  // several at once, and "coins" is read even when "isCoins" is false.
  Read(v, "isCoins", r.isCoins, path);
  Read(v, "coins", r.coins, path);
  Read(v, "isExperienceBoost", r.isExperienceBoost, path);
  Read(v, "experienceBoostSeconds", r.experienceBoostSeconds, path);
  Read(v, "experienceBoostFactor", r.experienceBoostFactor, path);
  Read(v, "isResources", r.isResources, path);
  ReadList(v, "rewardItems", r.rewardItems, path);
}
OrderedJson ToJson(const IAPRewardDto& r) {
  OrderedJson j = OrderedJson::object();
  j["isCoins"] = r.isCoins;
  j["coins"] = r.coins;
  j["isExperienceBoost"] = r.isExperienceBoost;
  j["experienceBoostSeconds"] = r.experienceBoostSeconds;
  j["experienceBoostFactor"] = Num(r.experienceBoostFactor);
  j["isResources"] = r.isResources;
  j["rewardItems"] = List(r.rewardItems);
  return j;
}

void Fill(StoreItemDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "gameSku", r.gameSku, path);
  Read(v, "type", r.type, path);
  Read(v, "isActive", r.isActive, path);
  Read(v, "icon", r.icon, path);
  Read(v, "appStoreSku", r.appStoreSku, path);
  Read(v, "androidStoreSku", r.androidStoreSku, path);
  Read(v, "windowsStoreSku", r.windowsStoreSku, path);
  Read(v, "titleKey", r.titleKey, path);
  Read(v, "descKey", r.descKey, path);
  ReadRecord(v, "reward", r.reward, path);
}
OrderedJson ToJson(const StoreItemDto& r) {
  OrderedJson j = OrderedJson::object();
  j["gameSku"] = r.gameSku;
  j["type"] = r.type;
  j["isActive"] = r.isActive;
  j["icon"] = r.icon;
  j["appStoreSku"] = r.appStoreSku;
  j["androidStoreSku"] = r.androidStoreSku;
  j["windowsStoreSku"] = r.windowsStoreSku;
  j["titleKey"] = r.titleKey;
  j["descKey"] = r.descKey;
  // An item without a reward still gets the key, with null as its value, so the set of keys is the
  // same for every product.
  j["reward"] = Optional(r.reward);
  return j;
}

void Fill(StoreDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  ReadList(v, "storeProducts", r.storeProducts, path);
  Read(v, "pauseWatchRewardedVideoSeconds", r.pauseWatchRewardedVideoSeconds, path);
}
OrderedJson ToJson(const StoreDto& r) {
  OrderedJson j = OrderedJson::object();
  j["storeProducts"] = List(r.storeProducts);
  j["pauseWatchRewardedVideoSeconds"] = r.pauseWatchRewardedVideoSeconds;
  return j;
}

// ---- out-game and in-game settings ----

void Fill(OutGameConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // NetworkUtils::GetConfigUrl takes its server from this member unless an override is set, so a
  // document that replaces "outGameConfig" also decides where the next configuration is requested.
  // The section is built anew, so one without "apiServer" does not keep the server in force
  // before.
  Read(v, "apiServer", r.apiServer, path);
  Read(v, "bundleId", r.bundleId, path);
  Read(v, "appleId", r.appleId, path);
}
OrderedJson ToJson(const OutGameConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["apiServer"] = r.apiServer;
  j["bundleId"] = r.bundleId;
  j["appleId"] = r.appleId;
  return j;
}

void Fill(InGameConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "pointsPerLevel", r.pointsPerLevel, path);
  Read(v, "xpPerLevel", r.xpPerLevel, path);
  Read(v, "learningPoints", r.learningPoints, path);
  Read(v, "priceToSkipCrafting", r.priceToSkipCrafting, path);
  Read(v, "showMoreApps", r.showMoreApps, path);
  Read(v, "rateUsFrequency", r.rateUsFrequency, path);
  Read(v, "magicRespawnPrice", r.magicRespawnPrice, path);
}
OrderedJson ToJson(const InGameConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  // Nothing in this record goes through Num. A float member added later should, or a value such as
  // 0.1f would be written with the digits of its widened form.
  j["pointsPerLevel"] = r.pointsPerLevel;
  j["xpPerLevel"] = r.xpPerLevel;
  j["learningPoints"] = r.learningPoints;
  j["priceToSkipCrafting"] = r.priceToSkipCrafting;
  j["showMoreApps"] = r.showMoreApps;
  j["rateUsFrequency"] = r.rateUsFrequency;
  j["magicRespawnPrice"] = r.magicRespawnPrice;
  return j;
}

// ---- player ----

void Fill(RegenerationDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "enabled", r.enabled, path);
  Read(v, "pause", r.pause, path);
  Read(v, "speed", r.speed, path);
}
OrderedJson ToJson(const RegenerationDto& r) {
  OrderedJson j = OrderedJson::object();
  j["enabled"] = r.enabled;
  j["pause"] = Num(r.pause);
  j["speed"] = Num(r.speed);
  return j;
}

void Fill(DepletionDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "depletionRate", r.depletionRate, path);
  Read(v, "damage", r.damage, path);
  Read(v, "damagePeriod", r.damagePeriod, path);
}
OrderedJson ToJson(const DepletionDto& r) {
  OrderedJson j = OrderedJson::object();
  j["depletionRate"] = Num(r.depletionRate);
  j["damage"] = Num(r.damage);
  j["damagePeriod"] = Num(r.damagePeriod);
  return j;
}

void Fill(PlayerConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "maxHealth", r.maxHealth, path);
  Read(v, "staminaDepletionSpeed", r.staminaDepletionSpeed, path);
  // These four parts are optional and independent. With "thirstDepletion": null the player has no
  // thirst record, while an object holding only "damage" gives a new record that takes nothing
  // from the previous rate or period.
  ReadRecord(v, "healthRegeneration", r.healthRegeneration, path);
  ReadRecord(v, "staminaRegeneration", r.staminaRegeneration, path);
  ReadRecord(v, "thirstDepletion", r.thirstDepletion, path);
  ReadRecord(v, "hungerDepletion", r.hungerDepletion, path);
}
OrderedJson ToJson(const PlayerConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["maxHealth"] = Num(r.maxHealth);
  j["staminaDepletionSpeed"] = Num(r.staminaDepletionSpeed);
  j["healthRegeneration"] = Optional(r.healthRegeneration);
  j["staminaRegeneration"] = Optional(r.staminaRegeneration);
  j["thirstDepletion"] = Optional(r.thirstDepletion);
  j["hungerDepletion"] = Optional(r.hungerDepletion);
  return j;
}

// ---- weapons ----

void Fill(MeleeSetupDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "maxReach", r.maxReach, path);
  Read(v, "timeBetweenAttacks", r.timeBetweenAttacks, path);
  Read(v, "damagePerHit", r.damagePerHit, path);
  Read(v, "impactForce", r.impactForce, path);
}
OrderedJson ToJson(const MeleeSetupDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["maxReach"] = Num(r.maxReach);
  j["timeBetweenAttacks"] = Num(r.timeBetweenAttacks);
  j["damagePerHit"] = Num(r.damagePerHit);
  j["impactForce"] = Num(r.impactForce);
  return j;
}

void Fill(MeleeConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  ReadList(v, "melees", r.melees, path);
}
OrderedJson ToJson(const MeleeConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["melees"] = List(r.melees);
  return j;
}

// Either spelling of the mastery and speed keys fills the member: the reader falls back to a
// match without regard to letter case.
void Fill(SpearSetupDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "maxReach", r.maxReach, path);
  Read(v, "spawnDelay", r.spawnDelay, path);
  // The small "l" in this key is also what ToJson writes; change the spelling in both places or in
  // neither.
  Read(v, "damagePerlaunch", r.damagePerlaunch, path);
  Read(v, "maxMasterity", r.maxMasterity, path);
  Read(v, "masterityPerLaunch", r.masterityPerLaunch, path);
  Read(v, "launchSpeed", r.launchSpeed, path);
}
OrderedJson ToJson(const SpearSetupDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["maxReach"] = Num(r.maxReach);
  j["spawnDelay"] = Num(r.spawnDelay);
  j["damagePerlaunch"] = Num(r.damagePerlaunch);
  j["maxMasterity"] = Num(r.maxMasterity);
  j["masterityPerLaunch"] = Num(r.masterityPerLaunch);
  j["launchSpeed"] = Num(r.launchSpeed);
  // Older readers of the document expect these capitalised duplicates.
  j["MaxMasterity"] = Num(r.maxMasterity);
  // JSON keys are case-sensitive, so these are separate entries that follow the seven regular
  // ones. When both spellings are present the reader takes the exact one, so editing only the
  // capitalised copy by hand changes nothing when this code reads the text back.
  j["MasterityPerLaunch"] = Num(r.masterityPerLaunch);
  j["LaunchSpeed"] = Num(r.launchSpeed);
  return j;
}

void Fill(SpearConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  ReadList(v, "spears", r.spears, path);
}
OrderedJson ToJson(const SpearConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["spears"] = List(r.spears);
  return j;
}

void Fill(HitscanSetupDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "maxReach", r.maxReach, path);
  Read(v, "normalSpread", r.normalSpread, path);
  Read(v, "aimSpread", r.aimSpread, path);
  Read(v, "damagePerShot", r.damagePerShot, path);
  Read(v, "maxMasterity", r.maxMasterity, path);
  Read(v, "masterityPerShot", r.masterityPerShot, path);
}
OrderedJson ToJson(const HitscanSetupDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["maxReach"] = Num(r.maxReach);
  j["normalSpread"] = Num(r.normalSpread);
  j["aimSpread"] = Num(r.aimSpread);
  j["damagePerShot"] = Num(r.damagePerShot);
  j["maxMasterity"] = Num(r.maxMasterity);
  j["masterityPerShot"] = Num(r.masterityPerShot);
  // Capitalised duplicates as in the spear record, here for the aim spread and the two mastery
  // members; the other members are written once.
  j["AimSpread"] = Num(r.aimSpread);
  j["MaxMasterity"] = Num(r.maxMasterity);
  j["MasterityPerShot"] = Num(r.masterityPerShot);
  return j;
}

void Fill(HitscanConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  ReadList(v, "hitscans", r.hitscans, path);
}
OrderedJson ToJson(const HitscanConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["hitscans"] = List(r.hitscans);
  return j;
}

// ---- creatures and resources ----

void Fill(AnimalDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "maxHealth", r.maxHealth, path);
  Read(v, "resistance", r.resistance, path);
  Read(v, "hitDamage", r.hitDamage, path);
  Read(v, "maxAttackDistance", r.maxAttackDistance, path);
  ReadList(v, "reward", r.reward, path);
}
OrderedJson ToJson(const AnimalDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  // Assigned without Num, unlike the other numbers of this record and unlike a mineable's health.
  // If the member becomes a float, it needs Num too.
  j["maxHealth"] = r.maxHealth;
  j["resistance"] = Num(r.resistance);
  j["hitDamage"] = Num(r.hitDamage);
  j["maxAttackDistance"] = Num(r.maxAttackDistance);
  j["reward"] = List(r.reward);
  return j;
}

void Fill(AnimalsConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  ReadList(v, "animals", r.animals, path);
}
OrderedJson ToJson(const AnimalsConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["animals"] = List(r.animals);
  return j;
}

void Fill(MineableDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "health", r.health, path);
  Read(v, "resistance", r.resistance, path);
  ReadList(v, "reward", r.reward, path);
}
OrderedJson ToJson(const MineableDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["health"] = Num(r.health);
  j["resistance"] = Num(r.resistance);
  j["reward"] = List(r.reward);
  return j;
}

void Fill(MineableConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // MineableConfigDto::GetMineableDto searches this list, so a document that sends "mineables" has
  // to repeat the entries it wants to keep, not just the changed ones.
  ReadList(v, "mineables", r.mineables, path);
}
OrderedJson ToJson(const MineableConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["mineables"] = List(r.mineables);
  return j;
}

// ---- starting items and packs ----

void Fill(StartConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // "startItems": [] empties the list, whereas leaving out the whole "startConfig" section keeps
  // the list in force.
  ReadList(v, "startItems", r.startItems, path);
}
OrderedJson ToJson(const StartConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["startItems"] = List(r.startItems);
  return j;
}

void Fill(PackDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // This key has a capital N, unlike "name" in the other records, and ToJson writes it the same
  // way for readers that compare keys exactly.
  Read(v, "Name", r.Name, path);
  ReadList(v, "commonItems", r.commonItems, path);
  ReadList(v, "rareItems", r.rareItems, path);
  ReadList(v, "veryRareItems", r.veryRareItems, path);
  ReadList(v, "extremelyRareItems", r.extremelyRareItems, path);
  // The chances are stored as they come, without clamping and without being related to each other
  // or to the item lists above.
  Read(v, "rareChance", r.rareChance, path);
  Read(v, "veryRareChance", r.veryRareChance, path);
  Read(v, "extremelyRareChance", r.extremelyRareChance, path);
}
OrderedJson ToJson(const PackDto& r) {
  OrderedJson j = OrderedJson::object();
  j["Name"] = r.Name;
  j["commonItems"] = List(r.commonItems);
  j["rareItems"] = List(r.rareItems);
  j["veryRareItems"] = List(r.veryRareItems);
  j["extremelyRareItems"] = List(r.extremelyRareItems);
  j["rareChance"] = Num(r.rareChance);
  j["veryRareChance"] = Num(r.veryRareChance);
  j["extremelyRareChance"] = Num(r.extremelyRareChance);
  return j;
}

void Fill(PackConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  ReadList(v, "packs", r.packs, path);
}
OrderedJson ToJson(const PackConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["packs"] = List(r.packs);
  return j;
}

// ---- advertising ----

void Fill(TagDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "time", r.time, path);
}
OrderedJson ToJson(const TagDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["time"] = r.time;
  return j;
}

void Fill(AdIdentifierDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "identifier", r.identifier, path);
  Read(v, "rewardedUnitId", r.rewardedUnitId, path);
  Read(v, "interstitialUnitId", r.interstitialUnitId, path);
}
OrderedJson ToJson(const AdIdentifierDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["identifier"] = r.identifier;
  j["rewardedUnitId"] = r.rewardedUnitId;
  j["interstitialUnitId"] = r.interstitialUnitId;
  return j;
}

void Fill(AdProviderDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  ReadList(v, "identifiers", r.identifiers, path);
}
OrderedJson ToJson(const AdProviderDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["identifiers"] = List(r.identifiers);
  return j;
}

void Fill(AdProvidersManagerDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // The settings of all three platforms are read and written whatever the program runs on; no
  // choice between them is made here, so one document serves every platform.
  Read(v, "currentProviderAndroid", r.currentProviderAndroid, path);
  Read(v, "currentProvideriOS", r.currentProvideriOS, path);
  Read(v, "currentProviderWSA", r.currentProviderWSA, path);
  ReadList(v, "adProvidersAndroid", r.adProvidersAndroid, path);
  ReadList(v, "adProvidersiOS", r.adProvidersiOS, path);
  ReadList(v, "adProvidersWSA", r.adProvidersWSA, path);
}
OrderedJson ToJson(const AdProvidersManagerDto& r) {
  OrderedJson j = OrderedJson::object();
  j["currentProviderAndroid"] = r.currentProviderAndroid;
  j["currentProvideriOS"] = r.currentProvideriOS;
  j["currentProviderWSA"] = r.currentProviderWSA;
  j["adProvidersAndroid"] = List(r.adProvidersAndroid);
  j["adProvidersiOS"] = List(r.adProvidersiOS);
  j["adProvidersWSA"] = List(r.adProvidersWSA);
  return j;
}

void Fill(AdConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  ReadList(v, "enabledAdsTags", r.enabledAdsTags, path);
  // The manager is replaced as a whole. A document that only wants to switch
  // "currentProviderAndroid" must also carry the provider lists, because the lists held before are
  // not carried over.
  ReadRecord(v, "providersManager", r.providersManager, path);
}
OrderedJson ToJson(const AdConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["enabledAdsTags"] = List(r.enabledAdsTags);
  j["providersManager"] = Optional(r.providersManager);
  return j;
}

// ---- analytics ----

void Fill(AnalyticsProviderDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "name", r.name, path);
  Read(v, "key", r.key, path);
  Read(v, "value", r.value, path);
}
OrderedJson ToJson(const AnalyticsProviderDto& r) {
  OrderedJson j = OrderedJson::object();
  j["name"] = r.name;
  j["key"] = r.key;
  j["value"] = r.value;
  return j;
}

void Fill(AnalyticsManagerDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  Read(v, "currentProviderAndroid", r.currentProviderAndroid, path);
  Read(v, "currentProvideriOS", r.currentProvideriOS, path);
  Read(v, "currentProviderWSA", r.currentProviderWSA, path);
  // These keys begin with "an" where the advertising manager has "ad". Fill looks up only the keys
  // it knows, so a list under the wrong prefix is passed over without an error.
  ReadList(v, "anProvidersAndroid", r.anProvidersAndroid, path);
  ReadList(v, "anProvidersiOS", r.anProvidersiOS, path);
  ReadList(v, "anProvidersWSA", r.anProvidersWSA, path);
}
OrderedJson ToJson(const AnalyticsManagerDto& r) {
  OrderedJson j = OrderedJson::object();
  j["currentProviderAndroid"] = r.currentProviderAndroid;
  j["currentProvideriOS"] = r.currentProvideriOS;
  j["currentProviderWSA"] = r.currentProviderWSA;
  j["anProvidersAndroid"] = List(r.anProvidersAndroid);
  j["anProvidersiOS"] = List(r.anProvidersiOS);
  j["anProvidersWSA"] = List(r.anProvidersWSA);
  return j;
}

void Fill(AnalyticsConfigDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // Absent keeps the manager already held, null removes it, as with the advertising configuration.
  ReadRecord(v, "providersManager", r.providersManager, path);
}
OrderedJson ToJson(const AnalyticsConfigDto& r) {
  OrderedJson j = OrderedJson::object();
  j["providersManager"] = Optional(r.providersManager);
  return j;
}

// ---- the document ----

void Fill(GameStateDto& r, const Json& v, std::string_view path) {
  RequireObject(v, path);
  // Laying one document over another works by whole sections: a section the text leaves out stays,
  // and one it contains is replaced. Each is moved into r as soon as it is read, so an error in
  // "packsConfig" leaves the sections from "store" to "startConfig" already replaced. A caller
  // that must keep its document intact on failure has to fill a copy.
  ReadRecord(v, "store", r.store, path);
  ReadRecord(v, "outGameConfig", r.outGameConfig, path);
  ReadRecord(v, "inGameConfig", r.inGameConfig, path);
  ReadRecord(v, "playerConfig", r.playerConfig, path);
  ReadRecord(v, "meleeConfig", r.meleeConfig, path);
  ReadRecord(v, "spearsConfig", r.spearsConfig, path);
  ReadRecord(v, "hitscanConfig", r.hitscanConfig, path);
  ReadRecord(v, "animalsConfig", r.animalsConfig, path);
  ReadRecord(v, "mineableConfig", r.mineableConfig, path);
  ReadRecord(v, "startConfig", r.startConfig, path);
  ReadRecord(v, "packsConfig", r.packsConfig, path);
  ReadRecord(v, "adConfig", r.adConfig, path);
  ReadRecord(v, "analyticsConfig", r.analyticsConfig, path);
}
OrderedJson ToJson(const GameStateDto& r) {
  OrderedJson j = OrderedJson::object();
  // Sections are plain members, not optional ones, so each is written as an object. On reading, a
  // null section is therefore an error, while a null part inside "playerConfig" is accepted.
  j["store"] = ToJson(r.store);
  j["outGameConfig"] = ToJson(r.outGameConfig);
  j["inGameConfig"] = ToJson(r.inGameConfig);
  j["playerConfig"] = ToJson(r.playerConfig);
  j["meleeConfig"] = ToJson(r.meleeConfig);
  j["spearsConfig"] = ToJson(r.spearsConfig);
  j["hitscanConfig"] = ToJson(r.hitscanConfig);
  j["animalsConfig"] = ToJson(r.animalsConfig);
  j["mineableConfig"] = ToJson(r.mineableConfig);
  j["startConfig"] = ToJson(r.startConfig);
  j["packsConfig"] = ToJson(r.packsConfig);
  j["adConfig"] = ToJson(r.adConfig);
  j["analyticsConfig"] = ToJson(r.analyticsConfig);
  return j;
}

}  // namespace drovanel::config_json
