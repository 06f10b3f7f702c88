/*
 * Holds the one registry behind AppServices, built on first use and emptied by Restart.
 */
#include "core/AppServices.h"

namespace drovanel {

ServiceRegistry& AppServices::Registry() {
  static ServiceRegistry registry;
  return registry;
}

void AppServices::Restart() { Registry().Clear(); }

}  // namespace drovanel
