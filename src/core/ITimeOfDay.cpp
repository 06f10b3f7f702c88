/*
 * Looks up the running world's clock afresh on each call, caching nothing.
 */
#include "core/ITimeOfDay.h"

#include "core/Services.h"

namespace drovanel {

TimeOfDay CurrentTimeOfDay() {
  ITimeOfDay* clock = FindService<ITimeOfDay>();
  return clock ? clock->State().Get() : TimeOfDay::Day;
}

}  // namespace drovanel
