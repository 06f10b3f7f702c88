/*
 * Builds the settings window's rows from GameSettings::Infos for one section at a time and keeps
 * them in step with the stored values. A control does not write its own label: it changes
 * GameSettings, whose listener calls Refresh, and Refresh rewrites the values of all rows. Open
 * leads to ShowSection, which destroys the old rows and builds new ones. The controls section adds
 * a row per input slot; clicking one starts a capture, and Update then feeds key presses to
 * CaptureKey until BindKey or CancelCapture ends it.
 */
#include "screens/SettingsScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/SaveRequests.h"
#include "platform/input/InputRemaps.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localizer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIWindow.h"
#include "storage/GameSettings.h"

namespace drovanel {

namespace {

constexpr float ROW_HEIGHT = 40;
constexpr float BINDING_ROW_HEIGHT = 28;
constexpr float SETTING_ROW_WIDTH = 900;
constexpr float BINDING_ROW_WIDTH = 450;
constexpr float CONTROL_X = 400;
constexpr float FONT_SIZE = 22;
constexpr float BINDING_FONT_SIZE = 17;
const Color CONFLICT_COLOR{1, 0.35f, 0.3f, 1};
const Color TEXT_COLOR{1, 1, 1, 1};

// Gives the ending of the section's title key. Gameplay leaves the switch for the return below it,
// so a value outside the enum's list also yields a string.
const char* SectionName(SettingSection section) {
  switch (section) {
    case SettingSection::Controls:
      return "controls";
    case SettingSection::Video:
      return "video";
    case SettingSection::Audio:
      return "audio";
    case SettingSection::Language:
      return "language";
    case SettingSection::Touch:
      return "touch";
    case SettingSection::Gameplay:
      break;
  }
  return "gameplay";
}

// Places `object` inside its parent, `x` right of and `y` below the parent's top-left corner.
RectTransform& Place(GameObject& object, float x, float y, float width, float height) {
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) rect = &object.AddComponent<RectTransform>();
  rect->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  rect->SetPivot(Vector2(0, 1));
  // y is negated because the rect's y axis points up while callers count downwards: y = 46 gives
  // an anchored y of -46.
  rect->SetAnchoredPosition(Vector2(x, -y));
  rect->SetSizeDelta(Vector2(width, height));
  return *rect;
}

RectTransform& Stretch(GameObject& object) {
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  // With the anchors on opposite corners, a zero size delta makes the rect exactly as large as its
  // parent.
  rect.SetSizeDelta(Vector2(0, 0));
  return rect;
}

Label& AddLabel(GameObject& object, float fontSize, TextAnchor alignment) {
  Label& label = object.AddComponent<Label>();
  label.SetFontSize(fontSize);
  label.SetAlignment(alignment);
  // Labels lie on top of buttons here, and one that took the pointer would keep the click from the
  // button.
  label.SetRaycastTarget(false);
  return label;
}

// These settings are stored as fractions and shown times 100, so ValueText turns 0.35 into "35%".
bool IsPercent(Setting setting) {
  return setting == Setting::MasterVolume || setting == Setting::EffectsVolume || setting == Setting::MusicVolume ||
         setting == Setting::TouchSize || setting == Setting::TouchOpacity;
}

}  // namespace

DROVANEL_COMPONENT(SettingsScreen);
void SettingsScreen::Register(ComponentRegistry& registry) {
  registry.Register<SettingsScreen>("SettingsScreen")
      .Field("_window", &SettingsScreen::_window)
      .Field("_rowsParent", &SettingsScreen::_rowsParent)
      .Field("_sectionTitle", &SettingsScreen::_sectionTitle)
      .Field("_backButton", &SettingsScreen::_backButton)
      .Field("_resetButton", &SettingsScreen::_resetButton)
      .Field("_controlsTab", &SettingsScreen::_controlsTab)
      .Field("_videoTab", &SettingsScreen::_videoTab)
      .Field("_audioTab", &SettingsScreen::_audioTab)
      .Field("_languageTab", &SettingsScreen::_languageTab)
      .Field("_touchTab", &SettingsScreen::_touchTab)
      .Field("_gameplayTab", &SettingsScreen::_gameplayTab);
}

