/*
 * Reads a JSON document of input bindings into lists of key, button and axis indices, so that
 * names are looked up once at load time. Load reads the file, Parse checks that it holds an
 * object, and a Reader walks it. Touch controls are declared first, because axes and buttons refer
 * to them by their place in those lists. A faulty entry is skipped or keeps its default, with a
 * warning that goes to the console and into `problems`; only an unreadable file or a document that
 * is not an object gives up the whole set.
 */
#include "platform/input/InputBindings.h"

#include <cmath>
#include <functional>
#include <limits>

#include "platform/input/GamepadState.h"
#include "platform/input/InputNames.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"

namespace drovanel {

namespace {

class Reader {
 public:
  // Keeps references to both arguments, so the result and the file name must outlive the reader.
  Reader(InputBindings& out, const std::string& file) : _out(out), _file(file) {}

  // An empty `binding` stands for the document as a whole and leaves the quoted name out of the
  // message.
  void Problem(const std::string& binding, const std::string& what) {
    std::string text = "Input bindings \"" + _file + "\": ";
    if (!binding.empty()) text += "\"" + binding + "\" ";
    text += what;
    Console::Write(Console::Level::Warning, text);
    _out.problems.push_back(std::move(text));
  }

  // Calls `each` with every name of a list member; a member that is not a list of names is skipped.
  void Names(const std::string& binding, const json::Json& member, const char* key,
             const std::function<void(const std::string&)>& each) {
    if (!member.is_array()) {
      Problem(binding, std::string("has \"") + key + "\" that is not a list of names; skipped");
      return;
    }
    // One bad entry does not cost the others: of ["A", 5, "B"] the names A and B are still passed
    // on.
    for (const json::Json& item : member) {
      if (!item.is_string()) {
        Problem(binding, std::string("has a \"") + key + "\" entry that is not a name; skipped");
        continue;
      }
      each(item.get<std::string>());
    }
  }

  // `key` serves only the messages here; the caller has already picked the member. Indices are
  // added in the order of the list, and a key listed twice is added twice.
  void Keys(const std::string& binding, const json::Json& member, const char* key, std::vector<int>& out) {
    Names(binding, member, key, [&](const std::string& name) {
      const int index = KeyboardMouseState::KeyIndex(name);
      if (index < 0)
        Problem(binding, "names the unknown key \"" + name + "\"; skipped");
      else
        out.push_back(index);
    });
  }

  void GamepadButtons(const std::string& binding, const json::Json& member, const char* key, std::vector<int>& out) {
    Names(binding, member, key, [&](const std::string& name) {
      const int index = GamepadState::ButtonIndex(name);
      if (index < 0)
        Problem(binding, "names the unknown gamepad button \"" + name + "\"; skipped");
      else
        out.push_back(index);
    });
  }

  // A leading minus turns the direction round: "-LeftY" gives the index of LeftY with `invert`
  // set. An unknown name comes back with a negative index, which the callers must check before
  // they store the result.
  static InputBindings::SignedRef Signed(const std::string& name, int (*lookup)(std::string_view)) {
    const bool invert = !name.empty() && name[0] == '-';
    return {lookup(invert ? std::string_view(name).substr(1) : std::string_view(name)), invert};
  }

  // A number that stays finite as a float (1e39 is a finite double but no float).
  static bool FiniteFloat(const json::Json& v) {
    if (!v.is_number()) return false;
    // Compared as a double, before any narrowing, so that a value too large for a float is caught
    // while it can still be told apart.
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
  }

  // The type check comes first, so the value is read as a number only when it is one. On failure
  // `out` keeps the default it came with. The message prints `least` as a whole number, so a
  // fractional limit would be shown cut off.
  bool Number(const std::string& binding, const json::Json& v, const char* key, float& out, float least) {
    if (!FiniteFloat(v) || v.get<double>() < least) {
      Problem(binding, std::string("has \"") + key + "\" that is not a number of at least " +
                           std::to_string(static_cast<int>(least)) + "; the default is kept");
      return false;
    }
    out = v.get<float>();
    return true;
  }

