/*
 * Copies the raw movement and mouse axes into the hub's values each frame and turns three buttons
 * into requests: run follows its button while held, jump answers the press, and each crouch press
 * flips the state.
 */
#include "firstperson/PlayerInputBridge.h"

#include "entities/PlayerEventHandler.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void PlayerInputBridge::Update() {
  PlayerEventHandler* player = Player();
  InputSystem* input = InputSystem::Current();
  if (!player || !input) return;
  player->MovementInput.Set(Vector2(input->GetAxisRaw("Horizontal"), input->GetAxisRaw("Vertical")));
  player->LookInput.Set(Vector2(input->GetAxisRaw("Mouse X"), input->GetAxisRaw("Mouse Y")));
  // TryStart is repeated in every frame the button is down, so a refused run can still begin
  // without a new press.
  if (input->GetButton("Run"))
    player->Run.TryStart();
  else if (player->Run.Active())
    player->Run.TryStop();
  if (input->GetButtonDown("Jump")) player->Jump.TryStart();
  if (input->GetButtonDown("Crouch")) {
    if (player->Crouch.Active())
      player->Crouch.TryStop();
    else
      player->Crouch.TryStart();
  }
}

void PlayerInputBridge::Register(ComponentRegistry& registry) {
  registry.Register<PlayerInputBridge>("PlayerInputBridge");
}

}  // namespace drovanel
