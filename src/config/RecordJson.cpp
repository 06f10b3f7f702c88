#include "config/RecordJson.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace drovanel::config_json {
namespace {

using json::Read;

void RequireObject(const Json& value, std::string_view path) {
  if (value.is_object()) return;
  throw json::JsonError(std::string(path.empty() ? "(document)" : path) + ": expected object, got " +
                        std::string(json::KindName(value)));
}

// A nested record present in the text is built anew, then filled.
template <class R>
bool ReadRecord(const Json& object, std::string_view key, R& out, std::string_view path) {
  const Json* value = json::Find(object, key);
  if (!value) return false;
  R fresh{};
  Fill(fresh, *value, json::Join(path, key));
  out = std::move(fresh);
  return true;
}

// An optional nested record also reads JSON null, as "no record".
template <class R>
bool ReadRecord(const Json& object, std::string_view key, std::optional<R>& out,
                std::string_view path) {
  const Json* value = json::Find(object, key);
  if (!value) return false;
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
  if (!value->is_array()) {
    throw json::JsonError(at + ": expected array, got " + std::string(json::KindName(*value)));
  }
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

OrderedJson Num(float value) { return FloatForJson(value); }

OrderedJson Floats(const std::vector<float>& values) {
  OrderedJson out = OrderedJson::array();
  for (float v : values) out.push_back(FloatForJson(v));
  return out;
}

template <class R>
OrderedJson List(const std::vector<R>& items) {
  OrderedJson out = OrderedJson::array();
  for (const R& item : items) out.push_back(ToJson(item));
  return out;
}

template <class R>
OrderedJson Optional(const std::optional<R>& record) {
  return record ? ToJson(*record) : OrderedJson(nullptr);
}

// Each record's members in document order, for reading and writing alike: Each(record, visit)
// calls visit(key, member) for every member (and visit.Alias(key, member) for keys only written).
template <class R>
struct Fields;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Reads each member present in the object.
struct Reader {
  const Json& v;
  std::string_view path;
  template <class T>
  void operator()(std::string_view key, T& member) const;
  template <class T>
  void Alias(std::string_view, T&) const {}  // read through the letter-case fallback of the key
};

// Writes each member, floats in their shortest form.
struct Writer {
  OrderedJson& j;
  template <class T>
  void operator()(std::string_view key, const T& member) const;
  template <class T>
  void Alias(std::string_view key, const T& member) const {
    (*this)(key, member);
  }
};

template <class T>
concept Record = requires(T& record, const Reader& reader) { Fields<T>::Each(record, reader); };
template <class T>
constexpr bool IS_RECORD_LIST = false;
template <class T>
constexpr bool IS_RECORD_LIST<std::vector<T>> = Record<T>;

template <class T>
void Reader::operator()(std::string_view key, T& member) const {
  if constexpr (IS_RECORD_LIST<T>)
    ReadList(v, key, member, path);
  else if constexpr (IsOptional<T>::value || Record<T>)
    ReadRecord(v, key, member, path);
  else
    Read(v, key, member, path);
}

template <class T>
void Writer::operator()(std::string_view key, const T& member) const {
  const std::string k(key);
  if constexpr (std::is_same_v<T, float>)
    j[k] = Num(member);
  else if constexpr (std::is_same_v<T, std::vector<float>>)
    j[k] = Floats(member);
  else if constexpr (IS_RECORD_LIST<T>)
    j[k] = List(member);
  else if constexpr (IsOptional<T>::value)
    j[k] = Optional(member);
  else if constexpr (Record<T>)
    j[k] = ToJson(member);
  else
    j[k] = member;
}

// ---- item records ----

template <>
struct Fields<SimpleItemDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("itemName", r.itemName);
    v("itemCount", r.itemCount);
  }
};

template <>
struct Fields<SimpleItemChanceDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    Fields<SimpleItemDto>::Each(r, v);
    v("chance", r.chance);
  }
};

