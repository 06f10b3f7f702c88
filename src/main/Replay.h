#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/ReplayFile.h"

namespace drovanel {

class World;

namespace replay {
// Every entry of `store`, by key.
std::vector<std::pair<std::string, StoredValue>> StoreEntries(const KeyValueStore& store);
// A store in memory holding `entries` (nothing is ever written to a file).
std::unique_ptr<KeyValueStore> StoreFromEntries(const std::vector<std::pair<std::string, StoredValue>>& entries);
// The world's wall clock from now on reads `utcStart` plus the seconds the world has run, so a
// game that looks at the date (time spent away, daily rewards) sees the same one when replayed.
void PinWallClock(World& world, double utcStart);
// Why the axes and buttons of `world`'s input are not those `header` was recorded with; empty
// when they are.
std::string InputMismatch(World& world, const ReplayHeader& header);
}  // namespace replay

// Writes a recording while the game runs: the header at once, then each frame's input (the
// world's input system tells it), what the window did before the frame, and a checkpoint every
// so many frames. Finish writes the end line. A write that fails is logged once and the game
// goes on; the recording is then incomplete and a replay refuses it.
class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Creates `path` and writes the header; false (logged) when the file can't be written.
  bool Open(const std::string& path, const ReplayHeader& header);
  // Follows `world` from its next frame on; `store` is the one the state digests read.
  void Attach(World& world, const KeyValueStore* store);

  // What the window does between frames, kept with the frame that follows.
  void Pointer(const EventSystem::PointerCall& call) { _pending.pointer.push_back(call); }
  void ScreenSize(int32_t width, int32_t height);
  void Paused(bool paused) { _pending.paused = paused; }
  void SaveNow(const std::string& reason) { _pending.save = reason; }

  // Writes the end line: the last frame and the final digest.
  void Finish(int64_t frame, const std::string& digest);
  const std::vector<ReplayCheckpoint>& Checkpoints() const { return _checkpoints; }

 private:
  void Write(const std::string& line);
  std::FILE* _file = nullptr;
  std::string _path;
  bool _failed = false;
  int64_t _every = 600;
  ReplayFrame _pending;
  InputFrame _previous;
  std::pair<int32_t, int32_t> _screen{0, 0};
  std::vector<ReplayCheckpoint> _checkpoints;
};

// Plays a recording back: gives the world's input each recorded frame in place of the devices,
// makes the window's recorded calls before each frame, and compares the state with every
// checkpoint. The first checkpoint that differs is logged with its frame and ends the replay.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(ReplayRecording recording);
  void Attach(World& world, const KeyValueStore* store);
  // Before each of the world's frames.
  void BeforeFrame(World& world);
  // The recorded end is reached, or the run has parted from the recording.
  bool Done(const World& world) const;
  const std::optional<replay::Divergence>& Divergence() const { return _divergence; }
  const ReplayRecording& Recording() const { return _recording; }

 private:
  ReplayRecording _recording;
  InputFrame _current;
  std::vector<ReplayCheckpoint> _replayed;
  std::optional<replay::Divergence> _divergence;
};

}  // namespace drovanel
