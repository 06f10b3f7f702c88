/*
 * Decides when a save is due by comparing the play and real times passed in with those of the last
 * commit; Committed moves both marks and drops the pending request.
 */
#include "storage/AutosaveSchedule.h"

namespace drovanel {

AutosaveSchedule::AutosaveSchedule(const SaveSettings& settings)
    : _interval(settings.autosaveSeconds), _gap(settings.minimumSecondsBetweenCommits) {}

void AutosaveSchedule::Start(double playSeconds) { _lastPlay = playSeconds; }

void AutosaveSchedule::Request(std::string_view reason) {
  if (!_requested) _reason = std::string(reason);
  _requested = true;
}

bool AutosaveSchedule::Due(double playSeconds, double realSeconds) const {
  // The gap outranks a request, which stays pending: with a gap of 10, a commit at 100 holds it
  // until 110.
  if (realSeconds - _lastReal < _gap) return false;
  return _requested || playSeconds - _lastPlay >= _interval;
}

std::string AutosaveSchedule::Reason() const { return _requested ? _reason : "autosave"; }

void AutosaveSchedule::Committed(double playSeconds, double realSeconds) {
  _lastPlay = playSeconds;
  _lastReal = realSeconds;
  _requested = false;
  _reason.clear();
}

}  // namespace drovanel
