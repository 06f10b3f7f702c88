#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "creatures/brain/Action.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AIEventHandler;
class GameObject;
class Transform;
struct Gunshot;
struct HealthEventData;

// Turns `transform` about the vertical towards `target`, by frame time x `speed` of the way.
void RotateTowards(Transform& transform, const Vector3& target, float speed, float deltaTime);

// Runs at the target it sees until it stands within the agent's stopping distance of it,
// screaming now and then.
class Chase : public Action {
 public:
  const char* TypeName() const override { return "Chase"; }
  void OnStart(AIBrain& brain) override;
  void OnUpdate(AIBrain& brain) override;
  bool CanActivate(AIBrain& brain) override;
  bool StillValid(AIBrain& brain) override;
  void Activate(AIBrain& brain) override;
  bool IsDone(AIBrain& brain) override;
  void ResetValues() override;

  SoundPlayer m_InitialScreamAudio;
  SoundPlayer m_ScreamingAudio;
  Vector2 m_ScreamInterval{0.7f, 1.2f};
  Ref<GameObject> m_Target;
  float m_NextScreamTime = 0;

 protected:
  bool ReadSetting(const std::string& name, const FieldValue& value) override;
};

// Starts the attack clip every m_AttackInterval seconds while the target stays within
// m_MinAttackDistance; the clip's event does the damage.
class Attack : public Action {
 public:
  const char* TypeName() const override { return "Attack"; }
  void OnStart(AIBrain& brain) override;
  void OnUpdate(AIBrain& brain) override;
  bool CanActivate(AIBrain& brain) override;
  bool StillValid(AIBrain& brain) override;
  void Activate(AIBrain& brain) override;
  bool IsDone(AIBrain& brain) override;

  float m_MinAttackDistance = 1.5f;
  float m_AttackInterval = 0.8f;
  bool m_HasKilledPlayer = false;
  Ref<GameObject> m_Target;
  float m_NextTimeCanAttack = 0;

 protected:
  bool ReadSetting(const std::string& name, const FieldValue& value) override;
};

// Runs off sideways or ahead of the target until the creature has no target left.
class Flee : public Action {
 public:
  const char* TypeName() const override { return "Flee"; }
  void OnStart(AIBrain& brain) override;
  void OnUpdate(AIBrain& brain) override;
  bool CanActivate(AIBrain& brain) override;
  bool StillValid(AIBrain& brain) override;
  void Activate(AIBrain& brain) override;
  void OnDeactivation(AIBrain& brain) override;
  bool IsDone(AIBrain& brain) override;

  float m_MinFleeDistance = 3;
  SoundPlayer m_ScreamAudio;
  float m_ScreamInterval = 3;
  Vector3 m_FleePosition{0};
  Vector3 m_FleeDirection{0};
  float m_LastTimeScreamed = 0;

 protected:
  bool ReadSetting(const std::string& name, const FieldValue& value) override;
};

enum class PointOrder { Sequenced = 0, Random = 1 };
DROVANEL_ENUM_NAMES(PointOrder, Sequenced, Random)

// An action that walks between points: the scene's waypoints of a tag, or points drawn around
// the creature when it starts.
class PointBased : public Action {
 public:
  void OnStart(AIBrain& brain) override;
  bool CanActivate(AIBrain& brain) override;
  void Activate(AIBrain& brain) override;
  void OnUpdate(AIBrain& brain) override;
  void OnDeactivation(AIBrain& brain) override;
  bool IsDone(AIBrain& brain) override;

  // The next point: random or the following one; never the current one again (with fewer than two
  // points the index stays).
  void ChangePatrolPoint();
  const std::vector<Vector3>& PointPositions() const { return m_PointPositions; }
  int32_t CurrentIndex() const { return m_CurrentIndex; }

  bool m_IsUrgent = false;
  PointOrder m_PointSequence = PointOrder::Random;
  bool m_UsePredefinedPoints = false;
  std::string m_PointTag;
  int32_t m_PointAmount = 4;
  int32_t m_PointMaxRadius = 15;

 protected:
  bool ReadSetting(const std::string& name, const FieldValue& value) override;
  Vector3 CurrentPoint() const;

  int32_t m_CurrentIndex = 0;
  std::vector<Vector3> m_PointPositions;
};

// Walks (or runs) to a food point when hungry.
class FindFood : public PointBased {
 public:
  const char* TypeName() const override { return "FindFood"; }
  void OnStart(AIBrain& brain) override;
  bool CanActivate(AIBrain& brain) override;
};

// Eats for m_EatTime seconds; then the creature is fed.
class Eat : public Action {
 public:
  const char* TypeName() const override { return "Eat"; }
  void OnStart(AIBrain& brain) override;
  void OnUpdate(AIBrain& brain) override;
  void Activate(AIBrain& brain) override;
  void OnDeactivation(AIBrain& brain) override;
  bool IsDone(AIBrain& brain) override;
  void ResetValues() override;

  float m_EatTime = 5;
  bool m_IsDoneEating = false;
  float m_EatStartTime = 0;

 protected:
  bool ReadSetting(const std::string& name, const FieldValue& value) override;
};

// Wanders between its points, waiting a while at each; walks to where it was hurt from or where
// it heard a shot.
class Patrol : public PointBased {
 public:
  Patrol();
  ~Patrol() override;
  const char* TypeName() const override { return "Patrol"; }
  void OnStart(AIBrain& brain) override;
  void Activate(AIBrain& brain) override;
  void OnUpdate(AIBrain& brain) override;
  void OnDeactivation(AIBrain& brain) override;
  bool IsDone(AIBrain& brain) override;
  void OnBrainKilled(AIBrain& brain) override;

  void On_HealthChanged(const HealthEventData& data);
  void On_Gunshot(const Gunshot& shot);

  Vector2 m_WaitTime{8, 15};
  SoundPlayer m_Audio;
  float m_AudioPlayInterval = 1;
  float m_NextMoveTime = 0;
  bool m_Waiting = false;
  std::optional<Vector3> m_SuspectedTarget;
  float m_LastAudioPlayTime = 0;
  bool m_isStateActive = false;

 protected:
  bool ReadSetting(const std::string& name, const FieldValue& value) override;

 private:
  void StopListening();
  AIBrain* m_Brain = nullptr;
  Ref<AIEventHandler> m_Hub;
  ListenerId m_HealthListener = 0;
  ListenerId m_GunshotListener = 0;
  void* m_GunshotSource = nullptr;
};

}  // namespace drovanel
