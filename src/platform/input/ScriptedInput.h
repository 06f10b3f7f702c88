#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

struct InputBindings;

// Input played from a timeline, for tests and the autoplay: "at 0.5 s hold Jump", "at 0.6 s
// release Jump", "at 1 s set Vertical to 1". Times are seconds since the script started; it acts
// on the named buttons and axes directly, beside the devices. A hold and a release within one
// frame still count as a press in that frame.
class ScriptedInput {
 public:
  enum class Action { Hold, Release, SetAxis, ClearAxis };
  struct Step {
    double time = 0;
    Action action = Action::Hold;
    std::string name;
    float value = 0;
    int32_t entry = -1;  // position in the JSON list it was read from; -1 when built in code
  };

  ScriptedInput& Hold(double time, std::string button);
  ScriptedInput& Release(double time, std::string button);
  // Holds `button` from `time` for `duration` seconds.
  ScriptedInput& Tap(double time, std::string button, double duration = 0);
  // The axis reads `value` (kept within -1..1) from `time` on, until cleared or set again.
  ScriptedInput& SetAxis(double time, std::string axis, float value);
  ScriptedInput& ClearAxis(double time, std::string axis);

  // A timeline from JSON: a list of {"t": seconds, "hold" | "release" | "tap": button,
  // "duration": seconds (tap)} and {"t": seconds, "axis": name, "value": number} (no "value"
  // clears it). Bad entries are reported with `file` and their position, and skipped.
  static ScriptedInput Parse(std::string_view text, const std::string& file);

  const std::vector<Step>& Steps() const { return _steps; }
  // One text per step read from JSON that names a button or an axis `bindings` do not have:
  // "step 2 (t 1.5 s) holds \"Jumpp\", which is not a button (the buttons: Jump, Run)". A step
  // that acts on a button must name a button, one that sets an axis an axis.
  std::vector<std::string> UnknownNames(const InputBindings& bindings) const;
  // Every step has been played.
  bool Finished() const { return _next >= _steps.size(); }

  // ---- for the input system ----
  // Plays every step due by `elapsed` seconds since the start.
  void Advance(double elapsed);
  bool Held(std::string_view button) const;
  std::optional<float> Axis(std::string_view axis) const;
  // Forgets the presses of this frame.
  void EndFrame();

 private:
  void Add(Step step);
  struct ButtonState {
    std::string name;
    bool down = false;
    bool wentDown = false;
  };
  struct AxisState {
    std::string name;
    float value = 0;
  };
  std::vector<Step> _steps;  // in time order (stable for equal times)
  int32_t _entry = -1;       // stamped on the steps added while a JSON entry is read
  size_t _next = 0;
  std::vector<ButtonState> _buttons;
  std::vector<AxisState> _axes;
};

}  // namespace drovanel
