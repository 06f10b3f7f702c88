#include "world/stations/StationCatchUp.h"

#include <algorithm>
#include <cmath>

#include "config/StationRecords.h"
#include "items/ItemDatabase.h"
#include "items/ItemRestorer.h"

namespace drovanel {
namespace {

// Times a hair apart count as equal: the live station steps in tenths of a second in floats.
constexpr double EPSILON = 1e-4;

// The full time of one item for a float property, or 0 when the item has none.
double FullTime(const ItemData& data, const std::string& property) {
  const ItemProperty::Value* value = data.FindPropertyValue(property);
  if (!value || value->Type() != ItemProperty::Type::Float) return 0;
  const float full = value->Float().Default();
  return std::isfinite(full) && full > 0 ? full : 0;
}

// The time left on the top item: the saved value within (0, full]; a missing or broken one
// (-1, NaN, beyond the full time) counts as a fresh item.
double TopItemTime(const ItemDto& record, const std::string& property, double full) {
  const double saved = record.GetPropertyValueByName(property);
  if (!std::isfinite(saved) || saved <= 0 || saved > full) return full;
  return saved;
}

// The seconds every unit of a stack lasts together.
double StackTime(const ItemDto& record, const std::string& property, double full) {
  return full * (std::max(1, record.itemCount) - 1) + TopItemTime(record, property, full);
}

// How many units of `per` seconds are left in `remaining` seconds, and the time left on the top one.
struct Recount {
  int32_t count = 0;
  double top = 0;
};
Recount RecountStack(double remaining, double per) {
  if (remaining <= EPSILON) return {};
  const double units = std::ceil(remaining / per - EPSILON);
  Recount out;
  out.count = static_cast<int32_t>(std::max(1.0, units));
  out.top = std::clamp(remaining - (out.count - 1) * per, 0.0, per);
  return out;
}

void SetProperty(ItemDto& record, const std::string& property, float value) {
  for (size_t i = 0; i < record.propertyNames.size(); ++i)
    if (record.propertyNames[i] == property) {
      if (i < record.propertyValues.size()) {
        record.propertyValues[i] = value;
        return;
      }
      break;
    }
  // A record without the value, or with fewer values than names, gets it in a matching pair.
  record.propertyValues.resize(record.propertyNames.size(), -1.f);
  record.propertyNames.push_back(property);
  record.propertyValues.push_back(value);
}

// Whole seconds, as the saved stamps count them; nothing for a negative or broken time.
double Credit(double elapsedSeconds) {
  return std::isfinite(elapsedSeconds) ? std::max(0.0, std::floor(elapsedSeconds)) : 0;
}

}  // namespace

CatchUpResult CatchUpBurning(const ItemDatabase& database, const std::string& workstation,
                             const std::string& fuelProperty, const std::string& inputProperty,
                             SmeltingStationDto& record, double elapsedSeconds) {
  CatchUpResult result;
  // Without fuel or input nothing burnt.
  if (!record.FuelItem || !record.InputItem || record.FuelItem->itemCount <= 0 || record.InputItem->itemCount <= 0)
    return result;
  const ItemData* fuel = database.FindItemByName(record.FuelItem->itemName);
  const ItemData* input = database.FindItemByName(record.InputItem->itemName);
  if (!fuel || !input) {
    result.why = "the saved fuel or input is not in the item database";
    return result;
  }
  const double fuelFull = FullTime(*fuel, fuelProperty);
  const double burnFull = FullTime(*input, inputProperty);
  if (fuelFull <= 0) {
    result.why = "\"" + fuel->Name() + "\" has no positive \"" + fuelProperty + "\"";
    return result;
  }
  if (burnFull <= 0) {
    result.why = "\"" + input->Name() + "\" has no positive \"" + inputProperty + "\"";
    return result;
  }
  const ItemProperty::Value* becomes = input->FindPropertyValue(workstation);
  const ItemData* output =
      becomes && becomes->Type() == ItemProperty::Type::String ? database.FindItemByName(becomes->String()) : nullptr;
  if (!output) {
    result.why = "\"" + input->Name() + "\" names nothing in the item database that \"" + workstation + "\" makes";
    return result;
  }
  const Recipe* recipe = ItemDatabase::MadableRecipeForWorkstation(*output, workstation);
  if (!recipe || recipe->RequiredItems().empty() || recipe->RequiredItems().front().Amount() <= 0) {
    result.why = "\"" + output->Name() + "\" has no recipe at \"" + workstation + "\" with an input amount";
    return result;
  }
  const int32_t perOutput = recipe->RequiredItems().front().Amount();
  // The output must be able to take the result, as for the live fire.
  int32_t held = 0;
  if (record.LootItem && record.LootItem->itemCount > 0) {
    if (record.LootItem->itemName != output->Name()) return result;
    held = record.LootItem->itemCount;
  }
  const int32_t room = output->StackSize() - held;
  if (room <= 0) return result;

  const double fuelLeft = StackTime(*record.FuelItem, fuelProperty, fuelFull);
  const double inputLeft = StackTime(*record.InputItem, inputProperty, burnFull);
  const double topBurn = TopItemTime(*record.InputItem, inputProperty, burnFull);
  const double outputLeft = burnFull * (static_cast<double>(perOutput) * room - 1) + topBurn;
  const double simulation = std::max(0.0, std::min({fuelLeft, inputLeft, outputLeft, Credit(elapsedSeconds)}));

  const int32_t before = record.InputItem->itemCount;
  const Recount inputNow = RecountStack(inputLeft - simulation, burnFull);
  const Recount fuelNow = RecountStack(fuelLeft - simulation, fuelFull);
  const int32_t burnt = std::max(0, before - inputNow.count);
  const int32_t made = std::min(room, burnt / perOutput);

  if (inputNow.count > 0) {
    record.InputItem->itemCount = inputNow.count;
    SetProperty(*record.InputItem, inputProperty, static_cast<float>(inputNow.top));
  } else {
    record.InputItem.reset();
  }
  if (fuelNow.count > 0) {
    record.FuelItem->itemCount = fuelNow.count;
    SetProperty(*record.FuelItem, fuelProperty, static_cast<float>(fuelNow.top));
  } else {
    record.FuelItem.reset();
  }
  if (held + made > 0) record.LootItem = SimpleItemDto(output->Name(), held + made);
  result.ran = true;
  result.produced = made;
  result.simulated = simulation;
  return result;
}

CatchUpResult CatchUpWorkstation(const ItemDatabase& database, const ItemRestorer& restorer, OneItemDto& record,
                                 double elapsedSeconds) {
  CatchUpResult result;
  if (!record.InputItem || record.InputItem->itemCount <= 0) return result;
  const ItemData* input = database.FindItemByName(record.InputItem->itemName);
  if (!input) {
    result.why = "the saved input \"" + record.InputItem->itemName + "\" is not in the item database";
    return result;
  }
  const ItemData* output = nullptr;
  const Recipe* recipe = restorer.WorkableRecipe(database, *input, output, result.why);
  if (!recipe) return result;
  const int32_t perBatch = recipe->RequiredItems().front().Amount();
  const double duration = recipe->Duration();
  const float savedDone =
      std::isfinite(record.elapsedTime) ? std::clamp(record.elapsedTime, 0.f, static_cast<float>(duration)) : 0.f;
  // Less than one batch of input: the live station would not start.
  const int32_t batches = record.InputItem->itemCount / perBatch;
  if (batches <= 0) {
    record.elapsedTime = 0;
    return result;
  }
  const ItemDto* outputRecord = record.OutputItem && record.OutputItem->itemCount > 0 ? &*record.OutputItem : nullptr;
  if (outputRecord && outputRecord->itemName != output->Name()) return result;
  const int32_t held = outputRecord ? outputRecord->itemCount : 0;
  const int32_t room = output->StackSize() - held;
  if (room <= 0) return result;

  const Recipe* checked = nullptr;
  const ItemData* made = nullptr;
  const double inputLeft = restorer.CalculateTime(database, &*record.InputItem, savedDone, checked, made);
  const double outputLeft = restorer.CalculateOutputTime(outputRecord, savedDone, recipe, output);
  const double simulation = std::max(0.0, std::min({inputLeft, outputLeft, Credit(elapsedSeconds)}));

  const double left = std::max(0.0, inputLeft - simulation);
  const int32_t batchesLeft =
      left <= EPSILON ? 0 : static_cast<int32_t>(std::max(1.0, std::ceil(left / duration - EPSILON)));
  const int32_t done = std::min(room, std::max(0, batches - batchesLeft));
  const int32_t inputNow = record.InputItem->itemCount - done * perBatch;
  if (inputNow > 0) {
    record.InputItem->itemCount = inputNow;
  } else {
    record.InputItem.reset();
  }
  record.elapsedTime = batchesLeft > 0 && done < room
                           ? static_cast<float>(std::clamp(batchesLeft * duration - left, 0.0, duration))
                           : 0.f;
  if (held + done > 0) {
    if (!record.OutputItem || record.OutputItem->itemCount <= 0) {
      record.OutputItem = ItemDto();
      record.OutputItem->itemName = output->Name();
    }
    record.OutputItem->itemCount = held + done;
  }
  result.ran = true;
  result.produced = done;
  result.simulated = simulation;
  return result;
}

}  // namespace drovanel
