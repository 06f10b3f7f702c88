#pragma once
#include <string>
#include <string_view>

#include "storage/SaveSettings.h"

namespace drovanel {

// When the autosave commits: every `autosaveSeconds` of play, and soon after a lasting change
// asked for it, but never twice within `minimumSecondsBetweenCommits` of real time, so a burst
// of changes makes one commit. Play time stands still while the game is paused; real time runs
// on. The caller gives both (from the world's clock), so tests drive it by hand.
class AutosaveSchedule {
 public:
  explicit AutosaveSchedule(const SaveSettings& settings = SaveSettings{});

  // Counting starts here: the first timed autosave comes `autosaveSeconds` of play later.
  void Start(double playSeconds);
  // Remembers that a commit is wanted, and the first reason given since the last commit.
  void Request(std::string_view reason);
  bool Due(double playSeconds, double realSeconds) const;
  // Why the commit that is due now is made: the request's reason, else "autosave".
  std::string Reason() const;
  // A commit was made now (a due one, or one forced by a pause).
  void Committed(double playSeconds, double realSeconds);

 private:
  double _interval;
  double _gap;
  double _lastPlay = 0;
  double _lastReal = -1e300;
  bool _requested = false;
  std::string _reason;
};

}  // namespace drovanel
