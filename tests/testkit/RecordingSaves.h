#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRequests.h"
#include "core/Services.h"
#include "platform/scene/Component.h"

namespace drovanel::testing {

// Stands for the running world's autosave and records what the game asks of it.
class RecordingSaves : public Component, public ISaveRequests {
 public:
  void RequestSave(std::string_view reason) override { requested.emplace_back(reason); }
  void SaveNow(std::string_view reason) override { now.emplace_back(reason); }
  std::vector<std::string> requested, now;

 protected:
  void Awake() override { ProvideService<ISaveRequests>(*this); }
};

}  // namespace drovanel::testing
