/*
 * Empties the container object and fills it again from the spawn points, once at start and then on
 * each fresh press of a key. Both paths go through ResetCannibals, which can also be called
 * directly because it keeps no state between runs.
 */
#include "creatures/CannibalResetter.h"

#include "core/log/ClassLogger.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(CannibalResetterLog, "CannibalResetter");
}  // namespace

DROVANEL_COMPONENT(CannibalResetter);
void CannibalResetter::Register(ComponentRegistry& registry) {
  registry.Register<CannibalResetter>("CannibalResetter")
      .Field("m_CannibalTemplate", &CannibalResetter::m_CannibalTemplate)
      .Field("m_SpawnPoints", &CannibalResetter::m_SpawnPoints)
      .Field("m_Container", &CannibalResetter::m_Container);
}

void CannibalResetter::Start() { ResetCannibals(); }

void CannibalResetter::Update() {
  static const int KEY_O = KeyboardMouseState::KeyIndex("O");
  // The input system forgets taps when its frame begins: a press is the key down now and not before.
  const bool down = InputSystem::Of(GetWorld()).Keyboard().IsDown(KEY_O);
  // Holding the key for 30 frames gives one reset: the first frame sees it down and not before,
  // the other 29 find _keyWasDown already true.
  const bool pressed = down && !_keyWasDown;
  _keyWasDown = down;
  if (pressed) ResetCannibals();
}

void CannibalResetter::ResetCannibals() {
  GameObject* container = m_Container.Get();
  if (!container) {
    CannibalResetterLog().ErrF("{0}: no container for the creatures; nothing is placed", Name());
    return;
  }
  World& world = GetWorld();
  for (Transform* child : container->GetTransform().Children()) world.Destroy(child->Object());
  for (const Ref<GameObject>& point : m_SpawnPoints) {
    const GameObject* at = point.Get();
    // An empty or vanished spawn point is skipped, and the points after it still get their
    // creature.
    if (!at) continue;
    GameObject* creature = world.Scenes().Instantiate(m_CannibalTemplate, container);
    if (!creature) {
      CannibalResetterLog().ErrF("{0}: there is no template \"{1}\"", Name(), m_CannibalTemplate);
      // The template is the same for all points, so the first failure ends the loop with one
      // report. The earlier creatures have been given up for destruction by then.
      return;
    }
    creature->GetTransform().SetPosition(at->GetTransform().Position());
    creature->GetTransform().SetRotation(at->GetTransform().Rotation());
  }
}

}  // namespace drovanel
