#pragma once
#include <string>

namespace drovanel {

// Settings outside the game itself: where the configuration service lives, store identifiers.
struct OutGameConfigDto {
  std::string apiServer;  // base address, scheme included, no trailing slash
  std::string bundleId;   // the application's package identifier
  std::string appleId;    // store identifier on another platform; not read by this build

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("apiServer", r.apiServer);
    v("bundleId", r.bundleId);
    v("appleId", r.appleId);
  }

  bool operator==(const OutGameConfigDto&) const = default;
};

}  // namespace drovanel
