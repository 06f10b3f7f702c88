/*
 * Switches a body's rigid bodies between following the animation and falling freely. Awake gathers
 * the bones and puts them in the disabled state; Enable and Disable both go through Apply, which
 * sets each bone's kinematic flag and layer. The gathered list is reused until SetPelvis marks it
 * stale.
 */
#include "entities/Ragdoll.h"

#include <algorithm>
#include <cctype>

#include "core/log/ClassLogger.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

template <>
struct FieldConvert<BoneReparent> {
  static bool From(const FieldValue& v, const FieldContext& ctx, BoneReparent& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    const FieldValue* bone = v.Member("bone");
    const FieldValue* parent = v.Member("parent");
    // Both members must be there and nothing else: an extra or misspelt name refuses the pair.
    if (!bone || !parent || v.memberNames.size() != 2) return false;
    return FieldConvert<Ref<GameObject>>::From(*bone, ctx, out.bone) &&
           FieldConvert<Ref<GameObject>>::From(*parent, ctx, out.parent);
  }
};

namespace {
DROVANEL_LOGGER_AS(RagdollLog, "Ragdoll");

// The layer of that name; letter case decides only between two layers that differ in it alone
// (the bones' default "Hitbox" is the table's "HitBox").
int32_t LayerNamed(const std::string& name) {
  // An exact match wins, so the slower search below runs only when the name as written is unknown.
  if (const int32_t exact = LayerMask::NameToLayer(name); exact >= 0) return exact;
  auto lower = [](std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  const std::string wanted = lower(name);
  for (int32_t layer = 0; layer < LayerMask::LAYER_COUNT; ++layer) {
    const std::string layerName = LayerMask::LayerToName(layer);
    // Layers without a name are skipped, so an empty name cannot match one in this search.
    if (!layerName.empty() && lower(layerName) == wanted) return layer;
  }
  return -1;
}
}  // namespace

DROVANEL_COMPONENT(Ragdoll);
void Ragdoll::Register(ComponentRegistry& registry) {
  registry.Register<Ragdoll>("Ragdoll")
      .Field("m_Pelvis", &Ragdoll::m_Pelvis)
      .Field("m_NormalLayer", &Ragdoll::m_NormalLayer)
      .Field("m_RagdollLayer", &Ragdoll::m_RagdollLayer)
      .Field("m_BonesToReparent", &Ragdoll::m_BonesToReparent)
      .Field("m_SurfaceTexture", &Ragdoll::m_SurfaceTexture)
      .Field("m_AutoAssignHitboxes", &Ragdoll::m_AutoAssignHitboxes);
}

void Ragdoll::SetPelvis(Rigidbody* pelvis) {
  m_Pelvis = pelvis;
  // The bones are gathered again at the next Apply; until then they keep their present state.
  _collected = false;
}

void Ragdoll::CollectBones() {
  m_Bones.clear();
  for (Rigidbody* body : Object().GetComponentsInChildren<Rigidbody>(true)) m_Bones.emplace_back(body);
  // The pelvis may lie outside this object's children; it is added only if the search missed it,
  // so no bone is listed twice.
  if (Rigidbody* pelvis = m_Pelvis.Get();
      pelvis &&
      std::none_of(m_Bones.begin(), m_Bones.end(), [pelvis](const Ref<Rigidbody>& b) { return b.Get() == pelvis; }))
    m_Bones.emplace_back(pelvis);
  _collected = true;
}

void Ragdoll::Awake() {
  CollectBones();
  Disable();
}

void Ragdoll::Apply(bool simulated, const std::string& layerName) {
  // Covers a call that comes before Awake or after SetPelvis.
  if (!_collected) CollectBones();
  const int32_t layer = LayerNamed(layerName);
  // Reported once per component, as Apply runs at every switch. The kinematic flag below still
  // changes without a layer.
  if (layer < 0 && !_reportedLayer) {
    RagdollLog().ErrF("{0}: there is no physics layer \"{1}\"; the bones keep their layers", Name(), layerName);
    _reportedLayer = true;
  }
  for (const Ref<Rigidbody>& ref : m_Bones) {
    Rigidbody* bone = ref.Get();
    // A handle is empty once its body is gone; the other bones are still switched.
    if (!bone) continue;
    bone->SetIsKinematic(!simulated);
    if (layer >= 0) bone->Object().SetLayer(layer);
  }
}

void Ragdoll::Enable() {
  Apply(true, m_RagdollLayer);
  for (const BoneReparent& pair : m_BonesToReparent) {
    GameObject* bone = pair.bone.Get();
    GameObject* parent = pair.parent.Get();
    // A pair with either object gone is skipped.
    if (bone && parent) bone->GetTransform().SetParent(&parent->GetTransform(), true);
  }
  _enabled = true;
}

void Ragdoll::Disable() {
  Apply(false, m_NormalLayer);
  _enabled = false;
}

}  // namespace drovanel
