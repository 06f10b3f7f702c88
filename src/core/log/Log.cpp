#include "core/log/Log.h"

#include "core/log/LogManager.h"

namespace drovanel {

ILog& Log::General() {
  static ILog& general = LogManager::GetLogger("General");
  return general;
}

}  // namespace drovanel