  // Collects the settings in a local axis and appends it at the end. A spec that is not an object
  // adds nothing, while an object with some bad settings still adds an axis with the good ones and
  // defaults for the rest.
  void Axis(const std::string& name, const json::Json& spec) {
    InputBindings::Axis axis;
    axis.name = name;
    if (!spec.is_object()) {
      Problem(name, "is not an object of settings; skipped");
      return;
    }
    for (const auto& [key, v] : spec.items()) {
      if (key == "positive") {
        Keys(name, v, "positive", axis.positive);
      } else if (key == "negative") {
        Keys(name, v, "negative", axis.negative);
      } else if (key == "gamepadPositive") {
        GamepadButtons(name, v, "gamepadPositive", axis.gamepadPositive);
      } else if (key == "gamepadNegative") {
        GamepadButtons(name, v, "gamepadNegative", axis.gamepadNegative);
      } else if (key == "gamepad") {
        Names(name, v, "gamepad", [&](const std::string& item) {
          const InputBindings::SignedRef ref = Signed(item, &GamepadState::AxisIndex);
          if (ref.index < 0)
            Problem(name, "names the unknown gamepad axis \"" + item + "\"; skipped");
          else
            axis.gamepad.push_back(ref);
        });
      } else if (key == "touch") {
        // Resolved against the joysticks declared in the "touch" section, which Document has read
        // by now.
        Names(name, v, "touch", [&](const std::string& item) { TouchAxis(name, item, axis.touch); });
      } else if (key == "mouse") {
        // The warning below prints the value with dump, so that one that is not a string can be
        // shown as well.
        const std::string which = v.is_string() ? v.get<std::string>() : std::string();
        if (input::SameName(which, "X"))
          axis.mouse = InputBindings::MouseAxis::X;
        else if (input::SameName(which, "Y"))
          axis.mouse = InputBindings::MouseAxis::Y;
        else if (input::SameName(which, "Wheel"))
          axis.mouse = InputBindings::MouseAxis::Wheel;
        else
          Problem(name, "names the unknown mouse axis " + v.dump() + " (expected \"X\", \"Y\" or \"Wheel\"); skipped");
      } else if (key == "invert") {
        // This flag is for the mouse; gamepad and touch entries are turned round one by one with a
        // leading minus.
        if (v.is_boolean())
          axis.invertMouse = v.get<bool>();
        else
          Problem(name, "has \"invert\" that is not true or false; skipped");
      } else if (key == "snap") {
        if (v.is_boolean())
          axis.snap = v.get<bool>();
        else
          Problem(name, "has \"snap\" that is not true or false; skipped");
      } else if (key == "scale") {
        // Does not go through Number, because a scale may be negative and has no lower limit.
        if (!FiniteFloat(v))
          Problem(name, "has \"scale\" that is not a number; the default is kept");
        else
          axis.scale = v.get<float>();
      } else if (key == "sensitivity") {
        Number(name, v, "sensitivity", axis.sensitivity, 0);
      } else if (key == "gravity") {
        Number(name, v, "gravity", axis.gravity, 0);
      } else if (key == "deadZone") {
        // Read into a copy first, so that a number that passes the lower limit but is 1 or more
        // does not reach the axis.
        float dead = axis.deadZone;
        if (Number(name, v, "deadZone", dead, 0)) {
          if (dead >= 1)
            Problem(name, "has a \"deadZone\" of 1 or more; the default is kept");
          else
            axis.deadZone = dead;
        }
      } else {
        Problem(name, "has the unknown setting \"" + key + "\"; skipped");
      }
    }
    _out.axes.push_back(std::move(axis));
  }

  // Splits "-Move.X" into the inverted flag, the joystick "Move" and the component X, stored as 0
  // (Y is 1). What is stored is the joystick's place in the declared list, not its name.
  void TouchAxis(const std::string& binding, const std::string& item, std::vector<InputBindings::TouchAxisRef>& out) {
    const bool invert = !item.empty() && item[0] == '-';
    const std::string ref = invert ? item.substr(1) : item;
    // Splits at the last dot, so a joystick's own name may contain dots: "Pad.Left.X" is the X of
    // "Pad.Left".
    const size_t dot = ref.rfind('.');
    const std::string stick = dot == std::string::npos ? ref : ref.substr(0, dot);
    const std::string part = dot == std::string::npos ? std::string() : ref.substr(dot + 1);
    const int joystick = input::IndexOf(_out.joysticks, stick);
    const int component = input::SameName(part, "X") ? 0 : input::SameName(part, "Y") ? 1 : -1;
    // The form is checked before the joystick, so a reference without a dot is reported as
    // malformed rather than as undeclared.
    if (component < 0)
      Problem(binding, "names \"" + item + "\", not a joystick axis (\"<joystick>.X\" or \"<joystick>.Y\"); skipped");
    else if (joystick < 0)
      Problem(binding, "names the undeclared touch joystick \"" + stick + "\"; skipped");
    else
      out.push_back({joystick, component, invert});
  }

