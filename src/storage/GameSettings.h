#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovanel {

// The player's settings, each kept in the store under its own key.
enum class Setting {
  LookSensitivity,  // "ostrik_player_controls_sens" (the player record's), 0.5 in 0..2
  InvertLook,       // "ostrik_invert_look", false
  FieldOfView,      // "ostrik_field_of_view", 60 degrees in 50..110 (the island camera's)
  MasterVolume,     // "ostrik_master_volume", 1 in 0..1
  EffectsVolume,    // "ostrik_effects_volume", 1 in 0..1
  MusicVolume,      // "ostrik_music_volume", 1 in 0..1
  Shadows,          // "ostrik_shadows", "high" of off, low, high
  ViewDistance,     // "ostrik_view_distance", 600 metres in 100..1000
  WindowMode,       // "ostrik_window_mode", "windowed" of windowed, fullscreen
  Resolution,       // "ostrik_resolution", "1280x720" of the listed sizes
  Language,         // "ostrik_language", "English" (the localizer knows which exist)
  TouchSize,        // "ostrik_touch_size", 1 in 0.5..1.5
  TouchOpacity,     // "ostrik_touch_opacity", 0.8 in 0.2..1
  AimAssist,        // "ostrik_aim_assist" (the player record's), true
  InputRemaps,      // "ostrik_input_remaps", the player's keys as JSON text, none at first
};

enum class SettingKind { Toggle, Number, Choice, Text };
enum class SettingSection { Controls, Video, Audio, Language, Touch, Gameplay };

struct SettingInfo {
  Setting id{};
  std::string name;  // "look_sensitivity": what the command line and the terms ("settings_<name>") call it
  std::string key;   // the store's key
  SettingKind kind = SettingKind::Toggle;
  SettingSection section = SettingSection::Controls;
  bool defaultToggle = false;
  float defaultNumber = 0, minNumber = 0, maxNumber = 0, step = 0;
  std::string defaultText;           // choices and texts
  std::vector<std::string> choices;  // empty: any short text that is not empty
};

// What the settings hold, one value per setting, loaded from the store when first used and written
// back at every change. A stored value of the wrong type, out of its range, not a number or not
// one of its choices is reported once (naming the key) and the default is used in its place; the
// store keeps what it had until the player changes that setting.
//
// Every change tells the listeners which setting changed (in the order they were added), after
// the value was stored, so each part of the game applies it at once. Setting a value equal to
// the current one tells nobody. The look sensitivity and aim assist are the player record's own
// values (RpgData), which this keeps in step.
class GameSettings {
 public:
  using ListenerId = uint64_t;
  using Listener = std::function<void(Setting)>;

  // The run's settings (an app service), loaded on first use.
  static GameSettings& Get();
  static const std::vector<SettingInfo>& Infos();
  static const SettingInfo& Info(Setting id);
  // By name ("field_of_view") or store key; null when neither.
  static const SettingInfo* Find(std::string_view nameOrKey);
  // The shortest text that reads back as the same float ("0.3", not 0.30000001192092896).
  static std::string NumberText(float value);
  // Width and height of a resolution choice "1280x720"; (0, 0) when it is not one.
  static std::pair<int32_t, int32_t> ResolutionSize(std::string_view text);

  GameSettings();
  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

  bool Toggle(Setting id) const;
  float Number(Setting id) const;
  const std::string& Text(Setting id) const;  // choices and texts
  // The value as the command line prints it: "true"/"false", the shortest number, the text.
  std::string Show(Setting id) const;

  // A number is kept within the range; not-a-number is refused (false, logged). A choice that is
  // not offered is refused likewise. A setting of another kind refuses (false).
  bool SetToggle(Setting id, bool value);
  bool SetNumber(Setting id, float value);
  bool SetText(Setting id, std::string value);
  // Reads `text` as the setting's kind ("true", "0.7", "fullscreen"); false when it does not fit.
  bool SetFromText(Setting id, std::string_view text);
  // Every setting back to its default (each change heard), the stored keys deleted.
  void ResetToDefaults();
  void Reset(Setting id);

  ListenerId AddListener(Listener listener);
  bool RemoveListener(ListenerId id);

  // The store problems found while loading, one text each (also logged).
  const std::vector<std::string>& Problems() const { return _problems; }

 private:
  struct Value {
    bool toggle = false;
    float number = 0;
    std::string text;
  };
  void Load(const SettingInfo& info);
  void Store(const SettingInfo& info);
  void Changed(Setting id);
  void Report(const SettingInfo& info, const std::string& what);
  bool Refuse(const SettingInfo& info, const std::string& what);

  std::vector<Value> _values;
  std::vector<std::pair<ListenerId, Listener>> _listeners;
  ListenerId _nextListener = 1;
  std::vector<std::string> _problems;
};

}  // namespace drovanel
