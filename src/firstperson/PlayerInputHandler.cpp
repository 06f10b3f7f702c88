/*
 * Feeds the player's hub from the named input, choosing one of two paths each frame:
 * HandlePlayInput passes axes and buttons on as values and requests, while HandleBlockedInput
 * brings movement and look to rest unless the automatic action runs. Two hub listeners act back on
 * that loop. A tool change refills m_InteractTime, which HandlePlayInput counts down, and placing
 * an object hides the preview that HandlePlayInput shows again. Awake has to set m_Input before
 * Start and Update, which use it unchecked.
 */
#include "firstperson/PlayerInputHandler.h"

#include "core/ContainerNames.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Math.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
// An interaction started by a press ends with the key, unless a tool change extends it.
constexpr float INTERACT_TIME_ON_PRESS = -0.1f;
}  // namespace

DROVANEL_COMPONENT(PlayerInputHandler);
void PlayerInputHandler::Register(ComponentRegistry& registry) {
  registry.Register<PlayerInputHandler>("PlayerInputHandler")
      .Field("LookAxisXName", &PlayerInputHandler::LookAxisXName)
      .Field("LookAxisYName", &PlayerInputHandler::LookAxisYName)
      .Field("m_InteractTime", &PlayerInputHandler::m_InteractTime);
}

void PlayerInputHandler::Awake() {
  // The world's input is always there: it is made on first use.
  m_Input = &InputSystem::Of(GetWorld());
  // The hub may not be found yet; Start and Update try again as long as no connection stands.
  ConnectToPlayer();
}

void PlayerInputHandler::Start() {
  if (m_Input->Type() == InputType::Mobile) {
    LookAxisXName = "TouchPad X";
    LookAxisYName = "TouchPad Y";
  }
  if (!m_ConnectedPlayer) ConnectToPlayer();
}

void PlayerInputHandler::OnDestroy() { DisconnectFromPlayer(); }

void PlayerInputHandler::ConnectToPlayer() {
  PlayerEventHandler* player = Player();
  // Stopping here for a hub that is already connected keeps repeated calls from adding the
  // listeners twice.
  if (!player || m_ConnectedPlayer.Get() == player) return;
  // The old hub's listeners go first, because the ids needed to remove them are overwritten below.
  DisconnectFromPlayer();
  m_ConnectedPlayer = player;
  m_PlaceObjectListener = player->PlaceObject.AddListener(this, &PlayerInputHandler::On_PlaceObject);
  m_EquippedItemChangedListener =
      player->EquippedItemChanged.AddChangeListener(this, &PlayerInputHandler::OnChanged_EquippedItemChanged);
}

void PlayerInputHandler::DisconnectFromPlayer() {
  if (PlayerEventHandler* player = m_ConnectedPlayer.Get()) {
    player->PlaceObject.RemoveListener(m_PlaceObjectListener);
    player->EquippedItemChanged.RemoveChangeListener(m_EquippedItemChangedListener);
  }
  m_ConnectedPlayer.Reset();
  m_PlaceObjectListener = m_EquippedItemChangedListener = 0;
}

void PlayerInputHandler::On_PlaceObject() {
  if (PlayerEventHandler* player = m_ConnectedPlayer.Get()) player->CanShowObjectPreview.Set(false);
}

void PlayerInputHandler::OnChanged_EquippedItemChanged() {
  PlayerEventHandler* player = m_ConnectedPlayer.Get();
  // An empty value leaves the timer as it was, so only a change that puts something in hand
  // prolongs the interaction.
  if (player && player->EquippedItemChanged.Get()) m_InteractTime = INTERACT_TIME_AFTER_TOOL_CHANGE;
}

void PlayerInputHandler::Update() {
  if (!m_ConnectedPlayer) ConnectToPlayer();
  PlayerEventHandler* player = m_ConnectedPlayer.Get();
  if (!player) return;
  const InputSystem& input = *m_Input;

  // Tested ahead of the blocked-input choice, so building can be closed even while play input is
  // held back.
  if (input.GetButtonDown("Close Buildable") && player->SelectBuildable.Active()) player->SelectBuildable.TryStop();

  const InventoryController* inventory = InventoryController::Instance();
  const bool inventoryClosed = !inventory || inventory->IsClosed();
  const bool paused = GetWorld().GetClock().TimeScale() == 0;
  // The dead lie still until they come back, whatever the game-over screen does with the cursor.
  const bool alive = player->Health.Current() > 0;
  if (inventoryClosed && !player->ViewLocked.Get() && !paused && alive)
    HandlePlayInput(*player, input);
  else
    HandleBlockedInput(*player, input);

  // Written on both paths, so scrolling still reaches the hub while the inventory is open or the
  // game is paused.
  player->ScrollValue.Set(input.GetAxis("Mouse ScrollWheel"));
}