template <>
struct Fields<ItemDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    Fields<SimpleItemDto>::Each(r, v);
    v("slotId", r.slotId);
    v("parentContainer", r.parentContainer);
    v("propertyNames", r.propertyNames);
    v("propertyValues", r.propertyValues);
  }
};

template <>
struct Fields<FloatPropertyItemDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    Fields<SimpleItemDto>::Each(r, v);
    v("propertyName", r.propertyName);
    v("propertyValue", r.propertyValue);
  }
};

// ---- shop ----

template <>
struct Fields<IAPRewardDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("isCoins", r.isCoins);
    v("coins", r.coins);
    v("isExperienceBoost", r.isExperienceBoost);
    v("experienceBoostSeconds", r.experienceBoostSeconds);
    v("experienceBoostFactor", r.experienceBoostFactor);
    v("isResources", r.isResources);
    v("rewardItems", r.rewardItems);
  }
};

template <>
struct Fields<StoreItemDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("gameSku", r.gameSku);
    v("type", r.type);
    v("isActive", r.isActive);
    v("icon", r.icon);
    v("appStoreSku", r.appStoreSku);
    v("androidStoreSku", r.androidStoreSku);
    v("windowsStoreSku", r.windowsStoreSku);
    v("titleKey", r.titleKey);
    v("descKey", r.descKey);
    v("reward", r.reward);
  }
};

template <>
struct Fields<StoreDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("storeProducts", r.storeProducts);
    v("pauseWatchRewardedVideoSeconds", r.pauseWatchRewardedVideoSeconds);
  }
};

// ---- out-game and in-game settings ----

template <>
struct Fields<OutGameConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("apiServer", r.apiServer);
    v("bundleId", r.bundleId);
    v("appleId", r.appleId);
  }
};

template <>
struct Fields<InGameConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("pointsPerLevel", r.pointsPerLevel);
    v("xpPerLevel", r.xpPerLevel);
    v("learningPoints", r.learningPoints);
    v("priceToSkipCrafting", r.priceToSkipCrafting);
    v("showMoreApps", r.showMoreApps);
    v("rateUsFrequency", r.rateUsFrequency);
    v("magicRespawnPrice", r.magicRespawnPrice);
  }
};

// ---- player ----

template <>
struct Fields<RegenerationDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("enabled", r.enabled);
    v("pause", r.pause);
    v("speed", r.speed);
  }
};

template <>
struct Fields<DepletionDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("depletionRate", r.depletionRate);
    v("damage", r.damage);
    v("damagePeriod", r.damagePeriod);
  }
};

template <>
struct Fields<PlayerConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("maxHealth", r.maxHealth);
    v("staminaDepletionSpeed", r.staminaDepletionSpeed);
    v("healthRegeneration", r.healthRegeneration);
    v("staminaRegeneration", r.staminaRegeneration);
    v("thirstDepletion", r.thirstDepletion);
    v("hungerDepletion", r.hungerDepletion);
  }
};

// ---- weapons ----

template <>
struct Fields<MeleeSetupDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("maxReach", r.maxReach);
    v("timeBetweenAttacks", r.timeBetweenAttacks);
    v("damagePerHit", r.damagePerHit);
    v("impactForce", r.impactForce);
  }
};

template <>
struct Fields<MeleeConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("melees", r.melees);
  }
};

// Either spelling of the mastery and speed keys fills the member: the reader falls back to a
// match without regard to letter case.
template <>
struct Fields<SpearSetupDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("maxReach", r.maxReach);
    v("spawnDelay", r.spawnDelay);
    v("damagePerlaunch", r.damagePerlaunch);
    v("maxMasterity", r.maxMasterity);
    v("masterityPerLaunch", r.masterityPerLaunch);
    v("launchSpeed", r.launchSpeed);
    // Older readers of the document expect these capitalised duplicates.
    v.Alias("MaxMasterity", r.maxMasterity);
    v.Alias("MasterityPerLaunch", r.masterityPerLaunch);
    v.Alias("LaunchSpeed", r.launchSpeed);
  }
};

