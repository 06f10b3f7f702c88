/*
 * Keeps one value per setting in memory and carries it between the store, the player record and
 * the listeners, guided by a fixed table of keys, kinds, defaults and limits. Construction fills
 * the values from the table, then from the store where a stored value passes the checks. The typed
 * setters check kind and limits, skip an unchanged value, and otherwise update memory, write
 * through Store and call the listeners, in that order. SetFromText and both resets go through
 * those setters and so obey the same rules. The enumeration's number indexes both the table and
 * the values.
 */
#include "storage/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "core/AppServices.h"
#include "core/log/ClassLogger.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(GameSettingsLog, "GameSettings");

// What a text read answers for a key that holds no text.
constexpr const char* NOT_TEXT = "\x01";
// Counted in bytes, as std::string::size does. It limits only a Choice without a list, such as the
// language; the messages in Load and SetText spell out 64 and must change with it.
constexpr size_t MAX_TEXT = 64;

SettingInfo Base(Setting id, std::string name, std::string key, SettingKind kind, SettingSection section) {
  SettingInfo info;
  info.id = id;
  info.name = std::move(name);
  info.key = std::move(key);
  info.kind = kind;
  info.section = section;
  return info;
}

SettingInfo Toggle(Setting id, std::string name, std::string key, SettingSection section, bool fallback) {
  SettingInfo info = Base(id, std::move(name), std::move(key), SettingKind::Toggle, section);
  info.defaultToggle = fallback;
  return info;
}

// The step is only recorded here: SetNumber clamps to the range but does not round, so 0.07 is
// kept for a setting whose step is 0.05.
SettingInfo Number(Setting id, std::string name, std::string key, SettingSection section, float fallback, float min,
                   float max, float step) {
  SettingInfo info = Base(id, std::move(name), std::move(key), SettingKind::Number, section);
  info.defaultNumber = fallback;
  info.minNumber = min;
  info.maxNumber = max;
  info.step = step;
  return info;
}

// With an empty list there is nothing to match: a Choice then takes a name within the length
// limit, and a Text takes anything, even an empty string.
SettingInfo Choice(Setting id, std::string name, std::string key, SettingSection section, std::string fallback,
                   std::vector<std::string> choices, SettingKind kind = SettingKind::Choice) {
  SettingInfo info = Base(id, std::move(name), std::move(key), kind, section);
  info.defaultText = std::move(fallback);
  info.choices = std::move(choices);
  return info;
}

std::vector<SettingInfo> MakeInfos() {
  using S = Setting;
  using Sec = SettingSection;
  // In the order of the enumeration: Info() indexes this list.
  return {
      Number(S::LookSensitivity, "look_sensitivity", "ostrik_player_controls_sens", Sec::Controls, 0.5f, 0, 2, 0.05f),
      Toggle(S::InvertLook, "invert_look", "ostrik_invert_look", Sec::Controls, false),
      Number(S::FieldOfView, "field_of_view", "ostrik_field_of_view", Sec::Video, 60, 50, 110, 1),
      Number(S::MasterVolume, "master_volume", "ostrik_master_volume", Sec::Audio, 1, 0, 1, 0.05f),
      Number(S::EffectsVolume, "effects_volume", "ostrik_effects_volume", Sec::Audio, 1, 0, 1, 0.05f),
      Number(S::MusicVolume, "music_volume", "ostrik_music_volume", Sec::Audio, 1, 0, 1, 0.05f),
      Choice(S::Shadows, "shadows", "ostrik_shadows", Sec::Video, "high", {"off", "low", "high"}),
      Number(S::ViewDistance, "view_distance", "ostrik_view_distance", Sec::Video, 600, 100, 1000, 50),
      Choice(S::WindowMode, "window_mode", "ostrik_window_mode", Sec::Video, "windowed", {"windowed", "fullscreen"}),
      Choice(S::Resolution, "resolution", "ostrik_resolution", Sec::Video, "1280x720",
             {"1280x720", "1600x900", "1920x1080", "2560x1440"}),
      Choice(S::Language, "language", "ostrik_language", Sec::Language, "English", {}),
      Number(S::TouchSize, "touch_size", "ostrik_touch_size", Sec::Touch, 1, 0.5f, 1.5f, 0.05f),
      Number(S::TouchOpacity, "touch_opacity", "ostrik_touch_opacity", Sec::Touch, 0.8f, 0.2f, 1, 0.05f),
      Toggle(S::AimAssist, "aim_assist", "ostrik_aim_assist", Sec::Gameplay, true),
      Choice(S::InputRemaps, "input_remaps", "ostrik_input_remaps", Sec::Controls, "{}", {}, SettingKind::Text),
  };
}

