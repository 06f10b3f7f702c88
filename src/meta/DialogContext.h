#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/binding/ViewContext.h"

namespace drovanel {

// One line of a dialog: the speaker's name and the text, both localization keys, and the
// actions that run when the line is shown (for the closing line, also when the player skips).
struct Phrase {
  std::string NameKey;
  std::string TextKey;
  std::vector<std::function<void()>> Action;
};

// A dialog box that plays phrases one after the other. A tap (`OnClickCmd`) shows the next
// phrase, but not within BlockTime seconds of the previous one (a double tap shows one phrase);
// `SkipCommand` runs only the closing phrase's actions and closes the box, even while taps are
// blocked. Showing the last phrase closes the box: it stays on screen while the box animates out,
// and the box is switched off 1 s later. The last constructed one is `I()`.
//
// With an auto-advance time the dialog also moves on by itself that many seconds after a phrase
// (a player who does not tap still gets through it). A phrase naming a key without text is
// reported once per key; the box then shows the key itself.
class DialogContext : public ViewContext {
 public:
  static constexpr float BlockTime = 1.5f;
  static constexpr float CLOSE_TIME = 1.f;

  explicit DialogContext(Component& site);
  ~DialogContext() override;
  static DialogContext* I();

  // Starts `phrases` from the first. An empty list is refused (logged).
  void ShowDialog(std::vector<Phrase> phrases, float autoAdvanceSeconds = 0);

  // Commands.
  void OnClickCmd();
  void SkipCommand();

  bool IsEnabled() const { return _isEnabled.Get(); }
  bool IsHidden() const { return _isHidden.Get(); }
  const std::string& TextKey() const { return _textKey.Get(); }
  const std::string& NameKey() const { return _nameKey.Get(); }
  bool IsBlocked() const { return _isBlocked; }

 private:
  void ShowNextPhrase();
  void CloseDialog();
  void CheckTerms();
  static void RunActions(const Phrase& phrase);
  Routine C_Unblock();
  Routine C_AutoAdvance(float seconds);
  Routine C_Disable();

  Observable<bool> _isEnabled{false};
  Observable<bool> _isHidden{true};
  Observable<std::string> _textKey;
  Observable<std::string> _nameKey;
  int32_t _phraseIndex = 0;
  std::vector<Phrase> _phrases;
  bool _isBlocked = false;
  float _autoAdvance = 0;
  RoutineHandle _unblock, _advance, _disable;
  std::set<std::string> _reportedKeys;
};

}  // namespace drovanel
