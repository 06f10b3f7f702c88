/*
 * Turns a creature's body into a loot container and back by following the death and health events
 * of its entity. Start finds the container, subscribes and closes it; On_Death opens it, and a
 * later health change above zero closes it, both through SetLootable. The _lootable flag keeps
 * health changes of a living creature from running the switch.
 */
#include "creatures/LootOnDeath.h"

#include "core/log/ClassLogger.h"
#include "entities/EntityEventHandler.h"
#include "firstperson/HitBox.h"
#include "items/ItemHolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "world/LootObject.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(LootOnDeathLog, "LootOnDeath");
}  // namespace

DROVANEL_COMPONENT(LootOnDeath);
void LootOnDeath::Register(ComponentRegistry& registry) {
  registry.Register<LootOnDeath>("LootOnDeath").Field("m_LootContainer", &LootOnDeath::m_LootContainer);
}

void LootOnDeath::Start() {
  if (!m_LootContainer) m_LootContainer = Object().GetComponentInChildren<LootObject>(true);
  if (EntityEventHandler* entity = Entity()) {
    // Kept so that OnDestroy takes the listeners off the same hub they were added to; they call
    // into this component and must not outlive it.
    m_Connected = entity;
    m_DeathListener = entity->Death.AddListener(this, &LootOnDeath::On_Death);
    // A creature that comes back (its health refilled) is no body any more.
    m_HealthListener = entity->Health.AddChangeListener([this](float) {
      const EntityEventHandler* hub = m_Connected.Get();
      if (_lootable && hub && hub->Health.Current() > 0) SetLootable(false);
    });
  }
  if (LootObject* loot = m_LootContainer.Get()) {
    loot->SetEnabled(false);
    // Read before a death can move the object to the "Interactable" layer; a revival puts this
    // value back.
    _livingLayer = loot->Object().Layer();
  }
}

void LootOnDeath::OnDestroy() {
  if (EntityEventHandler* entity = m_Connected.Get()) {
    entity->Death.RemoveListener(m_DeathListener);
    entity->Health.RemoveChangeListener(m_HealthListener);
  }
  m_Connected.Reset();
}

void LootOnDeath::On_Death() {
  LootObject* loot = m_LootContainer.Get();
  // Without a container the death changes nothing here: the hit boxes stay on and no line is
  // logged.
  if (!loot) return;
  SetLootable(true);
  int32_t stacks = 0;
  for (const auto& holder : loot->ItemHolders())
    if (holder && holder->HasItem()) ++stacks;
  LootOnDeathLog().InfoF("{0} died; its body can be looted: {1} stack{2} in \"{3}\"", Object().Name(), stacks,
                 stacks == 1 ? "" : "s", loot->Name());
}

void LootOnDeath::SetLootable(bool lootable) {
  LootObject* loot = m_LootContainer.Get();
  if (!loot) return;
  _lootable = lootable;
  GameObject& holder = loot->Object();
  const std::vector<HitBox*> boxes = Object().GetComponentsInChildren<HitBox>(true);
  for (HitBox* box : boxes) box->SetEnabled(!lootable);
  // The box and pivot are made at the first death only; later switches just enable or disable the
  // same box.
  if (lootable && !_bodyBox) {
    // The body's hit box (the one that takes blows as they come), in the container's frame.
    const HitBox* body = nullptr;
    // The last box with a multiplier of exactly 1 wins, else the first box found: 2, 1, 0.5 gives
    // the second, and 2, 0.5 gives the first.
    for (const HitBox* box : boxes)
      if (!body || box->DamageMultiplier() == 1.f) body = box;
    BoxCollider& box = holder.AddComponent<BoxCollider>();
    if (const BoxCollider* shape = body ? body->GetComponent<BoxCollider>() : nullptr) {
      const Transform& from = body->GetTransform();
      // Goes through world space because the hit box and the container can sit on different
      // objects with their own transforms.
      box.SetCenter(holder.GetTransform().InverseTransformPoint(from.TransformPoint(shape->Center())));
      // Scaled axis by axis: a width of 1 under a scale of 2 becomes 0.5 in a container scaled by
      // 4, which is again 2 in the world.
      box.SetSize(shape->Size() * from.LossyScale() / holder.GetTransform().LossyScale());
    } else {
      // No hit box, or one without a box shape: the new collider keeps its default size and is
      // centred half a unit above the container's origin.
      box.SetCenter(Vector3(0, 0.5f, 0));
    }
    _bodyBox = &box;
    // The crosshair measures its angle to the container's pivot and looks for it along the line
    // of sight: the middle of the body, not the feet under it.
    if (!loot->m_Pivot) {
      GameObject& pivot = GetWorld().CreateObject("Loot Pivot", &holder);
      pivot.GetTransform().SetLocalPosition(box.Center());
      loot->m_Pivot = &pivot;
    }
  }
  const int32_t interactable = LayerMask::NameToLayer("Interactable");
  // If the project has no such layer the index is negative, and the container stays on its living
  // layer.
  holder.SetLayer(lootable && interactable >= 0 ? interactable : _livingLayer);
  if (BoxCollider* box = _bodyBox.Get()) box->SetEnabled(lootable);
  loot->SetEnabled(lootable);
}

LootObject* LootOnDeath::LootContainer() const { return m_LootContainer.Get(); }
// Called before Start, this makes Start skip its search, then close this container and read its
// layer.
void LootOnDeath::SetLootContainer(LootObject* container) { m_LootContainer = container; }

}  // namespace drovanel
