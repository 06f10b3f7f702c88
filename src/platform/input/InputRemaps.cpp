/*
 * Lays the player's keys over the content's bindings, one slot id at a time. Slots lists the ids,
 * and KeyList turns an id back into the key list inside the bindings, for reading and for
 * replacing alike. Remaps keep key names as text until Apply resolves them to indices, so a name
 * no key has survives FromJson and ToJson and is reported only when applied.
 */
#include "platform/input/InputRemaps.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "platform/input/InputNames.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"

namespace drovanel {

namespace {

void Report(std::vector<std::string>* problems, const std::string& text) {
  Console::Write(Console::Level::Error, text);
  if (problems) problems->push_back(text);
}

// The key list a slot id names in `bindings`; null when there is no such slot.
template <class B>
auto* KeyList(B& bindings, std::string_view slotId) {
  using List = std::conditional_t<std::is_const_v<B>, const std::vector<int>, std::vector<int>>;
  // Buttons are searched first, so a button named "Fire+" would hide the positive keys of an axis
  // "Fire". Names must match exactly here, case included.
  for (auto& button : bindings.buttons)
    if (button.name == slotId) return static_cast<List*>(&button.keys);
  // A lone "+" or "-" leaves no axis name, hence the size check. "Horizontal-" splits into
  // "Horizontal" and '-', which picks the negative keys.
  if (slotId.size() > 1) {
    const char sign = slotId.back();
    const std::string_view name = slotId.substr(0, slotId.size() - 1);
    if (sign == '+' || sign == '-')
      for (auto& axis : bindings.axes)
        if (axis.name == name) return static_cast<List*>(sign == '+' ? &axis.positive : &axis.negative);
  }
  return static_cast<List*>(nullptr);
}

}  // namespace

std::string InputSlot::Id() const {
  switch (part) {
    case Part::Positive:
      return name + "+";
    case Part::Negative:
      return name + "-";
    case Part::Button:
      break;
  }
  return name;
}

std::vector<InputSlot> InputRemaps::Slots(const InputBindings& bindings) {
  std::vector<InputSlot> slots;
  for (const InputBindings::Axis& axis : bindings.axes) {
    // An axis with keys on one side only still gives both slots, so the empty direction can be
    // bound too.
    if (axis.positive.empty() && axis.negative.empty()) continue;
    slots.push_back({axis.name, InputSlot::Part::Positive});
    slots.push_back({axis.name, InputSlot::Part::Negative});
  }
  for (const InputBindings::Button& button : bindings.buttons) slots.push_back({button.name, InputSlot::Part::Button});
  return slots;
}

std::vector<int> InputRemaps::KeysOf(const InputBindings& bindings, std::string_view slotId) {
  const std::vector<int>* keys = KeyList(bindings, slotId);
  return keys ? *keys : std::vector<int>{};
}

std::set<std::string> InputRemaps::Conflicts(const InputBindings& bindings, const InputBindings& defaults) {
  std::map<int, std::vector<std::string>> slotsOfKey;
  for (const InputSlot& slot : Slots(bindings)) {
    const std::string id = slot.Id();
    std::vector<int> keys = KeysOf(bindings, id);
    // Repeats are dropped so that a slot listing the same key twice cannot clash with itself
    // below.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int key : keys) slotsOfKey[key].push_back(id);
  }
  auto boundByDefault = [&](const std::string& id, int key) {
    const std::vector<int> keys = KeysOf(defaults, id);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  std::set<std::string> conflicts;
  for (const auto& [key, ids] : slotsOfKey)
    for (size_t i = 0; i < ids.size(); ++i)
      for (size_t j = i + 1; j < ids.size(); ++j) {
        // A pair is excused only when the defaults give this very key to both slots. If Space is
        // Jump's by default and the player adds it to Fire, Fire fails the test and both ids are
        // reported.
        if (boundByDefault(ids[i], key) && boundByDefault(ids[j], key)) continue;
        conflicts.insert(ids[i]);
        conflicts.insert(ids[j]);
      }
  return conflicts;
}

void InputRemaps::Set(const std::string& slotId, std::vector<std::string> keys) { _keys[slotId] = std::move(keys); }

InputBindings InputRemaps::Apply(InputBindings defaults, std::vector<std::string>* problems) const {
  for (const auto& [slotId, names] : _keys) {
    // Points into the by-value `defaults`, so the caller's bindings stay as they were.
    std::vector<int>* list = KeyList(defaults, slotId);
    if (!list) {
      Report(problems, "Input remaps: there is no input \"" + slotId + "\" to bind; its keys are left out");
      continue;
    }
    // The list is built anew and replaces the old one whole: if no name in it is known, the slot
    // ends up without keys, not with its default ones.
    std::vector<int> keys;
    for (const std::string& name : names) {
      const int index = KeyboardMouseState::KeyIndex(name);
      if (index < 0)
        Report(problems, "Input remaps: \"" + slotId + "\" names the unknown key \"" + name + "\"; it is left out");
      else if (std::find(keys.begin(), keys.end(), index) == keys.end())
        keys.push_back(index);
    }
    *list = std::move(keys);
  }
  return defaults;
}

std::string InputRemaps::ToJson() const {
  json::OrderedJson out = json::OrderedJson::object();
  // The map iterates in id order, so equal remaps give equal text.
  for (const auto& [slotId, names] : _keys) out[slotId] = names;
  return out.dump();
}

InputRemaps InputRemaps::FromJson(std::string_view text, const std::string& source,
                                  std::vector<std::string>* problems) {
  InputRemaps remaps;
  std::string error;
  const std::optional<json::Json> parsed = json::Parse(text, &error);
  if (!parsed || !parsed->is_object()) {
    Report(problems, source + ": expected an object of input names and their keys" +
                         (error.empty() ? std::string() : " (" + error + ")") + "; the content's keys are used");
    return remaps;
  }
  for (const auto& [slotId, value] : parsed->items()) {
    std::vector<std::string> names;
    // One element that is not a string rejects the whole entry, so a half-read list never replaces
    // the content's keys.
    bool sound = value.is_array();
    if (sound)
      for (const json::Json& name : value) {
        if (!name.is_string()) {
          sound = false;
          break;
        }
        names.push_back(name.get<std::string>());
      }
    if (!sound) {
      Report(problems,
             source + ": \"" + slotId + "\": expected a list of key names; the content's keys are used for it");
      continue;
    }
    // An empty array gets here as well and is stored, which unbinds the slot.
    remaps._keys[slotId] = std::move(names);
  }
  return remaps;
}

}  // namespace drovanel
