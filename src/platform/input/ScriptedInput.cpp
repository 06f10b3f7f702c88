/*
 * Keeps a timeline of button and axis steps, built by chained calls or read from JSON, and plays
 * it against a clock. The building calls go through Add, which keeps the unplayed steps sorted;
 * Advance moves the cursor _next over the steps that are due and folds them into the current
 * button and axis states, which Held and Axis answer from. A frame calls Advance, then reads, then
 * calls EndFrame, which drops the short presses. UnknownNames checks the steps that came from JSON
 * against the bindings.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/input/InputBindings.h"
#include "platform/input/InputNames.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"

namespace drovanel {

// Sorts the step in among those not yet played, so the played part before _next never shifts. With
// steps at 0, 1 and 3 and _next at 2, a step at 0.5 lands at index 2 and plays on the next
// Advance.
void ScriptedInput::Add(Step step) {
  // A NaN time would break the ordering the search relies on, and an infinite one would never come
  // due.
  if (!std::isfinite(step.time)) return;
  step.entry = _entry;
  const auto from = _steps.begin() + static_cast<std::ptrdiff_t>(std::min(_next, _steps.size()));
  // upper_bound places a step after those of equal time, so steps at the same moment play in the
  // order they were added.
  const auto at = std::upper_bound(from, _steps.end(), step.time, [](double t, const Step& s) { return t < s.time; });
  _steps.insert(at, std::move(step));
}

ScriptedInput& ScriptedInput::Hold(double time, std::string button) {
  Add({time, Action::Hold, std::move(button), 0});
  return *this;
}

ScriptedInput& ScriptedInput::Release(double time, std::string button) {
  Add({time, Action::Release, std::move(button), 0});
  return *this;
}

// The hold is added first, so with a duration of 0 both steps share a time and still play as
// press, then release. A negative duration counts as 0. The name is copied for the hold and moved
// only into the release.
ScriptedInput& ScriptedInput::Tap(double time, std::string button, double duration) {
  Hold(time, button);
  return Release(time + std::max(0.0, duration), std::move(button));
}

ScriptedInput& ScriptedInput::SetAxis(double time, std::string axis, float value) {
  Add({time, Action::SetAxis, std::move(axis), std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f});
  return *this;
}

ScriptedInput& ScriptedInput::ClearAxis(double time, std::string axis) {
  Add({time, Action::ClearAxis, std::move(axis), 0});
  return *this;
}

// Catches up on everything due in one call, however long the frame was. Names are matched through
// SameName, so the state lists hold one entry per distinct name.
void ScriptedInput::Advance(double elapsed) {
  while (_next < _steps.size() && _steps[_next].time <= elapsed) {
    const Step& step = _steps[_next++];
    if (step.action == Action::Hold || step.action == Action::Release) {
      auto it = std::find_if(_buttons.begin(), _buttons.end(),
                             [&](const ButtonState& b) { return input::SameName(b.name, step.name); });
      if (it == _buttons.end()) it = _buttons.insert(_buttons.end(), ButtonState{step.name});
      // Remembers the press apart from the held state: with a hold at 0.50 and a release at 0.51
      // played in one call, down ends false but wentDown stays true, and Held answers true until
      // EndFrame.
      if (step.action == Action::Hold && !it->down) it->wentDown = true;
      it->down = step.action == Action::Hold;
    } else {
      auto it = std::find_if(_axes.begin(), _axes.end(),
                             [&](const AxisState& a) { return input::SameName(a.name, step.name); });
      if (step.action == Action::ClearAxis) {
        // Erasing the entry makes Axis answer nullopt, which a caller can tell from an axis the
        // script holds at 0.
        if (it != _axes.end()) _axes.erase(it);
      } else if (it == _axes.end()) {
        _axes.push_back({step.name, step.value});
      } else {
        it->value = step.value;
      }
    }
  }
}

bool ScriptedInput::Held(std::string_view button) const {
  for (const ButtonState& b : _buttons)
    if (input::SameName(b.name, button)) return b.down || b.wentDown;
  return false;
}

std::optional<float> ScriptedInput::Axis(std::string_view axis) const {
  for (const AxisState& a : _axes)
    if (input::SameName(a.name, axis)) return a.value;
  return std::nullopt;
}

void ScriptedInput::EndFrame() {
  for (ButtonState& b : _buttons) b.wentDown = false;
}

// A text that is not a JSON list gives an empty script, which counts as finished from the start; a
// bad entry costs just that entry.
ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& file) {
  ScriptedInput script;
  const auto report = [&](const std::string& where, const std::string& what) {
    Console::Write(Console::Level::Warning, "Input script \"" + file + "\": " + where + " " + what + "; skipped");
  };
  std::string error;
  const std::optional<json::Json> doc = json::Parse(text, &error);
  if (!doc || !doc->is_array()) {
    Console::Write(Console::Level::Error, "Input script \"" + file + "\": expected a list of steps" +
                                              (error.empty() ? std::string() : " (" + error + ")"));
    return script;
  }
  for (size_t i = 0; i < doc->size(); ++i) {
    const json::Json& entry = (*doc)[i];
    // Add stamps this position on the steps made from the entry, so both halves of a tap carry the
    // same number.
    script._entry = static_cast<int32_t>(i);
    const std::string where = "step " + std::to_string(i);
    const json::Json* t = json::Find(entry, "t");
    if (!entry.is_object() || !t || !t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0) {
      report(where, "needs \"t\", a time of zero or more seconds");
      continue;
    }
    const double time = t->get<double>();
    // A missing key, a value that is not a string and an empty string all give null, and the next
    // kind of step is tried. The order below decides when an entry has several: "hold" wins over
    // "release", "tap" and "axis".
    const auto name = [&](const char* key) -> const json::Json* {
      const json::Json* v = json::Find(entry, key);
      return v && v->is_string() && !v->get<std::string>().empty() ? v : nullptr;
    };
    if (const json::Json* v = name("hold")) {
      script.Hold(time, v->get<std::string>());
    } else if (const json::Json* v = name("release")) {
      script.Release(time, v->get<std::string>());
    } else if (const json::Json* v = name("tap")) {
      const json::Json* d = json::Find(entry, "duration");
      script.Tap(time, v->get<std::string>(), d && d->is_number() ? d->get<double>() : 0.0);
    } else if (const json::Json* v = name("axis")) {
      const json::Json* value = json::Find(entry, "value");
      if (!value) {
        script.ClearAxis(time, v->get<std::string>());
      } else if (value->is_number()) {
        script.SetAxis(time, v->get<std::string>(), value->get<float>());
      } else {
        report(where, "has a \"value\" that is not a number");
      }
    } else {
      report(where, "names no button to \"hold\", \"release\" or \"tap\" and no \"axis\"");
    }
  }
  // Steps added to the script by code after this are marked -1 again, which UnknownNames passes
  // over.
  script._entry = -1;
  return script;
}

namespace {

// Works for both the buttons and the axes of the bindings, as it needs nothing but a name member.
template <class Named>
std::string NameList(const std::vector<Named>& named) {
  std::string list;
  for (const Named& n : named) list.append(list.empty() ? "" : ", ").append(n.name);
  return list.empty() ? std::string("none") : list;
}

const char* Verb(ScriptedInput::Action action) {
  switch (action) {
    case ScriptedInput::Action::Hold:
      return "presses";
    case ScriptedInput::Action::Release:
      return "releases";
    case ScriptedInput::Action::SetAxis:
    case ScriptedInput::Action::ClearAxis:
      return "sets the axis";
  }
  return "names";
}

}  // namespace

std::vector<std::string> ScriptedInput::UnknownNames(const InputBindings& bindings) const {
  std::vector<std::pair<int32_t, std::string>> found;  // by entry: a tap is two steps, one report
  for (const Step& step : _steps) {
    const auto sameEntry = [&](const auto& f) { return f.first == step.entry; };
    // Skips steps built in code, and the release of a tap whose press has already been reported.
    if (step.entry < 0 || std::any_of(found.begin(), found.end(), sameEntry)) continue;
    const bool button = step.action == Action::Hold || step.action == Action::Release;
    const auto same = [&](const auto& n) { return input::SameName(n.name, step.name); };
    const bool known = button ? std::any_of(bindings.buttons.begin(), bindings.buttons.end(), same)
                              : std::any_of(bindings.axes.begin(), bindings.axes.end(), same);
    if (known) continue;
    char time[32];
    // %g keeps the time short: 1.5 prints as "1.5", where std::to_string would give "1.500000".
    std::snprintf(time, sizeof time, "%g", step.time);
    found.emplace_back(step.entry, "step " + std::to_string(step.entry) + " (t " + time + " s) " + Verb(step.action) +
                                       " \"" + step.name + "\", which is not " +
                                       (button ? "a button (the buttons: " + NameList(bindings.buttons)
                                               : "an axis (the axes: " + NameList(bindings.axes)) +
                                       ")");
  }
  // Steps are walked in time order, but the report follows the JSON list: if entry 0 is at 2 s and
  // entry 1 at 1 s, they are found as 1, 0 and returned as 0, 1.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> problems;
  for (auto& f : found) problems.push_back(std::move(f.second));
  return problems;
}

}  // namespace drovanel
