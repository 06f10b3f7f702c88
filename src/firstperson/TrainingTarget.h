#pragma once
#include "core/hub/ListenerList.h"
#include "entities/EntityBehaviour.h"

namespace drovanel {

class ComponentRegistry;

// A practice dummy that can be hit forever: m_RecoverDelay seconds after the last hit its
// health is full again and its hit boxes (switched off when it was "killed") take hits again.
class TrainingTarget : public EntityBehaviour {
 public:
  static void Register(ComponentRegistry& registry);
  float RecoverDelay() const { return m_RecoverDelay; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float m_RecoverDelay = 4;
  float _lastHitTime = 0;
  ListenerId _healthListener = 0;
};

}  // namespace drovanel
