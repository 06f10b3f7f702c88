#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputBindings.h"

namespace drovanel {

// One thing a key can drive: a named button, or one direction of a named axis. Its id is the
// name for a button, the name followed by "+" or "-" for an axis's positive or negative keys.
struct InputSlot {
  enum class Part { Button, Positive, Negative };
  std::string name;
  Part part = Part::Button;

  std::string Id() const;
};

// The player's own keys for named inputs, laid over the bindings read from content (which stay
// the defaults). Kept as a JSON text {"Jump": ["Space"], "Horizontal+": ["D"]} naming the keys
// as the bindings file does. A remap replaces every key of its slot; gamepad and touch controls
// stay as the content binds them.
class InputRemaps {
 public:
  // Every slot of `bindings` that keys can drive, in the bindings' order: both directions of
  // each axis bound to keys, then each button.
  static std::vector<InputSlot> Slots(const InputBindings& bindings);
  // The keys bound to `slotId` (none for an unknown id).
  static std::vector<int> KeysOf(const InputBindings& bindings, std::string_view slotId);
  // The slot ids that share a key with another slot, where that sharing is not already in
  // `defaults` (the content binds one mouse button to attacking and placing on purpose; those
  // act at different moments). Both slots of a clash are in the answer.
  static std::set<std::string> Conflicts(const InputBindings& bindings, const InputBindings& defaults);

  bool Empty() const { return _keys.empty(); }
  const std::map<std::string, std::vector<std::string>>& Entries() const { return _keys; }
  // `keys` are key names; an empty list unbinds the slot.
  void Set(const std::string& slotId, std::vector<std::string> keys);
  bool Remove(const std::string& slotId) { return _keys.erase(slotId) > 0; }
  void Clear() { _keys.clear(); }

  // `defaults` with every remap laid over it. A remap of a slot the bindings do not have, or
  // naming a key that does not exist, is reported (once, into `problems` and the log) and skipped.
  InputBindings Apply(InputBindings defaults, std::vector<std::string>* problems = nullptr) const;

  std::string ToJson() const;
  // Reads the text written by ToJson. Text that is not such an object gives no remaps; an entry
  // of the wrong shape is skipped; both are reported naming `source`.
  static InputRemaps FromJson(std::string_view text, const std::string& source,
                              std::vector<std::string>* problems = nullptr);

  bool operator==(const InputRemaps&) const = default;

 private:
  std::map<std::string, std::vector<std::string>> _keys;
};

}  // namespace drovanel