// Turns a slot id into its localization key: letters and digits are lowered, and each run of other
// characters becomes one underscore. A closing + or - is taken off first and returns as a word, so
// "Move X+" gives "input_move_x_positive".
std::string SettingsScreen::InputTermKey(const std::string& slotId) {
  std::string name = slotId;
  std::string suffix;
  if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
    suffix = name.back() == '+' ? "_positive" : "_negative";
    name.pop_back();
  }
  std::string key = "input_";
  for (char c : name) {
    // std::isalnum and std::tolower are undefined for most negative values, which a plain char can
    // hold, hence the unsigned copy.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u))
      key += static_cast<char>(std::tolower(u));
    else if (key.back() != '_')
      key += '_';
  }
  return key + suffix;
}

// Finds the window on first need and again whenever the reference is empty; null when there is
// none below this object.
UIWindow* SettingsScreen::Window() {
  if (!_window) _window = GetComponentInChildren<UIWindow>(true);
  return _window.Get();
}

// Looks only at the reference already held, so it is false until the field is set or Window has
// found the window.
bool SettingsScreen::IsOpen() const {
  const UIWindow* window = _window.Get();
  return window && window->IsOpen();
}

void SettingsScreen::Awake() {
  // Refreshes all rows whatever setting changed, as a change may alter other rows too: one new key
  // can make or clear a conflict on another slot.
  _settingsListener = GameSettings::Get().AddListener([this](Setting) { Refresh(); });
  _languageListener = Localizer::Of(GetWorld()).AddLanguageChangedListener([this] { Refresh(); });
}

void SettingsScreen::Start() {
  auto connect = [this](Ref<Button>& ref, std::function<void()> action) {
    // An unset button is skipped. The token is kept with its button because the action captures
    // `this` and must be removed in OnDestroy.
    if (Button* button = ref.Get()) _clicks.emplace_back(ref, button->OnClick().AddListener(std::move(action)));
  };
  connect(_backButton, [this] { Close(); });
  connect(_resetButton, [this] { ResetSection(); });
  connect(_controlsTab, [this] { ShowSection(SettingSection::Controls); });
  connect(_videoTab, [this] { ShowSection(SettingSection::Video); });
  connect(_audioTab, [this] { ShowSection(SettingSection::Audio); });
  connect(_languageTab, [this] { ShowSection(SettingSection::Language); });
  connect(_touchTab, [this] { ShowSection(SettingSection::Touch); });
  connect(_gameplayTab, [this] { ShowSection(SettingSection::Gameplay); });
}

void SettingsScreen::OnDestroy() {
  GameSettings::Get().RemoveListener(_settingsListener);
  Localizer::Of(GetWorld()).RemoveLanguageChangedListener(_languageListener);
  for (auto& [ref, token] : _clicks)
    if (Button* button = ref.Get()) button->OnClick().RemoveListener(token);
  _clicks.clear();
}

void SettingsScreen::Open() {
  UIWindow* window = Window();
  if (!window || window->IsOpen()) return;
  window->Open();
  ShowSection(SettingSection::Controls);
  // Settings are opened from a paused game that may be left, and killed, from here.
  Saves::SaveNow("settings");
}

void SettingsScreen::Close() {
  UIWindow* window = Window();
  if (!window || !window->IsOpen()) return;
  CancelCapture();
  window->Close();
  _closedFrame = GetWorld().GetClock().FrameCount();
}

void SettingsScreen::Update() {
  if (!IsOpen()) return;
  // While a key is awaited, the pause button is not looked at: its key goes to the capture
  // instead, and the Escape that ends a capture does not also close the screen.
  if (IsCapturing()) {
    CaptureKey();
    return;
  }
  if (InputSystem::Of(GetWorld()).GetButtonDown("Pause")) Close();
}

