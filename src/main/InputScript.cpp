/*
 * Loads a JSON input script from disk and keeps it in a component until a player exists, then
 * hands it to the world's input system.
 */
#include "main/InputScript.h"

#include <fstream>
#include <sstream>

#include "entities/PlayerEventHandler.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Console.h"
#include "platform/scene/World.h"

namespace drovanel {

void InputScriptPlayer::Update() {
  // The search is repeated each frame until it finds a player; after that _started blocks a second
  // run, because the script has been moved out.
  if (_started || !GetWorld().FindObjectOfType<PlayerEventHandler>()) return;
  _started = true;
  InputSystem::Of(GetWorld()).RunScript(std::move(_script));
  SetEnabled(false);  // its work is done: no more frames
}

bool LoadInputScript(const std::string& file, ScriptedInput& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Console::Write(Console::Level::Error, "The input script " + file + " can't be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The caller's object is overwritten here, even if the result is then rejected for having no
  // steps.
  out = ScriptedInput::Parse(text.str(), file);
  if (out.Steps().empty()) {
    Console::Write(Console::Level::Error, "The input script " + file + " has no step to play");
    return false;
  }
  return true;
}

void StartInputScript(World& world, ScriptedInput script) {
  GameObject& go = world.CreateObject("Input Script");
  // The player may only appear in a later scene, so the waiting object has to outlive scene
  // changes.
  world.KeepAcrossScenes(go);
  go.AddComponent<InputScriptPlayer>().SetScript(std::move(script));
}

}  // namespace drovanel
