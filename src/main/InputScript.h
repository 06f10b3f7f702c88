#pragma once
#include <string>

#include "platform/input/ScriptedInput.h"
#include "platform/scene/Component.h"

namespace drovanel {

// Plays a timeline of named input (a JSON script, see ScriptedInput::Parse) once the player is
// in the world: its times count from the first frame a player exists, so a script that opens the
// inventory after 2 s does so 2 s into the island whatever the loading took.
class InputScriptPlayer : public Component {
 public:
  void SetScript(ScriptedInput script) { _script = std::move(script); }
  bool Started() const { return _started; }

 protected:
  void Update() override;

 private:
  ScriptedInput _script;
  bool _started = false;
};

// Reads the script file; false (and logged, naming the file) when it can't be read or holds no
// step that could be understood.
bool LoadInputScript(const std::string& file, ScriptedInput& out);

// Adds the player of `script` to the running world on a kept object.
void StartInputScript(World& world, ScriptedInput script);

}  // namespace drovanel