void SettingsScreen::CaptureKey() {
  // The press that chose the row is not the key: nothing in its frame, and no mouse button in the
  // next (a quick click's button may be reported a frame after the click).
  const int64_t frame = GetWorld().GetClock().FrameCount();
  // For a row clicked in frame 100, frame 100 is ignored, frame 101 skips keys named "Mouse...",
  // and mouse buttons count from frame 102.
  if (frame <= _captureFrame) return;
  for (int key : InputSystem::Of(GetWorld()).KeysWentDown()) {
    if (frame == _captureFrame + 1 && KeyboardMouseState::KeyName(key).substr(0, 5) == "Mouse") continue;
    if (KeyboardMouseState::KeyName(key) == "Escape")
      CancelCapture();
    else
      BindKey(std::string(_capturing), key);  // a copy: binding ends the capture
    return;
  }
}

// Replaces a capture already running: _capturing holds one slot id, and Refresh puts the prompt on
// that row and the keys back on the former one.
void SettingsScreen::StartCapture(const std::string& slotId) {
  _capturing = slotId;
  _captureFrame = GetWorld().GetClock().FrameCount();
  Refresh();
}

void SettingsScreen::CancelCapture() {
  if (_capturing.empty()) return;
  _capturing.clear();
  Refresh();
}

void SettingsScreen::BindKey(const std::string& slotId, int key) {
  const std::string_view keyName = KeyboardMouseState::KeyName(key);
  _capturing.clear();
  // A key without a name cannot be stored, since remaps hold names; the capture ends and the old
  // binding stays.
  if (keyName.empty()) {
    Refresh();
    return;
  }
  GameSettings& settings = GameSettings::Get();
  InputRemaps remaps = InputRemaps::FromJson(settings.Text(Setting::InputRemaps), "ostrik_input_remaps");
  // Compared with the content's bindings, not the ones in force, so pressing the default key
  // removes the remap. If a slot has two default keys, pressing one of them differs from the list
  // and is stored as a remap with that key alone.
  const std::vector<int> defaults = InputRemaps::KeysOf(InputSystem::Of(GetWorld()).DefaultBindings(), slotId);
  // Back to what the content binds: nothing of the player's to keep.
  if (defaults == std::vector<int>{key})
    remaps.Remove(slotId);
  else
    remaps.Set(slotId, {std::string(keyName)});
  if (!settings.SetText(Setting::InputRemaps, remaps.ToJson())) Refresh();
  Refresh();
}

std::set<std::string> SettingsScreen::Conflicts() const {
  // The input system holds the remaps in force (the settings' applier hears of a change first).
  const InputSystem& input = InputSystem::Of(const_cast<SettingsScreen*>(this)->GetWorld());
  return InputRemaps::Conflicts(input.Bindings(), input.DefaultBindings());
}

void SettingsScreen::ResetSection() {
  CancelCapture();
  GameSettings& settings = GameSettings::Get();
  // Takes in text settings too, which ShowSection gives no setting row, so those of this section
  // go back as well.
  for (const SettingInfo& info : GameSettings::Infos())
    if (info.section == _section) settings.Reset(info.id);
}

void SettingsScreen::ClearRows() {
  for (Row& row : _rows)
    if (GameObject* object = row.object.Get()) object->Destroy();
  // Emptied along with the objects, so a Refresh before new rows are built has nothing stale to
  // touch.
  _rows.clear();
}

GameObject& SettingsScreen::RowObject(const std::string& name, float x, float y, float width) {
  GameObject* parent = _rowsParent ? _rowsParent.Get() : &Object();
  GameObject& row = GetWorld().CreateObject(name, parent);
  Place(row, x, y, width, ROW_HEIGHT);
  return row;
}

