// Fuzzes the reader of input scripts (--input-script FILE) with arbitrary file contents: it must
// never crash or throw; a script it accepts has steps in time order at finite times of zero or
// more, each naming a button or an axis, with axis values within -1..1. Played through the
// game's input system with the shipped bindings, frame by frame to past its last step, every
// axis reads a finite value within -1..1 and a button is never down and up in the same frame.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "main/InputScript.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

#include "FuzzCheck.h"

namespace {

using namespace drovanel;
using drovanel::fuzz::Check;

// The script file the game would be given; one per process, so parallel fuzzers don't share it.
const std::string& ScriptFile() {
  static const std::string file =
      (std::filesystem::temp_directory_path() / ("drovanel-input-script-fuzz-" + std::to_string(::getpid()) + ".json"))
          .string();
  return file;
}

const InputBindings& ShippedBindings() {
  static const InputBindings bindings = [] {
    fuzz::QuietLogs();
    InputBindings b = InputBindings::Load(InputBindings::DefaultPath());
    Check(b.problems.empty() && !b.axes.empty() && !b.buttons.empty());
    return b;
  }();
  return bindings;
}

// The frames a player of the script goes through to its end: 60 a second, at most this many
// (a script that lasts longer gets longer frames).
constexpr int MAX_FRAMES = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InputBindings& bindings = ShippedBindings();
  {
    std::ofstream out(ScriptFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ScriptedInput script;
  if (!LoadInputScript(ScriptFile(), script)) return 0;

  const auto& steps = script.Steps();
  Check(!steps.empty());
  for (size_t i = 0; i < steps.size(); ++i) {
    const ScriptedInput::Step& step = steps[i];
    Check(std::isfinite(step.time) && step.time >= 0);
    Check(i == 0 || steps[i - 1].time <= step.time);
    Check(!step.name.empty());
    Check(std::isfinite(step.value) && step.value >= -1 && step.value <= 1);
  }

  const double end = steps.back().time + 0.1;
  InputSystem input{InputBindings(bindings)};
  input.RunScript(std::move(script));
  const int frames = static_cast<int>(std::min<double>(MAX_FRAMES, std::ceil(end * 60)));
  double last = 0;
  for (int i = 1; i <= frames; ++i) {
    const double time = i == frames ? end : end * i / frames;
    input.BeginFrame(time, static_cast<float>(std::min(time - last, 1.0)));
    last = time;
    for (const InputBindings::Axis& axis : bindings.axes) {
      if (axis.mouse != InputBindings::MouseAxis::None) continue;  // scaled mouse motion: none here
      for (const float v : {input.GetAxis(axis.name), input.GetAxisRaw(axis.name)})
        Check(std::isfinite(v) && v >= -1 && v <= 1);
    }
    for (const InputBindings::Button& button : bindings.buttons) {
      Check(!(input.GetButtonDown(button.name) && input.GetButtonUp(button.name)));
      Check(!input.GetButtonDown(button.name) || input.GetButton(button.name));
    }
  }
  Check(input.Script().Finished());
  return 0;
}