void PlayerInputHandler::HandlePlayInput(PlayerEventHandler& player, const InputSystem& input) {
  player.MovementInput.Set(Vector2(input.GetAxis("Horizontal"), input.GetAxis("Vertical")));
  player.LookInput.Set(Vector2(input.GetAxisRaw(LookAxisXName), input.GetAxisRaw(LookAxisYName)));

  if (input.GetButtonDown("Interact") && !player.Interact.Active()) {
    // Set before TryStart: if the start itself brings a tool change, the listener's 1.7 s must not
    // be overwritten.
    m_InteractTime = INTERACT_TIME_ON_PRESS;
    player.Interact.TryStart();
  }
  // The timer runs down while the key is held too, so the extra time counts from the tool change
  // and not from the release. With 0.5 s frames and the key up, 1.7 falls to 1.2, 0.7, 0.2 and
  // -0.3: four more mining requests, then the interaction is stopped.
  if ((input.GetButton("Interact") || m_InteractTime >= 0) && player.Interact.Active()) {
    m_InteractTime -= GetWorld().GetClock().DeltaTime();
    // Mining follows the subtraction, so a tool change it triggers leaves the full 1.7 s for the
    // next frame.
    player.MineOnce.Try();
  } else if (player.Interact.Active()) {
    player.Interact.ForceStop();
  }

  // With both keys down, left wins.
  if (input.GetButton("Rotate Left"))
    player.RotateObject.Try(1.f);
  else if (input.GetButton("Rotate Right"))
    player.RotateObject.Try(-1.f);

  if (input.GetButtonDown("Autocraft")) player.Autocraft.TryStart();
  if (input.GetButtonDown("Jump")) player.Jump.TryStart();

  if (input.GetButton("Run")) {
    // Ground is needed only to begin running; leaving it does not end the run here, releasing the
    // button does.
    if (player.IsGrounded.Get() && !player.Run.Active()) player.Run.TryStart();
  } else if (player.Run.Active()) {
    player.Run.ForceStop();
  }

  if (input.GetButtonDown("Crouch")) {
    if (player.Crouch.Active())
      player.Crouch.TryStop();
    else
      player.Crouch.TryStart();
  }

  if (input.GetButton("Attack"))
    player.AttackContinuously.Try();
  else
    player.IsAttacking.Set(false);

  if (input.GetButtonUp("Second Tool")) player.AdditionalTool.Try(std::string(ContainerNames::SECOND_TOOL));
  if (input.GetButtonUp("Pocket Tool")) player.AdditionalTool.Try(std::string(ContainerNames::POCKET_TOOL));
  // In the frame of the press both requests go out, AttackContinuously above and AttackOnce here.
  if (input.GetButtonDown("Attack")) player.AttackOnce.Try();

  // A tap shorter than a frame both starts and ends the aim.
  if (input.GetButtonDown("Aim")) player.Aim.TryStart();
  if (input.GetButtonUp("Aim")) player.Aim.ForceStop();

  if (input.GetButtonUp("Open Build Plan")) player.OpenBuildingPlan.Try(true);
  if (input.GetButtonUp("Demolish Object") && player.DemolishBuildable.Active()) player.DemolishObject.Try();

  if (player.SelectBuildable.Active() && !player.DemolishBuildable.Active()) {
    // The preview is not switched on in the frame of the press, so the false stored by
    // On_PlaceObject lasts until a later frame without a press sets it to true again.
    if (input.GetButtonDown("Place Object")) {
      if (player.CanShowObjectPreview.Get()) player.PlaceObject.Try();
    } else {
      player.CanShowObjectPreview.Set(true);
    }
  }
}

void PlayerInputHandler::HandleBlockedInput(PlayerEventHandler& player, const InputSystem& input) {
  // The hub keeps the last values written, so zeros are needed to stop the player. During the
  // automatic action they are left alone, and only the interrupt button is read.
  if (!player.Autocraft.Active()) {
    player.MovementInput.Set(Vector2(0.0f));
    player.LookInput.Set(Vector2(0.0f));
  } else if (input.GetButtonDown("InteruptAutocraft")) {
    player.Autocraft.ForceStop();
  }
}

}  // namespace drovanel
