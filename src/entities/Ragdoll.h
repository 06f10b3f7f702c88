#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;
class Rigidbody;

// A bone and the object it moves under while the body is a ragdoll.
struct BoneReparent {
  Ref<GameObject> bone;
  Ref<GameObject> parent;
};

// The physics bones of a body. Disabled, every bone is a kinematic body on the normal layer
// (the hit boxes follow the animation); enabled, every bone is simulated on the ragdoll layer
// and falls freely.
class Ragdoll : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  void Enable();
  void Disable();
  bool IsRagdollEnabled() const { return _enabled; }
  // The bones: the rigid bodies among the children, and the pelvis.
  const std::vector<Ref<Rigidbody>>& Bones() const { return m_Bones; }

  void SetPelvis(Rigidbody* pelvis);
  void SetLayers(std::string normal, std::string ragdoll) {
    m_NormalLayer = std::move(normal);
    m_RagdollLayer = std::move(ragdoll);
  }
  void SetBonesToReparent(std::vector<BoneReparent> pairs) { m_BonesToReparent = std::move(pairs); }

 protected:
  void Awake() override;

 private:
  void CollectBones();
  void Apply(bool simulated, const std::string& layerName);

  Ref<Rigidbody> m_Pelvis;
  std::string m_NormalLayer = "Hitbox";
  std::string m_RagdollLayer = "Default";
  std::vector<BoneReparent> m_BonesToReparent;
  std::string m_SurfaceTexture;
  bool m_AutoAssignHitboxes = true;
  std::vector<Ref<Rigidbody>> m_Bones;
  bool _enabled = false;
  bool _collected = false;
  bool _reportedLayer = false;
};

}  // namespace drovanel
