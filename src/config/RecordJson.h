#pragma once
// The configuration records as JSON values, for the .cpp files of loaders and savers that embed
// these records in their own documents (like platform/json/Json.h, never from a header).
//
// Fill(record, value, path): `value` must be an object; every member present replaces the
// record's member with a newly built value (a list replaces the whole list, a nested record is
// built anew), members absent keep theirs, unknown keys are ignored. Keys match exactly first,
// then without regard to letter case. A wrong type throws json::JsonError naming the key path;
// the record may then be partly filled, so fill a copy where that matters.
//
// ToJson(record): the record's keys in declared order, as the serializer writes them.
#include <string>
#include <string_view>

#include "config/GameStateDto.h"
#include "config/StationRecords.h"
#include "platform/json/Json.h"

namespace drovanel::config_json {

using json::Json;
using json::OrderedJson;

#define DROVANEL_CONFIG_RECORD(Type)                                   \
  void Fill(Type& record, const Json& value, std::string_view path); \
  OrderedJson ToJson(const Type& record);

DROVANEL_CONFIG_RECORD(SimpleItemDto)
DROVANEL_CONFIG_RECORD(SimpleItemChanceDto)
DROVANEL_CONFIG_RECORD(ItemDto)
DROVANEL_CONFIG_RECORD(FloatPropertyItemDto)
DROVANEL_CONFIG_RECORD(IAPRewardDto)
DROVANEL_CONFIG_RECORD(StoreItemDto)
DROVANEL_CONFIG_RECORD(StoreDto)
DROVANEL_CONFIG_RECORD(OutGameConfigDto)
DROVANEL_CONFIG_RECORD(InGameConfigDto)
DROVANEL_CONFIG_RECORD(RegenerationDto)
DROVANEL_CONFIG_RECORD(DepletionDto)
DROVANEL_CONFIG_RECORD(PlayerConfigDto)
DROVANEL_CONFIG_RECORD(MeleeSetupDto)
DROVANEL_CONFIG_RECORD(MeleeConfigDto)
DROVANEL_CONFIG_RECORD(SpearSetupDto)
DROVANEL_CONFIG_RECORD(SpearConfigDto)
DROVANEL_CONFIG_RECORD(HitscanSetupDto)
DROVANEL_CONFIG_RECORD(HitscanConfigDto)
DROVANEL_CONFIG_RECORD(AnimalDto)
DROVANEL_CONFIG_RECORD(AnimalsConfigDto)
DROVANEL_CONFIG_RECORD(MineableDto)
DROVANEL_CONFIG_RECORD(MineableConfigDto)
DROVANEL_CONFIG_RECORD(StartConfigDto)
DROVANEL_CONFIG_RECORD(PackDto)
DROVANEL_CONFIG_RECORD(PackConfigDto)
DROVANEL_CONFIG_RECORD(TagDto)
DROVANEL_CONFIG_RECORD(AdIdentifierDto)
DROVANEL_CONFIG_RECORD(AdProviderDto)
DROVANEL_CONFIG_RECORD(AdProvidersManagerDto)
DROVANEL_CONFIG_RECORD(LocalAdsDto)
DROVANEL_CONFIG_RECORD(AdConfigDto)
DROVANEL_CONFIG_RECORD(AnalyticsProviderDto)
DROVANEL_CONFIG_RECORD(AnalyticsManagerDto)
DROVANEL_CONFIG_RECORD(LocalAnalyticsDto)
DROVANEL_CONFIG_RECORD(AnalyticsConfigDto)
DROVANEL_CONFIG_RECORD(GameStateDto)
DROVANEL_CONFIG_RECORD(Vector3Dto)
DROVANEL_CONFIG_RECORD(StationPieceDto)
DROVANEL_CONFIG_RECORD(SmeltingStationDto)
DROVANEL_CONFIG_RECORD(OneItemDto)
DROVANEL_CONFIG_RECORD(AnvilDto)

#undef DROVANEL_CONFIG_RECORD

// Appends the record as JSON text, byte for byte what ToJson(record).dump() writes, without
// building the document.
void AppendJson(std::string& out, const ItemDto& record);

// A float as the shortest decimal that reads back as the same float (0.7f is written 0.7).
double FloatForJson(float value);

}  // namespace drovanel::config_json
