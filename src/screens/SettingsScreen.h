#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class GameObject;
class Label;
class Slider;
class UIWindow;
enum class Setting;
enum class SettingSection;

// The settings screen, opened from the pause screen. Its section buttons (controls, video,
// audio, language, touch, gameplay) each show the settings of that section as rows: a switch, a
// slider with its value, or a choice stepped through with two arrows. Every change goes to the
// settings at once (which store it and put it into force) and every row shows what the settings
// hold, changed from here or elsewhere.
//
// The controls section also lists every named input the keys drive with its keys. Choosing a
// row waits for the next key or mouse button pressed and binds the input to it alone (Escape
// gives up waiting instead); a key bound to two inputs is marked on both rows. "Reset" brings the
// section's settings (in controls: the keys as well) back to their defaults. "Back", or the
// pause key, closes the screen, back to the pause screen.
class SettingsScreen : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Shows the window (on the controls section) and asks for a save, as pausing does.
  void Open();
  void Close();
  bool IsOpen() const;
  // Whether it closed in that frame (the key that closed it is spent).
  bool ClosedInFrame(int64_t frame) const { return _closedFrame == frame; }

  void ShowSection(SettingSection section);
  SettingSection CurrentSection() const { return _section; }

  // The key capture: the input (slot id, "Jump" or "Horizontal+") waiting for a key.
  void StartCapture(const std::string& slotId);
  void CancelCapture();
  bool IsCapturing() const { return !_capturing.empty(); }
  const std::string& CapturingSlot() const { return _capturing; }
  // Binds `slotId` to the key alone (a remap stored and in force at once).
  void BindKey(const std::string& slotId, int key);
  void ResetSection();
  // The slot ids whose keys clash with another input's.
  std::set<std::string> Conflicts() const;

  // What the rows show now (tests): one text per row, "<label>: <value>", a clash marked "!".
  std::vector<std::string> RowTexts() const;

  // The localization key of an input's name ("input_rotate_left", "input_horizontal_positive").
  static std::string InputTermKey(const std::string& slotId);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Row {
    Setting setting;
    std::string slotId;  // a key binding's row; empty for a setting's
    Ref<GameObject> object;
    Ref<Label> name;
    Ref<Label> value;
    Ref<Slider> slider;
  };

  UIWindow* Window();
  void ClearRows();
  void BuildSettingRow(Setting setting, float x, float y);
  void BuildBindingRow(const std::string& slotId, float x, float y);
  void Refresh();
  void RefreshRow(Row& row, const std::set<std::string>& conflicts);
  void Step(Setting setting, int direction);
  std::string ValueText(Setting setting) const;
  void CaptureKey();

  GameObject& RowObject(const std::string& name, float x, float y, float width);

  Ref<UIWindow> _window;
  Ref<GameObject> _rowsParent;
  Ref<Label> _sectionTitle;
  Ref<Button> _backButton;
  Ref<Button> _resetButton;
  Ref<Button> _controlsTab, _videoTab, _audioTab, _languageTab, _touchTab, _gameplayTab;

  SettingSection _section{};
  std::vector<Row> _rows;
  std::string _capturing;
  int64_t _captureFrame = -1;
  int64_t _closedFrame = -1;
  uint64_t _settingsListener = 0;
  uint64_t _languageListener = 0;
  std::vector<std::pair<Ref<Button>, int32_t>> _clicks;
};

}  // namespace drovanel
