/*
 * Defines the accessor that Log's static shortcuts all go through.
 */
#include "core/log/Log.h"

#include "core/log/ClassLogger.h"

namespace drovanel {

DROVANEL_LOGGER_AS(Log::General, "General");

}  // namespace drovanel