size_t Index(Setting id) { return static_cast<size_t>(id); }

std::string Shortest(float value) { return GameSettings::NumberText(value); }

}  // namespace

std::string GameSettings::NumberText(float value) {
  char buf[32];
  // to_chars ignores the locale, so the decimal sign is a point and SetFromText can read the text
  // back. It adds no terminating null, hence the string is built from both ends.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

const std::vector<SettingInfo>& GameSettings::Infos() {
  // Built on the first call and not changed afterwards, so the references and pointers that Info
  // and Find hand out stay valid while the program runs.
  static const std::vector<SettingInfo> infos = MakeInfos();
  return infos;
}

const SettingInfo& GameSettings::Info(Setting id) { return Infos().at(Index(id)); }

const SettingInfo* GameSettings::Find(std::string_view nameOrKey) {
  for (const SettingInfo& info : Infos())
    if (info.name == nameOrKey || info.key == nameOrKey) return &info;
  return nullptr;
}

std::pair<int32_t, int32_t> GameSettings::ResolutionSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return {0, 0};
  int32_t w = 0, h = 0;
  const auto [wEnd, wErr] = std::from_chars(text.data(), text.data() + x, w);
  const auto [hEnd, hErr] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // Each number must use up its whole side of the first x: "1280x720" gives 1280 and 720, while
  // "1280x720p", "1280x" and "0x720" give (0, 0).
  if (wErr != std::errc() || hErr != std::errc() || wEnd != text.data() + x || hEnd != text.data() + text.size() ||
      w <= 0 || h <= 0)
    return {0, 0};
  return {w, h};
}

GameSettings& GameSettings::Get() { return AppServices::Get<GameSettings>(); }

// _values gets its full size before the loop because Load writes by index. No listener exists yet,
// so loading notifies nobody.
GameSettings::GameSettings() : _values(Infos().size()) {
  for (const SettingInfo& info : Infos()) Load(info);
}

void GameSettings::Report(const SettingInfo& info, const std::string& what) {
  const std::string text = "The stored setting \"" + info.key + "\" " + what + "; the default " +
                           (info.kind == SettingKind::Toggle   ? std::string(info.defaultToggle ? "true" : "false")
                            : info.kind == SettingKind::Number ? Shortest(info.defaultNumber)
                                                               : "\"" + info.defaultText + "\"") +
                           " is used";
  GameSettingsLog().Err(text);
  _problems.push_back(text);
}

