#pragma once

namespace drovanel {

// Marks a first-person weapon that zooms the world camera in while aimed (the firearm). The
// first-person manager asks for it when an aim starts; every other object aims without a zoom.
class IAimZoomWeapon {
 public:
  virtual ~IAimZoomWeapon() = default;
};

}  // namespace drovanel
