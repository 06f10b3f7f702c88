/*
 * Records a world's input and state digests to a file, and feeds such a recording back into a
 * world. Both directions hook into the same two places: the input system, once per frame's input,
 * and the end of the frame, where every so many frames a StateDigest is taken. The recorder writes
 * changes from the frame before, and the player keeps a running input that it applies them to.
 * Window calls are gathered between frames and written with the next one, so the player's
 * BeforeFrame has to run ahead of each frame. The hooks hold bare pointers, so recorder, player
 * and store must outlive the world's use of them.
 */
#include "main/Replay.h"

#include "main/ReplayDigest.h"
#include "platform/graphics/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Console.h"
#include "platform/scene/World.h"
#include "platform/store/KeyValueStore.h"
#include "core/SaveRequests.h"

namespace drovanel {

namespace replay {

std::vector<std::pair<std::string, StoredValue>> StoreEntries(const KeyValueStore& store) {
  std::vector<std::pair<std::string, StoredValue>> out;
  // A key for which Get finds no value is left out.
  for (const std::string& key : store.Keys())
    if (std::optional<StoredValue> value = store.Get(key)) out.emplace_back(key, std::move(*value));
  return out;
}

std::unique_ptr<KeyValueStore> StoreFromEntries(const std::vector<std::pair<std::string, StoredValue>>& entries) {
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  for (const auto& [key, value] : entries) store->Set(key, value);
  return store;
}

void PinWallClock(World& world, double utcStart) {
  // The source is handed to the very clock it points at. With `utcStart` 1000 and 2.5 seconds run,
  // the wall clock reads 1002.5.
  const Clock* clock = &world.GetClock();
  world.GetClock().SetUtcSource([clock, utcStart] { return utcStart + clock->RealtimeAsDouble(); });
}

// A recording refers to axes and buttons by index, so the names must agree position by position;
// the same names in another order would send input to the wrong control. Axes are compared first,
// and the first difference is the one told.
std::string InputMismatch(World& world, const ReplayHeader& header) {
  const InputBindings& bindings = InputSystem::Of(world).Bindings();
  const auto differ = [](const auto& bound, const std::vector<std::string>& recorded, const char* kind) {
    if (bound.size() != recorded.size())
      return std::string("the game has ") + std::to_string(bound.size()) + " " + kind + ", the recording " +
             std::to_string(recorded.size());
    for (size_t i = 0; i < bound.size(); ++i)
      if (bound[i].name != recorded[i])
        return std::string(kind) + " " + std::to_string(i) + " is \"" + bound[i].name + "\" in the game, \"" +
               recorded[i] + "\" in the recording";
    return std::string();
  };
  if (std::string axes = differ(bindings.axes, header.axes, "axes"); !axes.empty()) return axes;
  return differ(bindings.buttons, header.buttons, "buttons");
}

}  // namespace replay

// Closes the file when Finish was not called. Such a recording has no end line, so Parse refuses
// it.
ReplayRecorder::~ReplayRecorder() {
  if (_file) std::fclose(_file);
}

bool ReplayRecorder::Open(const std::string& path, const ReplayHeader& header) {
  _path = path;
  // Binary mode keeps each '\n' as one byte on every platform; a file already at `path` is
  // replaced.
  _file = std::fopen(path.c_str(), "wb");
  if (!_file) {
    Console::Write(Console::Level::Error, "The recording " + path + " can't be written");
    return false;
  }
  // Taken from the header, which the player reads too, so both sides take checkpoints at the same
  // frames.
  _every = header.checkpointEvery;
  Write(replay::HeaderLine(header));
  return !_failed;
}

// After the first failure the lines are dropped, which keeps the log to one message. It also does
// nothing without a file, so the hooks may go on firing after Finish.
void ReplayRecorder::Write(const std::string& line) {
  if (!_file || _failed) return;
  if (std::fputs(line.c_str(), _file) < 0 || std::fputc('\n', _file) == EOF) {
    _failed = true;
    Console::Write(Console::Level::Error, "Writing the recording " + _path + " failed; it stops here");
  }
}

// The last size starts at 0 by 0, so the first real size is recorded and repeats of it are not.
void ReplayRecorder::ScreenSize(int32_t width, int32_t height) {
  if (_screen == std::pair(width, height)) return;
  _screen = {width, height};
  _pending.screen = _screen;
}

void ReplayRecorder::Attach(World& world, const KeyValueStore* store) {
  World* w = &world;
  InputSystem::Of(world).SetFrameObserver([this, w](const InputFrame& frame) {
    ReplayFrame change = replay::Difference(_previous, frame);
    _previous = frame;
    change.pointer = std::move(_pending.pointer);
    change.screen = _pending.screen;
    change.paused = _pending.paused;
    change.save = _pending.save;
    // Without this reset the same window calls would be written again with every later frame.
    _pending = ReplayFrame{};
    // A frame without changes gets no line; the player takes a frame it can't find as unchanged.
    // The number written here is the one its source looks up.
    if (!change.Empty()) Write(replay::FrameLine(w->GetClock().FrameCount(), change));
  });
  world.AddFrameHook(World::FramePhase::EndFrame, [this, w, store] {
    const int64_t frame = w->GetClock().FrameCount();
    // With `_every` at 600, checkpoints fall on frames 600, 1200, 1800 and so on.
    if (frame % _every != 0) return;
    _checkpoints.push_back({frame, replay::StateDigest(*w, store)});
    Write(replay::CheckpointLine(_checkpoints.back()));
    // Hands the buffered lines to the system, so a crash later on costs at most what came after
    // this checkpoint.
    if (_file) std::fflush(_file);
  });
}

void ReplayRecorder::Finish(int64_t frame, const std::string& digest) {
  Write(replay::EndLine(frame, digest));
  // fclose writes out what is still buffered, so it can fail even when each earlier write went
  // well.
  if (_file && std::fclose(_file) != 0 && !_failed)
    Console::Write(Console::Level::Error, "Writing the recording " + _path + " failed at its end");
  // Keeps the destructor from closing the file a second time.
  _file = nullptr;
}

ReplayPlayer::ReplayPlayer(ReplayRecording recording) : _recording(std::move(recording)) {
  // The input at rest, as the recorder's first frame was compared with.
  _current.axisRaw.assign(_recording.header.axes.size(), 0.0f);
  _current.axisValue.assign(_recording.header.axes.size(), 0.0f);
  _current.buttonsHeld.assign(_recording.header.buttons.size(), false);
}

void ReplayPlayer::Attach(World& world, const KeyValueStore* store) {
  World* w = &world;
  InputSystem::Of(world).SetFrameSource([this, w](InputFrame& frame) {
    const auto change = _recording.frames.find(w->GetClock().FrameCount());
    if (change != _recording.frames.end()) {
      replay::ApplyChange(_current, change->second);
    } else {
      // Axes and held buttons last until a change, but mouse movement and key presses belong to a
      // single frame. Left in place, they would repeat on each frame that has no line.
      _current.mouse = Vector3(0);
      _current.keysWentDown.clear();
    }
    frame = _current;
    return true;
  });
  world.AddFrameHook(World::FramePhase::EndFrame, [this, w, store] {
    const int64_t frame = w->GetClock().FrameCount();
    // After the first divergence no more digests are taken, so the one reported stays the first.
    if (_divergence || frame % _recording.header.checkpointEvery != 0) return;
    _replayed.push_back({frame, replay::StateDigest(*w, store)});
    _divergence = replay::FirstDivergence(_recording.checkpoints, _replayed);
    if (_divergence)
      Console::Write(Console::Level::Error, "The replay parts from the recording at frame " +
                                                std::to_string(_divergence->frame) + " (checkpoint digest " +
                                                _divergence->recorded + " recorded, " + _divergence->replayed +
                                                " replayed)");
  });
}

void ReplayPlayer::BeforeFrame(World& world) {
  // The frame has not begun yet, so its number is one above the count: at count 41 this finds what
  // was recorded for frame 42.
  const auto change = _recording.frames.find(world.GetClock().FrameCount() + 1);
  if (change == _recording.frames.end()) return;
  // In the order the window makes them: its events, then the pause, the save and the screen's size.
  const ReplayFrame& f = change->second;
  if (!f.pointer.empty()) {
    // Without an event system the pointer calls are dropped with a warning, and the rest of the
    // frame's changes still apply.
    if (EventSystem* events = EventSystem::Current()) {
      for (const EventSystem::PointerCall& call : f.pointer) events->Apply(call);
    } else {
      Console::Write(Console::Level::Warning, "The replay has pointer calls at frame " + std::to_string(change->first) +
                                                  " but no widgets take them");
    }
  }
  if (f.paused) world.SetPaused(*f.paused);
  if (f.save) Saves::SaveNow(*f.save);
  if (f.screen) Screen::SetSize(f.screen->first, f.screen->second);
}

bool ReplayPlayer::Done(const World& world) const {
  return _divergence || world.GetClock().FrameCount() >= _recording.endFrame;
}

}  // namespace drovanel