template <>
struct Fields<SpearConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("spears", r.spears);
  }
};

template <>
struct Fields<HitscanSetupDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("maxReach", r.maxReach);
    v("normalSpread", r.normalSpread);
    v("aimSpread", r.aimSpread);
    v("damagePerShot", r.damagePerShot);
    v("maxMasterity", r.maxMasterity);
    v("masterityPerShot", r.masterityPerShot);
    // Older readers of the document expect these capitalised duplicates.
    v.Alias("AimSpread", r.aimSpread);
    v.Alias("MaxMasterity", r.maxMasterity);
    v.Alias("MasterityPerShot", r.masterityPerShot);
  }
};

template <>
struct Fields<HitscanConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("hitscans", r.hitscans);
  }
};

// ---- creatures and resources ----

template <>
struct Fields<AnimalDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("maxHealth", r.maxHealth);
    v("resistance", r.resistance);
    v("hitDamage", r.hitDamage);
    v("maxAttackDistance", r.maxAttackDistance);
    v("reward", r.reward);
  }
};

template <>
struct Fields<AnimalsConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("animals", r.animals);
  }
};

template <>
struct Fields<MineableDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("health", r.health);
    v("resistance", r.resistance);
    v("reward", r.reward);
  }
};

template <>
struct Fields<MineableConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("mineables", r.mineables);
  }
};

// ---- starting items and packs ----

template <>
struct Fields<StartConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("startItems", r.startItems);
  }
};

template <>
struct Fields<PackDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("Name", r.Name);
    v("commonItems", r.commonItems);
    v("rareItems", r.rareItems);
    v("veryRareItems", r.veryRareItems);
    v("extremelyRareItems", r.extremelyRareItems);
    v("rareChance", r.rareChance);
    v("veryRareChance", r.veryRareChance);
    v("extremelyRareChance", r.extremelyRareChance);
  }
};

template <>
struct Fields<PackConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("packs", r.packs);
  }
};

// ---- advertising ----

template <>
struct Fields<TagDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("time", r.time);
  }
};

template <>
struct Fields<AdIdentifierDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("identifier", r.identifier);
    v("rewardedUnitId", r.rewardedUnitId);
    v("interstitialUnitId", r.interstitialUnitId);
  }
};

template <>
struct Fields<AdProviderDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("identifiers", r.identifiers);
  }
};

template <>
struct Fields<AdProvidersManagerDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("currentProviderAndroid", r.currentProviderAndroid);
    v("currentProvideriOS", r.currentProvideriOS);
    v("currentProviderWSA", r.currentProviderWSA);
    v("adProvidersAndroid", r.adProvidersAndroid);
    v("adProvidersiOS", r.adProvidersiOS);
    v("adProvidersWSA", r.adProvidersWSA);
  }
};

template <>
struct Fields<AdConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("enabledAdsTags", r.enabledAdsTags);
    v("providersManager", r.providersManager);
  }
};

// ---- analytics ----

template <>
struct Fields<AnalyticsProviderDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("name", r.name);
    v("key", r.key);
    v("value", r.value);
  }
};

template <>
struct Fields<AnalyticsManagerDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("currentProviderAndroid", r.currentProviderAndroid);
    v("currentProvideriOS", r.currentProvideriOS);
    v("currentProviderWSA", r.currentProviderWSA);
    v("anProvidersAndroid", r.anProvidersAndroid);
    v("anProvidersiOS", r.anProvidersiOS);
    v("anProvidersWSA", r.anProvidersWSA);
  }
};

template <>
struct Fields<AnalyticsConfigDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("providersManager", r.providersManager);
  }
};

// ---- the document ----

