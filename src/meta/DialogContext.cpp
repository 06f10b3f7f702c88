/*
 * Plays a list of phrases in a bound dialog box, driven by taps, a timer and a skip command.
 * ShowDialog stores the list and puts up the first phrase; from then on taps and the auto-advance
 * routine both go through ShowNextPhrase, which refuses while the tap lock runs or the box is
 * hidden. The last phrase and a skip both end in CloseDialog, which hides the box at once and
 * leaves the switching off to a delayed routine. Three routine handles hold the lock, the next
 * automatic step and that delayed switch-off.
 */
#include "meta/DialogContext.h"

#include <algorithm>
#include <utility>

#include "app/AppModel.h"
#include "core/log/ClassLogger.h"
#include "platform/localization/Localizer.h"
#include "platform/ui/binding/ContextScope.h"
#include "services/AnalyticsController.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(DialogContextLog, "DialogContext");
DialogContext* g_dialogContext = nullptr;
}  // namespace

DROVANEL_VIEW_CONTEXT(DialogContext);

DialogContext::DialogContext(Component& site) : ViewContext(site) {
  Expose("IsEnabled", _isEnabled);
  Expose("IsHidden", _isHidden);
  Expose("TextKey", _textKey);
  Expose("NameKey", _nameKey);
  Command("OnClickCmd", [this] { OnClickCmd(); });
  Command("SkipCommand", [this] { SkipCommand(); });
  g_dialogContext = this;
}

DialogContext::~DialogContext() {
  // An older context destroyed after a newer one was built must not clear the newer one's
  // registration.
  if (g_dialogContext == this) g_dialogContext = nullptr;
}

DialogContext* DialogContext::I() { return g_dialogContext; }

void DialogContext::ShowDialog(std::vector<Phrase> phrases, float autoAdvanceSeconds) {
  // Checked before any state changes, so a dialog already on screen goes on undisturbed.
  if (phrases.empty()) {
    DialogContextLog().Err("A dialog without phrases was asked for; nothing is shown");
    return;
  }
  AppModel::AnController().StartSkipableIntro();
  _phrases = std::move(phrases);
  _phraseIndex = 0;
  // Never faster than the lock, or the dialog's own step would be refused.
  _autoAdvance = autoAdvanceSeconds > 0 ? std::max(autoAdvanceSeconds, BlockTime) : 0.f;
  // A dialog opened within CLOSE_TIME of the last one closing would otherwise be switched off by
  // the old routine.
  StopRoutine(_disable);
  CheckTerms();
  _isEnabled.Set(true);
  _isHidden.Set(false);
  ShowNextPhrase();
  // Opened while the last lock runs: the first phrase waits for a tap, or for the dialog itself.
  if (_phraseIndex == 0 && _autoAdvance > 0) _advance = StartRoutine(C_AutoAdvance(_autoAdvance));
}

void DialogContext::OnClickCmd() { ShowNextPhrase(); }

void DialogContext::SkipCommand() {
  if (_isHidden.Get()) return;
  AppModel::AnController().SkipIntro();
  // A step left pending could fire into a dialog opened later.
  StopRoutine(_advance);
  if (!_phrases.empty()) RunActions(_phrases.back());
  CloseDialog();
}

void DialogContext::ShowNextPhrase() {
  if (_isBlocked || _isHidden.Get()) return;
  if (_phraseIndex < 0 || static_cast<size_t>(_phraseIndex) >= _phrases.size()) return;
  StopRoutine(_advance);
  const Phrase& phrase = _phrases[static_cast<size_t>(_phraseIndex)];
  _nameKey.Set(phrase.NameKey);
  _textKey.Set(phrase.TextKey);
  // The actions may start another dialog; read what is needed of this one first.
  const Phrase shown = phrase;
  _isBlocked = true;
  _unblock = StartRoutine(C_Unblock());
  // Counted before the actions run. With three phrases, the third call raises the index from 2 to
  // 3, which equals the size and marks the last one.
  _phraseIndex += 1;
  const bool last = static_cast<size_t>(_phraseIndex) == _phrases.size();
  RunActions(shown);
  if (last) {
    AppModel::AnController().FinishIntro();
    CloseDialog();
  } else if (_autoAdvance > 0) {
    _advance = StartRoutine(C_AutoAdvance(_autoAdvance));
  }
}

void DialogContext::CloseDialog() {
  if (_isHidden.Get()) return;
  _isHidden.Set(true);
  _disable = StartRoutine(C_Disable());
}

void DialogContext::RunActions(const Phrase& phrase) {
  for (const std::function<void()>& action : phrase.Action)
    if (action) action();
}

void DialogContext::CheckTerms() {
  Localizer* localizer = Localizer::Current();
  if (!localizer) return;
  for (size_t i = 0; i < _phrases.size(); ++i)
    for (const std::string* key : {&_phrases[i].NameKey, &_phrases[i].TextKey}) {
      // The key is recorded after the lookup fails, so a key that has text now can still be
      // reported if it lacks text in a later dialog.
      if (key->empty() || localizer->Find(*key) || !_reportedKeys.insert(*key).second) continue;
      DialogContextLog().ErrF(
          "Phrase {0} of the dialog names the term \"{1}\", which has no text; the key is shown instead",
          static_cast<int32_t>(i), *key);
    }
}

Routine DialogContext::C_Unblock() {
  co_await Wait(BlockTime);
  _isBlocked = false;
}

Routine DialogContext::C_AutoAdvance(float seconds) {
  co_await Wait(seconds);
  // Keep this as the last statement: ShowNextPhrase stops _advance, the handle of this very
  // routine.
  ShowNextPhrase();
}

Routine DialogContext::C_Disable() {
  co_await Wait(CLOSE_TIME);
  _isEnabled.Set(false);
}

}  // namespace drovanel