void SettingsScreen::ShowSection(SettingSection section) {
  // A capture left open would go on waiting for a key to bind to a slot whose row is no longer
  // shown.
  CancelCapture();
  _section = section;
  ClearRows();
  if (Label* title = _sectionTitle.Get()) {
    if (LocalizedLabel* localized = title->GetComponent<LocalizedLabel>())
      localized->SetKey(std::string("settings_section_") + SectionName(section));
    else
      title->SetText(Localize(std::string("settings_section_") + SectionName(section)));
  }
  float y = 0;
  for (const SettingInfo& info : GameSettings::Infos()) {
    // Text settings have no control in BuildSettingRow, so a row for one would show a name with no
    // value.
    if (info.section != section || info.kind == SettingKind::Text) continue;
    BuildSettingRow(info.id, 0, y);
    y += ROW_HEIGHT + 6;
  }
  if (section == SettingSection::Controls) {
    y += 10;
    const std::vector<InputSlot> slots = InputRemaps::Slots(InputSystem::Of(GetWorld()).DefaultBindings());
    // Rounded up so that the left column takes the odd one: 7 slots give 4 per column, slots 0 to
    // 3 at x 0 and 4 to 6 at x 470, where 4 % 4 = 0 starts again at the top. With no slots the
    // loop body, and so the remainder by 0, is not reached.
    const size_t perColumn = (slots.size() + 1) / 2;
    for (size_t i = 0; i < slots.size(); ++i) {
      const float x = i < perColumn ? 0 : BINDING_ROW_WIDTH + 20;
      const float rowY = y + static_cast<float>(i % perColumn) * BINDING_ROW_HEIGHT;
      BuildBindingRow(slots[i].Id(), x, rowY);
    }
  }
  Refresh();
}

void SettingsScreen::BuildSettingRow(Setting setting, float x, float y) {
  const SettingInfo& info = GameSettings::Info(setting);
  GameObject& row = RowObject(info.name, x, y, SETTING_ROW_WIDTH);
  World& world = GetWorld();

  GameObject& nameObject = world.CreateObject("Name", &row);
  Place(nameObject, 0, 0, CONTROL_X - 20, ROW_HEIGHT);
  Label& name = AddLabel(nameObject, FONT_SIZE, TextAnchor::MiddleLeft);
  nameObject.AddComponent<LocalizedLabel>().SetKey("settings_" + info.name);

  auto makeButton = [&](const std::string& buttonName, float bx, float width) -> Button& {
    GameObject& object = world.CreateObject(buttonName, &row);
    Place(object, bx, 2, width, ROW_HEIGHT - 4);
    Image& image = object.AddComponent<Image>();
    image.SetSprite("ui/button");
    image.SetType(Image::ImageType::Sliced);
    image.SetSpriteBorder(14);
    return object.AddComponent<Button>();
  };
  auto valueLabel = [&](GameObject& parent, float vx, float width, TextAnchor alignment) -> Label& {
    GameObject& object = world.CreateObject("Value", &parent);
    Place(object, vx, 0, width, ROW_HEIGHT - (&parent == &row ? 0 : 4));
    return AddLabel(object, FONT_SIZE, alignment);
  };

  // The empty slot id marks a setting row, which RefreshRow tells from a binding row by it. The
  // value and slider are filled in by kind below.
  Row entry{setting, {}, &row, &name, nullptr, nullptr};
  switch (info.kind) {
    case SettingKind::Toggle: {
      Button& button = makeButton("Switch", CONTROL_X, 220);
      entry.value = &valueLabel(button.Object(), 0, 220, TextAnchor::MiddleCenter);
      _clicks.emplace_back(&button, button.OnClick().AddListener([setting] {
        GameSettings& settings = GameSettings::Get();
        settings.SetToggle(setting, !settings.Toggle(setting));
      }));
      break;
    }
    case SettingKind::Number: {
      GameObject& track = world.CreateObject("Slider", &row);
      Place(track, CONTROL_X, ROW_HEIGHT / 2 - 8, 300, 16);
      Image& trackImage = track.AddComponent<Image>();
      trackImage.SetColor(Color{0.2f, 0.2f, 0.22f, 0.9f});
      GameObject& fill = world.CreateObject("Fill", &track);
      RectTransform& fillRect = Stretch(fill);
      fill.AddComponent<Image>().SetColor(Color{0.85f, 0.6f, 0.25f, 1});
      GameObject& handle = world.CreateObject("Handle", &track);
      RectTransform& handleRect = Stretch(handle);
      handleRect.SetSizeDelta(Vector2(16, 12));
      handle.AddComponent<Image>().SetColor(Color{1, 1, 1, 1});
      Slider& slider = track.AddComponent<Slider>();
      slider.SetFillRect(&fillRect);
      slider.SetHandleRect(&handleRect);
      slider.SetMinValue(info.minNumber);
      slider.SetMaxValue(info.maxNumber);
      // Set without notifying, and before the listener is added, so building a row writes nothing
      // back to the settings.
      slider.SetValueWithoutNotify(GameSettings::Get().Number(setting));
      // With a step of 0.05 a drag to 0.37 gives round(7.4) * 0.05 = 0.35; a step of 0 keeps the
      // raw value. The step is copied into the listener, which outlives this call.
      slider.OnValueChanged().AddListener([setting, step = info.step](float value) {
        // Whole steps, so the stored values stay tidy.
        const float stepped = step > 0 ? std::round(value / step) * step : value;
        GameSettings::Get().SetNumber(setting, stepped);
      });
      entry.slider = &slider;
      entry.value = &valueLabel(row, CONTROL_X + 320, 160, TextAnchor::MiddleLeft);
      break;
    }
    case SettingKind::Choice: {
      auto arrow = [&](Button& button, const char* symbol) {
        GameObject& object = world.CreateObject("Arrow", &button.Object());
        Place(object, 0, 0, 40, ROW_HEIGHT - 4);
        AddLabel(object, FONT_SIZE, TextAnchor::MiddleCenter).SetText(symbol);
      };
      Button& previous = makeButton("Previous", CONTROL_X, 40);
      arrow(previous, "<");
      entry.value = &valueLabel(row, CONTROL_X + 50, 220, TextAnchor::MiddleCenter);
      Button& next = makeButton("Next", CONTROL_X + 280, 40);
      arrow(next, ">");
      _clicks.emplace_back(&previous, previous.OnClick().AddListener([this, setting] { Step(setting, -1); }));
      _clicks.emplace_back(&next, next.OnClick().AddListener([this, setting] { Step(setting, +1); }));
      break;
    }
    case SettingKind::Text:
      break;
  }
  _rows.push_back(std::move(entry));
}