void GameSettings::Load(const SettingInfo& info) {
  Value& value = _values[Index(info.id)];
  // Starts from the defaults, so each refusal below only has to report. A missing key is normal
  // and is not reported.
  value = {info.defaultToggle, info.defaultNumber, info.defaultText};
  if (!LocalStorage::HasKey(info.key)) return;
  switch (info.kind) {
    case SettingKind::Toggle: {
      // The fallback marks a read that gave no integer: INT32_MIN is neither 0 nor 1, so it can't
      // hide a valid value. NaN and NOT_TEXT serve the same way below.
      const int32_t stored = LocalStorage::GetInt(info.key, INT32_MIN);
      if (stored == 0 || stored == 1)
        value.toggle = stored == 1;
      else
        Report(info, stored == INT32_MIN ? "is not a bool" : "is " + std::to_string(stored) + ", not a bool (0 or 1)");
      break;
    }
    case SettingKind::Number: {
      const float stored = LocalStorage::GetFloat(info.key, std::numeric_limits<float>::quiet_NaN());
      if (std::isnan(stored))
        Report(info, "is not a number");
      else if (!(stored >= info.minNumber && stored <= info.maxNumber))
        Report(info,
               "is " + Shortest(stored) + ", outside " + Shortest(info.minNumber) + ".." + Shortest(info.maxNumber));
      else
        value.number = stored;
      break;
    }
    case SettingKind::Choice:
    case SettingKind::Text: {
      std::string stored = LocalStorage::GetString(info.key, NOT_TEXT);
      if (stored == NOT_TEXT)
        Report(info, "is not a text");
      else if (!info.choices.empty() &&
               std::find(info.choices.begin(), info.choices.end(), stored) == info.choices.end())
        Report(info, "is \"" + stored + "\", not one of its choices");
      else if (info.kind == SettingKind::Choice && info.choices.empty() && (stored.empty() || stored.size() > MAX_TEXT))
        Report(info, "is not a name of 1 to 64 characters");
      else
        value.text = std::move(stored);
      break;
    }
  }
  // The player record reads these two itself: it must not go on with a value refused here.
  if (info.id == Setting::LookSensitivity && RpgData::ControlsSensitivity().Get() != value.number)
    RpgData::ControlsSensitivity().Set(value.number);
  if (info.id == Setting::AimAssist && RpgData::UseAimAssist().Get() != value.toggle)
    RpgData::UseAimAssist().Set(value.toggle);
}

void GameSettings::Store(const SettingInfo& info) {
  const Value& value = _values[Index(info.id)];
  // These two are set through the player record, so the switch on the kind never sees them. A new
  // setting shared with the record needs a branch here and a check at the end of Load.
  if (info.id == Setting::LookSensitivity) {
    RpgData::ControlsSensitivity().Set(value.number);
  } else if (info.id == Setting::AimAssist) {
    RpgData::UseAimAssist().Set(value.toggle);
  } else {
    switch (info.kind) {
      case SettingKind::Toggle:
        LocalStorage::SetBool(info.key, value.toggle);
        break;
      case SettingKind::Number:
        LocalStorage::SetFloat(info.key, value.number);
        break;
      case SettingKind::Choice:
      case SettingKind::Text:
        LocalStorage::SetString(info.key, value.text);
        break;
    }
  }
  LocalStorage::SaveInBackground();
}

// The getters don't check the kind: Number for a Toggle setting gives the table's unused default,
// 0, not an error. An id outside the enumeration makes at() throw.
bool GameSettings::Toggle(Setting id) const { return _values.at(Index(id)).toggle; }
float GameSettings::Number(Setting id) const { return _values.at(Index(id)).number; }
const std::string& GameSettings::Text(Setting id) const { return _values.at(Index(id)).text; }

std::string GameSettings::Show(Setting id) const {
  switch (Info(id).kind) {
    case SettingKind::Toggle:
      return Toggle(id) ? "true" : "false";
    case SettingKind::Number:
      return Shortest(Number(id));
    case SettingKind::Choice:
    case SettingKind::Text:
      break;
  }
  return Text(id);
}

// Returns false so that a setter can log and leave in one statement. Call it before touching the
// value, since the message says the setting stayed as it was.
bool GameSettings::Refuse(const SettingInfo& info, const std::string& what) {
  GameSettingsLog().ErrF("The setting {0} can't be {1}; it stays as it was", info.name, what);
  return false;
}

bool GameSettings::SetToggle(Setting id, bool value) {
  const SettingInfo& info = Info(id);
  if (info.kind != SettingKind::Toggle) return Refuse(info, "turned on or off");
  Value& current = _values[Index(id)];
  // An equal value counts as success but is neither stored nor announced, so a listener that sets
  // a setting to the value it already has doesn't start another round.
  if (current.toggle == value) return true;
  current.toggle = value;
  Store(info);
  Changed(id);
  return true;
}

