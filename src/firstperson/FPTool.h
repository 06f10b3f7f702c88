#pragma once
#include <vector>

#include "firstperson/FPMelee.h"
#include "firstperson/ToolPurpose.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class IMineable;

// A melee weapon that also mines (axes, pickaxes). In a mining blow the target is the mineable
// resource under the crosshair; when that blow lands, after the melee part (sound, effect, wear),
// the resource takes the tool's hit with its purposes, damage and efficiency.
class FPTool : public FPMelee {
 public:
  static void Register(ComponentRegistry& registry);
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type) {
    FPMelee::AddFields(type);
    type.template Field<std::vector<ToolPurpose>>("m_ToolPurposes", &FPTool::m_ToolPurposes)
        .template Field<float>("m_Efficiency", &FPTool::m_Efficiency);
  }

  // Whether the tool serves `purpose`.
  bool CheckPurpose(ToolPurpose purpose) const;
  const std::vector<ToolPurpose>& ToolPurposes() const { return m_ToolPurposes; }
  void SetToolPurposes(std::vector<ToolPurpose> purposes) { m_ToolPurposes = std::move(purposes); }
  // The loot amount factor of the tool's mining hits.
  float Efficiency() const { return m_Efficiency; }

  void On_Hit() override;
  bool IsTargetPresent(GameObject& object) override;

 protected:
  std::vector<ToolPurpose> m_ToolPurposes;
  float m_Efficiency = 0.5f;

 private:
  Ref<IMineable> _mineable;
};

}  // namespace drovanel
