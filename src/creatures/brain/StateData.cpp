/*
 * Keeps a creature's facts as two bit words, one for presence and one for value, and translates
 * between fact names and bit numbers. One name table serves both directions. Adding by name
 * resolves the number first and then takes the same path as adding by number, where the -1 of an
 * unknown name is ignored.
 */
#include "creatures/brain/StateData.h"

#include <array>
#include <mutex>
#include <set>

#include "core/log/ClassLogger.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(StateDataLog, "AIBrain");

// The position in this list is the fact's bit number, so the order must stay that of the header:
// "Next To Food" at position 3 is bit value 8.
constexpr std::array<std::string_view, Facts::COUNT> NAMES = {
    Facts::IS_PLAYER_DEAD, Facts::CAN_ATTACK_PLAYER, Facts::PLAYER_IN_SIGHT, Facts::NEXT_TO_FOOD, Facts::IS_HUNGRY};
}  // namespace

int32_t Facts::IndexOf(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return static_cast<int32_t>(i);
  return -1;
}

std::string_view Facts::NameOf(int32_t index) {
  return index >= 0 && index < COUNT ? NAMES[static_cast<size_t>(index)] : std::string_view();
}

int32_t Facts::IndexOrReport(std::string_view name, std::string_view where) {
  const int32_t index = IndexOf(name);
  if (index >= 0) return index;
  // Every creature of a kind shares its goal and action data: one report per name is enough.
  static std::mutex lock;
  static std::set<std::string, std::less<>> reported;
  // The set of reported names is shared by every caller, so the lock covers both the test and the
  // insertion.
  std::lock_guard<std::mutex> guard(lock);
  if (reported.insert(std::string(name)).second)
    StateDataLog().ErrF("{0}: \"{1}\" is no fact a creature knows; it is left out", std::string(where),
                        std::string(name));
  return -1;
}

void StateData::Add(int32_t fact, bool value) {
  if (!Valid(fact)) return;
  m_Mask |= Bit(fact);
  if (value)
    m_Values |= Bit(fact);
  else
    m_Values &= ~Bit(fact);
}

void StateData::Add(std::string_view fact, bool value) { Add(Facts::IndexOrReport(fact, "StateData"), value); }

int32_t StateData::Count() const {
  int32_t n = 0;
  // Each round clears the lowest set bit: 10100 becomes 10000, then 0, which counts 2.
  for (uint32_t m = m_Mask; m; m &= m - 1) ++n;
  return n;
}

std::string StateData::ToString() const {
  std::string out;
  for (int32_t i = 0; i < Facts::COUNT; ++i) {
    if (!Has(i)) continue;
    if (!out.empty()) out += ", ";
    out += std::string(Facts::NameOf(i)) + (Get(i) ? "=True" : "=False");
  }
  return out;
}

}  // namespace drovanel