bool GameSettings::SetNumber(Setting id, float value) {
  const SettingInfo& info = Info(id);
  if (info.kind != SettingKind::Number) return Refuse(info, "a number");
  // NaN is turned away before the clamp, which can't order it, and before the equality test, which
  // it never meets. An infinity goes on and lands on a limit.
  if (std::isnan(value)) return Refuse(info, "not a number");
  value = std::clamp(value, info.minNumber, info.maxNumber);
  Value& current = _values[Index(id)];
  // Compares the clamped value: with the field of view at 110, asking for 130 becomes 110 and
  // returns true with no store and no listener call.
  if (current.number == value) return true;
  current.number = value;
  Store(info);
  Changed(id);
  return true;
}

bool GameSettings::SetText(Setting id, std::string value) {
  const SettingInfo& info = Info(id);
  if (info.kind != SettingKind::Choice && info.kind != SettingKind::Text) return Refuse(info, "a text");
  if (!info.choices.empty() && std::find(info.choices.begin(), info.choices.end(), value) == info.choices.end())
    return Refuse(info, "\"" + value + "\"");
  if (info.kind == SettingKind::Choice && info.choices.empty() && (value.empty() || value.size() > MAX_TEXT))
    return Refuse(info, "\"" + value + "\" (a name of 1 to 64 characters)");
  Value& current = _values[Index(id)];
  if (current.text == value) return true;
  current.text = std::move(value);
  Store(info);
  Changed(id);
  return true;
}

bool GameSettings::SetFromText(Setting id, std::string_view text) {
  const SettingInfo& info = Info(id);
  switch (info.kind) {
    case SettingKind::Toggle:
      if (text == "true" || text == "1") return SetToggle(id, true);
      if (text == "false" || text == "0") return SetToggle(id, false);
      return false;
    case SettingKind::Number: {
      float value = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The whole text must be one finite number: "0.7" passes, "0.7x" leaves a character over,
      // from_chars takes neither "+0.7" nor a leading space, and "inf" is read but not finite.
      if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) return false;
      return SetNumber(id, value);
    }
    case SettingKind::Choice:
    case SettingKind::Text:
      break;
  }
  return SetText(id, std::string(text));
}

void GameSettings::Reset(Setting id) {
  const SettingInfo& info = Info(id);
  switch (info.kind) {
    case SettingKind::Toggle:
      SetToggle(id, info.defaultToggle);
      break;
    case SettingKind::Number:
      SetNumber(id, info.defaultNumber);
      break;
    case SettingKind::Choice:
    case SettingKind::Text:
      SetText(id, info.defaultText);
      break;
  }
}

void GameSettings::ResetToDefaults() {
  for (const SettingInfo& info : Infos()) {
    // Reset comes before DeleteKey because its setter may store the default under that same key.
    // The key is deleted even when Reset changed nothing, which removes a stored value that Load
    // refused.
    Reset(info.id);
    LocalStorage::DeleteKey(info.key);
  }
  LocalStorage::SaveInBackground();
}

GameSettings::ListenerId GameSettings::AddListener(Listener listener) {
  _listeners.emplace_back(_nextListener, std::move(listener));
  return _nextListener++;
}

bool GameSettings::RemoveListener(ListenerId id) {
  const auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const auto& l) { return l.first == id; });
  if (it == _listeners.end()) return false;
  _listeners.erase(it);
  return true;
}

void GameSettings::Changed(Setting id) {
  // A copy: a listener may add or remove listeners.
  const std::vector<std::pair<ListenerId, Listener>> listeners = _listeners;
  // A listener removed by an earlier one in this round is still called, and one added now waits
  // for the next change. A listener that changes a setting starts a nested round, which finishes
  // before this one goes on.
  for (const auto& [listenerId, listener] : listeners)
    if (listener) listener(id);
}

}  // namespace drovanel
