#pragma once
#include <string_view>

namespace drovanel {

// Where the game asks for its progress to reach the disk. The running world's autosave
// implements it; tests may register a fake.
class ISaveRequests {
 public:
  virtual ~ISaveRequests() = default;
  // A lasting change happened (a level-up, a craft, a placed piece, a station that finished, a
  // claimed reward): commit soon. Requests close together make one commit.
  virtual void RequestSave(std::string_view reason) = 0;
  // Commit now: the game is being paused, and a paused game may be killed without a word.
  virtual void SaveNow(std::string_view reason) = 0;
};

// The calls the rest of the game makes: they reach the running world's autosave, and do
// nothing without one (the quit saves all the same).
namespace Saves {
void RequestSave(std::string_view reason);
void SaveNow(std::string_view reason);
}  // namespace Saves

}  // namespace drovanel
