#pragma once
#include "platform/scene/ServiceRegistry.h"

namespace drovanel {

// The app's services: what lives for the whole run rather than for one world (the configuration
// model's state, the player record's cache, the store's backend). The static catalogues of the
// game (AppModel, RpgData, LocalStorage) keep their state here, so one call starts the app afresh
// (a test does, instead of resetting each catalogue by hand) and a test may provide a fake
// before first use. Used from the main thread only.
class AppServices {
 public:
  static ServiceRegistry& Registry();
  // The app's T, made on first use.
  template <class T>
  static T& Get() {
    if (T* existing = Registry().Find<T>()) return *existing;
    return Registry().Emplace<T>();
  }
  // Drops every app service; each is made afresh at its next use.
  static void Restart();
};

}  // namespace drovanel