template <>
struct Fields<GameStateDto> {
  template <class R, class V>
  static void Each(R& r, V& v) {
    v("store", r.store);
    v("outGameConfig", r.outGameConfig);
    v("inGameConfig", r.inGameConfig);
    v("playerConfig", r.playerConfig);
    v("meleeConfig", r.meleeConfig);
    v("spearsConfig", r.spearsConfig);
    v("hitscanConfig", r.hitscanConfig);
    v("animalsConfig", r.animalsConfig);
    v("mineableConfig", r.mineableConfig);
    v("startConfig", r.startConfig);
    v("packsConfig", r.packsConfig);
    v("adConfig", r.adConfig);
    v("analyticsConfig", r.analyticsConfig);
  }
};

template <class R>
void FillFields(R& record, const Json& value, std::string_view path) {
  RequireObject(value, path);
  const Reader reader{value, path};
  Fields<R>::Each(record, reader);
}

template <class R>
OrderedJson FieldsToJson(const R& record) {
  OrderedJson j = OrderedJson::object();
  const Writer writer{j};
  Fields<R>::Each(record, writer);
  return j;
}

}  // namespace

double FloatForJson(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[64];
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  double wide = static_cast<double>(value);
  std::from_chars(buffer, printed.ptr, wide);
  // The short form must read back as the same float; otherwise keep the exact value.
  return static_cast<float>(wide) == value ? wide : static_cast<double>(value);
}

// Every record reads and writes through its member list.
#define DROVANEL_RECORD_JSON(Type)                                      \
  void Fill(Type& record, const Json& value, std::string_view path) { \
    FillFields(record, value, path);                                  \
  }                                                                   \
  OrderedJson ToJson(const Type& record) { return FieldsToJson(record); }
DROVANEL_RECORD_JSON(SimpleItemDto)
DROVANEL_RECORD_JSON(SimpleItemChanceDto)
DROVANEL_RECORD_JSON(ItemDto)
DROVANEL_RECORD_JSON(FloatPropertyItemDto)
DROVANEL_RECORD_JSON(IAPRewardDto)
DROVANEL_RECORD_JSON(StoreItemDto)
DROVANEL_RECORD_JSON(StoreDto)
DROVANEL_RECORD_JSON(OutGameConfigDto)
DROVANEL_RECORD_JSON(InGameConfigDto)
DROVANEL_RECORD_JSON(RegenerationDto)
DROVANEL_RECORD_JSON(DepletionDto)
DROVANEL_RECORD_JSON(PlayerConfigDto)
DROVANEL_RECORD_JSON(MeleeSetupDto)
DROVANEL_RECORD_JSON(MeleeConfigDto)
DROVANEL_RECORD_JSON(SpearSetupDto)
DROVANEL_RECORD_JSON(SpearConfigDto)
DROVANEL_RECORD_JSON(HitscanSetupDto)
DROVANEL_RECORD_JSON(HitscanConfigDto)
DROVANEL_RECORD_JSON(AnimalDto)
DROVANEL_RECORD_JSON(AnimalsConfigDto)
DROVANEL_RECORD_JSON(MineableDto)
DROVANEL_RECORD_JSON(MineableConfigDto)
DROVANEL_RECORD_JSON(StartConfigDto)
DROVANEL_RECORD_JSON(PackDto)
DROVANEL_RECORD_JSON(PackConfigDto)
DROVANEL_RECORD_JSON(TagDto)
DROVANEL_RECORD_JSON(AdIdentifierDto)
DROVANEL_RECORD_JSON(AdProviderDto)
DROVANEL_RECORD_JSON(AdProvidersManagerDto)
DROVANEL_RECORD_JSON(AdConfigDto)
DROVANEL_RECORD_JSON(AnalyticsProviderDto)
DROVANEL_RECORD_JSON(AnalyticsManagerDto)
DROVANEL_RECORD_JSON(AnalyticsConfigDto)
DROVANEL_RECORD_JSON(GameStateDto)
#undef DROVANEL_RECORD_JSON

}  // namespace drovanel::config_json
