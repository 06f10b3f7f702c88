/*
 * Shows the health of one target at a time in a window. Changes of the view or of the aim target
 * lead to Configure, which moves the health listener to the new entity, fills in name and bar and
 * opens the window; a target without health leads to Close. While an entity is observed, each
 * change of its health updates the bar and restarts a short flash of the amount. Configure and
 * Close both go through StopObserving, which keeps the entity and its listener id in step.
 */
#include "hud/EntityHealthUIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/IOverlappedObject.h"
#include "firstperson/RaycastData.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(EntityHealthUIControllerLog, "EntityHealthUIController");

// The share of health left, 0..1; empty for an entity without a maximum.
float BarFill(const HealthData& health) {
  const float ratio = health.Ratio();
  return std::isfinite(ratio) ? std::clamp(ratio, 0.f, 1.f) : 0.f;
}
}  // namespace

DROVANEL_COMPONENT(EntityHealthUIController);
void EntityHealthUIController::Register(ComponentRegistry& registry) {
  registry.Register<EntityHealthUIController>("EntityHealthUIController")
      .Field("m_Window", &EntityHealthUIController::m_Window)
      .Field("m_image", &EntityHealthUIController::m_image)
      .Field("m_entityName", &EntityHealthUIController::m_entityName)
      .Field("m_damageAmount", &EntityHealthUIController::m_damageAmount);
}

EntityHealthUIController* EntityHealthUIController::I() { return FindService<EntityHealthUIController>(); }

void EntityHealthUIController::SetWidgets(UIWindow* window, Image* bar, Label* name, Label* amount) {
  m_Window = window;
  m_image = bar;
  m_entityName = name;
  m_damageAmount = amount;
}

std::string EntityHealthUIController::FormatChange(float change) {
  if (std::isnan(change)) return "NaN";
  if (std::isinf(change)) return change < 0 ? "-\u221e" : "\u221e";
  // Halves round away from zero (7.25 reads 7.3), as players count.
  const double rounded = std::round(static_cast<double>(change) * 10) / 10;
  // Large enough for any finite float: the largest has 39 digits before the point, plus a sign and
  // one decimal.
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", rounded);
  std::string out = text;
  // A whole result loses its decimal: 30 is printed as "30.0" and cut to "30", and 12.04 is
  // rounded to 12 and reads "12", while -12.5 stays as it is.
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out;
}

// Makes this component findable through I() from Awake on; OnDestroy withdraws it again.
void EntityHealthUIController::Awake() { ProvideService<EntityHealthUIController>(*this); }

void EntityHealthUIController::Start() {
  if (!m_Window)
    EntityHealthUIControllerLog().ErrF("\"{0}\": no window assigned; the target's health is never shown",
                                       Object().Name());
  // Content may leave the amount and the window visible, so both are hidden before the player is
  // looked up, and stay hidden when there is none.
  ShowAmount(false);
  if (UIWindow* window = m_Window.Get()) window->Close();
  PlayerEventHandler* player = Player();
  if (!player) {
    EntityHealthUIControllerLog().Err("No player in the scene; the target's health is never shown");
    return;
  }
  _connectedPlayer = player;
  _raycastListener = player->RaycastData.AddChangeListener(this, &EntityHealthUIController::OnChanged_RaycastData);
  _aimTargetListener = player->AimTarget.AddChangeListener(this, &EntityHealthUIController::OnChanged_AimTarget);
  // The flag lets OnChanged_AimTarget ignore target changes outside aiming.
  _aimStartListener = player->Aim.AddStartListener([this] { _aimActive = true; });
  _aimStopListener = player->Aim.AddStopListener([this] {
    // Cleared before closing, so a target change that arrives afterwards cannot open the window
    // again through the aim path.
    _aimActive = false;
    Close();
  });
}

void EntityHealthUIController::OnDestroy() {
  // The entity may outlive this component, so its health must not keep a listener that points
  // here.
  StopObserving();
  if (PlayerEventHandler* player = _connectedPlayer.Get()) {
    player->RaycastData.RemoveChangeListener(_raycastListener);
    player->AimTarget.RemoveChangeListener(_aimTargetListener);
    player->Aim.RemoveStartListener(_aimStartListener);
    player->Aim.RemoveStopListener(_aimStopListener);
  }
  _connectedPlayer = nullptr;
  GetWorld().Services().Withdraw<EntityHealthUIController>(this);
}

