#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace drovanel {

// The named yes/no facts a creature's brain reasons about. Names are mapped to bit indices once,
// when goals and actions are set up; the planner then only compares bits.
namespace Facts {
inline constexpr std::string_view IS_PLAYER_DEAD = "Is Player Dead";
inline constexpr std::string_view CAN_ATTACK_PLAYER = "Can Attack Player";
inline constexpr std::string_view PLAYER_IN_SIGHT = "Player in sight";
inline constexpr std::string_view NEXT_TO_FOOD = "Next To Food";
inline constexpr std::string_view IS_HUNGRY = "Is Hungry";
inline constexpr int32_t COUNT = 5;

// The bit index of a fact, in the order above; -1 for a name that is no fact of the game.
int32_t IndexOf(std::string_view name);
// The name of a bit index; "" outside 0..COUNT-1.
std::string_view NameOf(int32_t index);
// IndexOf, with a name that is no fact reported once per name (naming `where`) and answered -1.
int32_t IndexOrReport(std::string_view name, std::string_view where);
}  // namespace Facts

// A set of facts with their values: `mask` holds the facts present, `values` their values (a bit
// of `values` outside `mask` is always 0).
class StateData {
 public:
  StateData() = default;

  // Adds (or overwrites) a fact by bit index; an index outside the facts is ignored.
  void Add(int32_t fact, bool value);
  // The same by name; a name that is no fact is reported once and ignored.
  void Add(std::string_view fact, bool value);
  bool Has(int32_t fact) const { return Valid(fact) && (m_Mask & Bit(fact)) != 0; }
  // The value of a present fact; false when absent.
  bool Get(int32_t fact) const { return Valid(fact) && (m_Values & Bit(fact)) != 0; }
  bool Empty() const { return m_Mask == 0; }
  int32_t Count() const;
  void Clear() { m_Mask = m_Values = 0; }

  // Sets one fact in `data`.
  static void OverrideValue(int32_t fact, bool value, StateData& data) { data.Add(fact, value); }
  // Copies every fact of `overrider` into `data`, overwriting.
  static void OverrideValues(const StateData& overrider, StateData& data) {
    data.m_Values = (data.m_Values & ~overrider.m_Mask) | overrider.m_Values;
    data.m_Mask |= overrider.m_Mask;
  }

  // Whether some fact of this set is in `other` with the same value.
  bool SharesAFactWith(const StateData& other) const {
    return (m_Mask & other.m_Mask & ~(m_Values ^ other.m_Values)) != 0;
  }

  uint32_t Mask() const { return m_Mask; }
  uint32_t Values() const { return m_Values; }
  // "Is Hungry=True, Player in sight=False": for messages and debugging displays.
  std::string ToString() const;
  bool operator==(const StateData&) const = default;

 private:
  static bool Valid(int32_t fact) { return fact >= 0 && fact < Facts::COUNT; }
  static uint32_t Bit(int32_t fact) { return 1u << static_cast<uint32_t>(fact); }
  uint32_t m_Mask = 0;
  uint32_t m_Values = 0;
};

}  // namespace drovanel
