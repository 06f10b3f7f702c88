#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputFrame.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"

namespace drovanel {

// A recorded game, as a file of JSON lines: the first line says what the game was started from
// (seed, digests of the content and of the configuration in force, the store's entries, the
// wall-clock start, the names of the axes and buttons), then one line per frame in which
// something changed, a checkpoint line (a digest of the game's state) every so many frames, and
// an end line with the last frame and the final digest.
//
//   {"drovanelReplay":1,"seed":1,"content":"<hex>","config":"<hex>","configServer":"","utcStart":1.8e9,
//    "inputType":"standalone","autoplay":true,"frameSeconds":0.0166,"checkpointEvery":600,
//    "axes":["Horizontal",...],"buttons":["Jump",...],"store":[["key","int",3],...]}
//   {"f":12,"a":[[0,1,0.25]],"b":[[3,true]],"m":[4,-2,0],"k":[22],"p":[[0,0,640.5,360.5]]}
//   {"f":13,"screen":[1280,720],"pause":true,"save":"focus lost"}
//   {"f":600,"digest":"<hex>"}
//   {"end":36000,"digest":"<hex>"}
//
// A frame line holds what differs from the frame before: axes (index, raw, smoothed) and buttons
// (index, held) that changed; the mouse's motion and the keys that went down (this frame only);
// pointer calls, a screen size, a pause or a save the window made before the frame. Frames are
// counted from 1, the first frame the world runs.
struct ReplayHeader {
  static constexpr int32_t VERSION = 1;
  uint64_t seed = 1;
  std::string contentDigest;
  std::string configDigest;
  std::string configServer;  // as the command line named it; empty for the content's own
  double utcStart = 0;
  std::string inputType = "standalone";
  bool autoplay = false;
  std::string showAd;  // the ad occasion the command line asked for, if any
  float frameSeconds = 1.f / 60.f;
  int64_t checkpointEvery = 600;
  std::vector<std::string> axes;
  std::vector<std::string> buttons;
  std::vector<std::pair<std::string, StoredValue>> store;
};

// What one frame changes, and what the window did before it.
struct ReplayFrame {
  std::vector<std::pair<int32_t, std::pair<float, float>>> axes;  // index, (raw, smoothed)
  std::vector<std::pair<int32_t, bool>> buttons;                  // index, held
  Vector3 mouse{0};
  std::vector<int> keys;
  std::vector<EventSystem::PointerCall> pointer;
  std::optional<std::pair<int32_t, int32_t>> screen;
  std::optional<bool> paused;
  std::optional<std::string> save;
  bool Empty() const;
};

struct ReplayCheckpoint {
  int64_t frame = 0;
  std::string digest;
  bool operator==(const ReplayCheckpoint&) const = default;
};

struct ReplayRecording {
  ReplayHeader header;
  std::map<int64_t, ReplayFrame> frames;
  std::vector<ReplayCheckpoint> checkpoints;  // by frame, rising
  int64_t endFrame = 0;
  std::string endDigest;
};

namespace replay {

std::string HeaderLine(const ReplayHeader& header);
std::string FrameLine(int64_t frame, const ReplayFrame& change);
std::string CheckpointLine(const ReplayCheckpoint& checkpoint);
std::string EndLine(int64_t frame, const std::string& digest);

// Reads a whole recording. Nullopt when the text is not one: `error` then says which line and
// what is wrong with it (not JSON, a missing or mistyped member, an index outside the header's
// axes or buttons, frames out of order, no end line).
std::optional<ReplayRecording> Parse(const std::string& text, std::string* error);

// The change from `previous` to `current` that FrameLine writes (the pointer calls and window
// events are not part of the input and are added by the recorder).
ReplayFrame Difference(const InputFrame& previous, const InputFrame& current);
// `frame` with `change` laid over it: the new input of the frame that change belongs to.
void ApplyChange(InputFrame& frame, const ReplayFrame& change);

// Where two runs part: the first checkpoint of `recorded` that `replayed` has with another
// digest, or lacks while having one past it. Nullopt when they agree as far as both go.
struct Divergence {
  int64_t frame = 0;
  std::string recorded;
  std::string replayed;  // empty when the replay had none there
};
std::optional<Divergence> FirstDivergence(const std::vector<ReplayCheckpoint>& recorded,
                                          const std::vector<ReplayCheckpoint>& replayed);

}  // namespace replay
}  // namespace drovanel