EntityEventHandler* EntityHealthUIController::ObservedEntity() const { return _observedEntity.Get(); }

bool EntityHealthUIController::IsOpen() const {
  const UIWindow* window = m_Window.Get();
  return window && window->IsOpen();
}

void EntityHealthUIController::OnChanged_RaycastData() {
  const PlayerEventHandler* player = _connectedPlayer.Get();
  const auto& raycast = player ? player->RaycastData.Get() : nullptr;
  // No view data closes the window here; an object in view that has no health closes it inside
  // Configure.
  if (!raycast) {
    Close();
    return;
  }
  Configure(raycast->OverlappedComponent());
}

void EntityHealthUIController::OnChanged_AimTarget() {
  if (!_aimActive) return;
  const PlayerEventHandler* player = _connectedPlayer.Get();
  IOverlappedObject* target = player ? player->AimTarget.Get().Get() : nullptr;
  if (!target) {
    Close();
    return;
  }
  Configure(target);
}

void EntityHealthUIController::Configure(IOverlappedObject* target) {
  // Both a null target and a target without vitals end up as a null entity.
  EntityEventHandler* entity = target ? target->EntityVitals() : nullptr;
  if (!entity) {
    Close();
    return;
  }
  // Must come before _observedEntity is replaced, since the listener id belongs to the old entity.
  // It also keeps the same entity, configured twice, from calling back twice per change.
  StopObserving();
  if (Label* name = m_entityName.Get()) name->SetText(GetName(target->DisplayName()));
  _observedEntity = entity;
  _observedListener = entity->Health.AddChangeListener(this, &EntityHealthUIController::On_ValueChanged);
  // A change of 0 fills the bar for the new entity without flashing an amount.
  On_ValueChanged(0);
  if (UIWindow* window = m_Window.Get()) window->Open();
}

void EntityHealthUIController::On_ValueChanged(float change) {
  if (change != 0) {
    if (Label* amount = m_damageAmount.Get()) amount->SetText(FormatChange(change));
    // The earlier flash is stopped so that its end cannot hide the new amount. With a second hit
    // 0.3 s after the first, the text stays until 0.8 s instead of vanishing at 0.5 s.
    StopDamageFlash();
    _damageRoutine = StartRoutine(C_DamageFlash());
  }
  const EntityEventHandler* entity = _observedEntity.Get();
  // The bar is read from the entity's current health, not summed from the changes, so it cannot
  // drift.
  if (Image* bar = m_image.Get(); bar && entity) bar->SetFillAmount(BarFill(entity->Health));
}

Routine EntityHealthUIController::C_DamageFlash() {
  ShowAmount(true);
  co_await Wait(DAMAGE_FLASH_SECONDS);
  ShowAmount(false);
  // The routine forgets its own handle as it ends, so StopDamageFlash does not later try to stop
  // one that has finished.
  _damageRoutine = {};
}

void EntityHealthUIController::ShowAmount(bool show) {
  if (Label* amount = m_damageAmount.Get()) amount->Object().SetActive(show);
}

void EntityHealthUIController::StopDamageFlash() {
  if (_damageRoutine) StopRoutine(_damageRoutine);
  _damageRoutine = {};
}

void EntityHealthUIController::StopObserving() {
  // An entity already destroyed resolves to null, and then there is nothing to unsubscribe from;
  // the fields are reset either way.
  if (EntityEventHandler* entity = _observedEntity.Get()) entity->Health.RemoveChangeListener(_observedListener);
  _observedEntity = nullptr;
  _observedListener = 0;
}

void EntityHealthUIController::Close() {
  StopObserving();
  StopDamageFlash();
  // Stopping the flash skips the routine's own hiding step, so the amount is hidden here. Calling
  // Close when already closed finds no entity and no flash to stop.
  ShowAmount(false);
  if (UIWindow* window = m_Window.Get()) window->Close();
}

}  // namespace drovanel