void SettingsScreen::BuildBindingRow(const std::string& slotId, float x, float y) {
  World& world = GetWorld();
  GameObject& row = RowObject(slotId, x, y, BINDING_ROW_WIDTH);
  // RowObject gives the height of a setting row, so the row is placed again with the lower binding
  // height.
  Place(row, x, y, BINDING_ROW_WIDTH, BINDING_ROW_HEIGHT);

  GameObject& nameObject = world.CreateObject("Name", &row);
  Place(nameObject, 0, 0, 230, BINDING_ROW_HEIGHT);
  Label& name = AddLabel(nameObject, BINDING_FONT_SIZE, TextAnchor::MiddleLeft);
  nameObject.AddComponent<LocalizedLabel>().SetKey(InputTermKey(slotId));

  GameObject& keys = world.CreateObject("Keys", &row);
  Place(keys, 240, 1, 210, BINDING_ROW_HEIGHT - 2);
  Image& image = keys.AddComponent<Image>();
  image.SetSprite("ui/button");
  image.SetType(Image::ImageType::Sliced);
  image.SetSpriteBorder(14);
  Button& button = keys.AddComponent<Button>();
  GameObject& valueObject = world.CreateObject("Value", &keys);
  Place(valueObject, 0, 0, 210, BINDING_ROW_HEIGHT - 2);
  Label& value = AddLabel(valueObject, BINDING_FONT_SIZE, TextAnchor::MiddleCenter);
  // The slot id is captured by copy, because the reference passed in does not last until a click.
  _clicks.emplace_back(&button, button.OnClick().AddListener([this, slotId] { StartCapture(slotId); }));
  _rows.push_back(Row{Setting::InputRemaps, slotId, &row, &name, &value, nullptr});
}

