#pragma once
#include "entities/EntityBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class ComponentRegistry;
template <class T>
class ComponentTypeBuilder;
class ILog;
struct HealthEventData;
struct MineableDto;

// The single authority over an entity's health: the tryer of its ChangeHealth request. Damage
// is reduced by the resistance; health stays within 0 and the maximum; nothing changes a dead
// entity, and nothing heals a healthy one. Used as it is by mineable resources.
class GenericVitals : public EntityBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  // Sets up a resource from its configuration entry ("health", "resistance"): full health.
  void Init(const MineableDto& dto);

  // The health rule: approves (true) and applies the change, or refuses (false) and changes
  // nothing. A change that is not a finite number is refused.
  virtual bool TryChangeHealth(const HealthEventData& data);

  float MaxHealthSetting() const { return m_MaxHealth; }
  float Resistance() const { return m_Resistance; }
  void SetResistance(float resistance) { m_Resistance = resistance; }
  // The change the last approved request applied (after the resistance).
  float LastHealthDelta() const { return _lastHealthDelta; }
  bool IsInited() const { return _isInited; }

 protected:
  void Start() override;

  // Makes the health rule the entity's ChangeHealth tryer (again).
  void RegisterHealthRule();
  static ILog& Logger();

  float m_MaxHealth = 100;
  float m_Resistance = 0.1f;
  Ref<drovanel::AudioSource> m_AudioSource;
  float _lastHealthDelta = 0;
  bool _isInited = false;

  // Adds these fields to the scene type of T (defined in VitalsFields.h).
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type);
};

}  // namespace drovanel
