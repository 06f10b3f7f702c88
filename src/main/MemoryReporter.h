#pragma once
#include "platform/scene/Component.h"

namespace drovanel {

class World;

// Prints the process's memory every `interval` seconds of game time, as
//   memory: t=600s rss=412.3 MB peak=420.0 MB
// for the soak run (scripts/soak), which reads the lines to tell a flat run from a growing one.
class MemoryReporter : public Component {
 public:
  float m_Interval = 60;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Report(double time) const;
  double _next = 0;
};

// Adds the reporter to the running world on a kept object, so it follows the game from scene to scene.
void StartMemoryReport(World& world, float interval);

}  // namespace drovanel