void SettingsScreen::Step(Setting setting, int direction) {
  const SettingInfo& info = GameSettings::Info(setting);
  std::vector<std::string> choices = info.choices;
  // The languages come from the localizer, so only those it lists can be reached here, and
  // `choices` is a copy that may be replaced.
  if (setting == Setting::Language) choices = Localizer::Of(GetWorld()).Languages();
  if (choices.empty()) return;
  GameSettings& settings = GameSettings::Get();
  const auto at = std::find(choices.begin(), choices.end(), settings.Text(setting));
  const auto count = static_cast<int>(choices.size());
  // A stored value not in the list counts as the first, so next leads to the second choice and
  // previous to the last.
  const int index = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
  // Adding count before the second remainder keeps the index from going negative: of 3 choices,
  // previous from 0 gives (-1 + 3) % 3 = 2.
  settings.SetText(setting, choices[static_cast<size_t>(((index + direction) % count + count) % count)]);
}

std::string SettingsScreen::ValueText(Setting setting) const {
  const GameSettings& settings = GameSettings::Get();
  const SettingInfo& info = GameSettings::Info(setting);
  char buffer[32];
  switch (info.kind) {
    case SettingKind::Toggle:
      return Localize(settings.Toggle(setting) ? "settings_on" : "settings_off");
    case SettingKind::Number:
      // For numbers that are not percentages the step decides the format: below 1 shows two
      // decimals, 1 or more shows a rounded whole number.
      if (IsPercent(setting))
        std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::lround(settings.Number(setting) * 100)));
      else if (info.step < 1)
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(settings.Number(setting)));
      else
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(std::lround(settings.Number(setting))));
      return buffer;
    case SettingKind::Choice:
      // Languages go by their own names, sizes by their numbers.
      if (setting == Setting::Language || setting == Setting::Resolution) return settings.Text(setting);
      return Localize("settings_" + info.name + "_" + settings.Text(setting));
    case SettingKind::Text:
      break;
  }
  return settings.Text(setting);
}

void SettingsScreen::Refresh() {
  const std::set<std::string> conflicts = Conflicts();
  for (Row& row : _rows) RefreshRow(row, conflicts);
}

void SettingsScreen::RefreshRow(Row& row, const std::set<std::string>& conflicts) {
  Label* value = row.value.Get();
  if (!value) return;
  if (row.slotId.empty()) {
    value->SetText(ValueText(row.setting));
    // Without notifying, or the refresh would write the setting again through the slider's
    // listener.
    if (Slider* slider = row.slider.Get()) slider->SetValueWithoutNotify(GameSettings::Get().Number(row.setting));
    return;
  }
  const bool clash = conflicts.count(row.slotId) > 0;
  if (row.slotId == _capturing) {
    value->SetText(Localize("settings_press_key"));
  } else {
    std::string keys;
    // Lists the keys in force with the remaps applied, joined as in "W, Up"; an empty list shows
    // the unbound text.
    for (int key : InputRemaps::KeysOf(InputSystem::Of(GetWorld()).Bindings(), row.slotId))
      keys += (keys.empty() ? "" : ", ") + std::string(KeyboardMouseState::KeyName(key));
    if (keys.empty()) keys = Localize("settings_unbound");
    value->SetText(clash ? keys + " (" + Localize("settings_conflict") + ")" : keys);
  }
  value->SetColor(clash ? CONFLICT_COLOR : TEXT_COLOR);
  if (Label* name = row.name.Get()) name->SetColor(clash ? CONFLICT_COLOR : TEXT_COLOR);
}

std::vector<std::string> SettingsScreen::RowTexts() const {
  std::vector<std::string> texts;
  for (const Row& row : _rows) {
    const Label* name = row.name.Get();
    const Label* value = row.value.Get();
    if (!name || !value) continue;
    // Reads the conflict back from the name's colour, so it holds only while RefreshRow paints the
    // name in exactly CONFLICT_COLOR.
    const bool clash = !row.slotId.empty() && name->GetColor() == CONFLICT_COLOR;
    texts.push_back(name->Text() + ": " + value->Text() + (clash ? " !" : ""));
  }
  return texts;
}

}  // namespace drovanel
