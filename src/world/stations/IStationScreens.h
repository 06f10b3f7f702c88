#pragma once

namespace drovanel {

class BurnableItemInteractable;
class OneItemInteractable;

// The station windows as the stations see them (the screens implement these on their window
// components; a test may put a fake in the world instead).
class IBurningStationScreen {
 public:
  virtual ~IBurningStationScreen() = default;
  virtual bool OpenStation(BurnableItemInteractable& station) = 0;
};

class IWorkstationScreen {
 public:
  virtual ~IWorkstationScreen() = default;
  virtual bool OpenStation(OneItemInteractable& station) = 0;
};

}  // namespace drovanel
