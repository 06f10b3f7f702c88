/*
 * Hands out one shared logger, fetched on the first call and then kept.
 */
#include "app/log/Log.h"

#include "app/log/LogManager.h"

namespace drovanel {

ILog& Log::General() {
  static ILog& general = LogManager::GetLogger("General");
  return general;
}

}  // namespace drovanel