  // Works like Axis: unknown names are left out one at a time, and the button is added even if
  // none of its controls were usable.
  void Button(const std::string& name, const json::Json& spec) {
    InputBindings::Button button;
    button.name = name;
    if (!spec.is_object()) {
      Problem(name, "is not an object of settings; skipped");
      return;
    }
    for (const auto& [key, v] : spec.items()) {
      if (key == "keys") {
        Keys(name, v, "keys", button.keys);
      } else if (key == "gamepad") {
        Names(name, v, "gamepad", [&](const std::string& item) {
          // Button names are tried before axis names, so one list can mix both: "A" is a button,
          // while "LeftTrigger" and "-LeftY" fall through to the axis lookup.
          if (const int b = GamepadState::ButtonIndex(item); b >= 0) {
            button.gamepadButtons.push_back(b);
            return;
          }
          const InputBindings::SignedRef ref = Signed(item, &GamepadState::AxisIndex);
          if (ref.index < 0)
            Problem(name, "names the unknown gamepad control \"" + item + "\"; skipped");
          else
            button.gamepadAxes.push_back(ref);
        });
      } else if (key == "touch") {
        Names(name, v, "touch", [&](const std::string& item) {
          const int index = input::IndexOf(_out.touchButtons, item);
          if (index < 0)
            Problem(name, "names the undeclared touch button \"" + item + "\"; skipped");
          else
            button.touch.push_back(index);
        });
      } else {
        Problem(name, "has the unknown setting \"" + key + "\"; skipped");
      }
    }
    _out.buttons.push_back(std::move(button));
  }

  void Document(const json::Json& doc) {
    // Without this member, or with a value that matches neither name, the type keeps what a fresh
    // InputBindings holds.
    if (const json::Json* type = json::Find(doc, "inputType")) {
      const std::string t = type->is_string() ? type->get<std::string>() : std::string();
      if (input::SameName(t, "Standalone"))
        _out.type = InputType::Standalone;
      else if (input::SameName(t, "Mobile"))
        _out.type = InputType::Mobile;
      else
        Problem("", "has the \"inputType\" " + type->dump() + " (expected \"Standalone\" or \"Mobile\"); Standalone is used");
    }
    // Must come before the sections below: Axis and Button look touch names up in these lists, and
    // a control declared later would be reported as undeclared.
    if (const json::Json* touch = json::Find(doc, "touch")) {
      const auto declare = [&](const char* key, std::vector<std::string>& out) {
        if (const json::Json* list = json::Find(*touch, key))
          Names(std::string("touch"), *list, key, [&](const std::string& n) {
            // Bindings refer to a control by its place in the list, so a repeated name is refused
            // rather than given a second place that a lookup by name could confuse with the first.
            if (input::IndexOf(out, n) >= 0)
              Problem("touch", "declares \"" + n + "\" twice; skipped");
            else
              out.push_back(n);
          });
      };
      declare("joysticks", _out.joysticks);
      declare("buttons", _out.touchButtons);
    }
    // The member pointer lets one walk serve both sections. A section that is absent is passed
    // over silently; one of the wrong type is reported and skipped.
    const auto section = [&](const char* key, void (Reader::*read)(const std::string&, const json::Json&)) {
      const json::Json* list = json::Find(doc, key);
      if (!list) return;
      if (!list->is_object()) {
        Problem("", std::string("has \"") + key + "\" that is not an object of bindings; skipped");
        return;
      }
      for (const auto& [name, spec] : list->items()) (this->*read)(name, spec);
    };
    section("axes", &Reader::Axis);
    section("buttons", &Reader::Button);
  }

 private:
  InputBindings& _out;
  const std::string& _file;
};

}  // namespace

// Does not fail outright: a document that cannot be used gives default bindings with a single
// entry in `problems`, so callers can tell by that list.
InputBindings InputBindings::Parse(std::string_view text, const std::string& file) {
  InputBindings out;
  Reader reader(out, file);
  std::string error;
  const std::optional<json::Json> doc = json::Parse(text, &error);
  if (!doc || !doc->is_object()) {
    // The parser's reason is added only if there is one; text that parses as, say, a list leaves
    // `error` empty.
    const std::string message =
        "Input bindings \"" + file + "\": expected a JSON object" + (error.empty() ? std::string() : " (" + error + ")") +
        "; no input is bound";
    Console::Write(Console::Level::Error, message);
    out.problems.push_back(message);
    return out;
  }
  reader.Document(*doc);
  return out;
}

// Gives the same kind of result as Parse when the file cannot be read. The path doubles as the
// name shown in the messages.
InputBindings InputBindings::Load(const std::string& path) {
  const std::optional<std::string> text = files::ReadText(path);
  if (!text) {
    InputBindings out;
    const std::string message = "Input bindings \"" + path + "\" cannot be read; no input is bound";
    Console::Write(Console::Level::Error, message);
    out.problems.push_back(message);
    return out;
  }
  return Parse(*text, path);
}

std::string InputBindings::DefaultPath() { return AppInfo::ContentPath() + "/input/bindings.json"; }

}  // namespace drovanel
