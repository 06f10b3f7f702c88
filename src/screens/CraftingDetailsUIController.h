#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Image;
class ItemData;
class Label;
class ProgressBar;
class RequiredItemSlot;

// The detail panel of the crafting screen: the selected blueprint's picture, name and
// description, its input rows, and either the level it unlocks at, its learning price with the
// learn button, or the craft button; the notification line under them and the progress bar.
// It only shows: the crafting screen decides.
class CraftingDetailsUIController : public Component {
 public:
  static constexpr size_t MAX_ROWS = 6;
  static constexpr float NOTIFICATION_SECONDS = 2;

  static void Register(ComponentRegistry& registry);

  void ShowItem(const ItemData& item);
  // Hides every input row.
  void ClearRows();
  // Row i, or null when the panel has fewer rows.
  RequiredItemSlot* Row(size_t i) const;
  size_t RowCount() const { return _requiredItemSlots.size(); }

  void ShowLocked(int32_t unlockLevel);
  void ShowLearnable(int32_t price);
  void ShowLearned();
  // Shows `text` in the notification line for a moment.
  void Notify(const std::string& text);
  void SetCraftHighlight(bool on);
  void ShowProgress(bool on);

  ProgressBar* Progress() const;
  Button* CraftButton() const;
  Button* LearnButton() const;
  bool CraftButtonShown() const { return _craftShown; }
  bool LearnButtonShown() const { return _learnShown; }
  bool LockedShown() const { return _lockedShown; }
  bool CraftHighlighted() const { return _craftHighlighted; }
  const std::string& Notification() const { return _notification; }
  const std::string& LevelText() const { return _levelText; }
  const std::string& PriceText() const { return _priceText; }

 private:
  void SetButtons(bool craft, bool learn, bool locked);
  Routine C_HideNotification();

  Ref<Image> _image;
  Ref<Label> _name;
  Ref<Label> _description;
  Ref<Button> _craftButton;
  Ref<GameObject> _craftHighlight;
  Ref<Button> _learnButton;
  Ref<Label> _priceLabel;
  Ref<Label> _notificationLabel;
  Ref<Label> _levelRequiredLabel;
  Ref<GameObject> _lockedImage;
  std::vector<Ref<RequiredItemSlot>> _requiredItemSlots;
  Ref<ProgressBar> _progressBar;

  bool _craftShown = false;
  bool _learnShown = false;
  bool _lockedShown = false;
  bool _craftHighlighted = false;
  std::string _notification;
  std::string _levelText;
  std::string _priceText;
  RoutineHandle _hideNotification;
};

}  // namespace drovanel
