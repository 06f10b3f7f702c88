/*
 * Turns a recording into text and back, one JSON object per line: the header, then input changes
 * and checkpoints in frame order, then the end line. The line writers and the readers behind Parse
 * share their key names and must be changed together. The readers throw a JsonError that names the
 * line, and Parse turns it into an empty result with a message. Difference and ApplyChange are a
 * pair as well: one reduces a frame's input to what changed, the other puts the change back onto a
 * running input. FirstDivergence compares the checkpoints of the two runs.
 */
#include "main/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/input/KeyboardMouseState.h"
#include "platform/json/Json.h"

namespace drovanel {

using json::Json;

namespace {

// The key that opens the header line, with the format version as its value; a first line without
// it is not taken for a recording.
constexpr const char* MAGIC = "drovanelReplay";

// Writes [key, type, value]; an int 5 under "coins" becomes ["coins","int",5]. The type name is
// needed because a JSON number alone can't tell int from long, or float from double.
json::OrderedJson StoredJson(const std::pair<std::string, StoredValue>& entry) {
  json::OrderedJson value = std::visit([](const auto& v) { return json::OrderedJson(v); }, entry.second);
  return json::OrderedJson::array({entry.first, TypeName(TypeOf(entry.second)), std::move(value)});
}

// Reads what StoredJson wrote: the value is returned and the key goes out through `key`. Each
// branch yields its own C++ type, which picks the alternative the StoredValue holds, so the type
// survives the round trip. `path` serves the error messages.
StoredValue ReadStored(const Json& entry, const std::string& path, std::string& key) {
  if (!entry.is_array() || entry.size() != 3) throw json::JsonError(path + ": expected [key, type, value]");
  key = json::AsString(entry[0], json::Join(path, size_t{0}));
  const std::string type = json::AsString(entry[1], json::Join(path, size_t{1}));
  const std::string at = json::Join(path, size_t{2});
  if (type == "int") return json::AsInt32(entry[2], at);
  if (type == "long") return json::AsInt64(entry[2], at);
  if (type == "float") return json::AsFloat(entry[2], at);
  if (type == "double") return json::AsDouble(entry[2], at);
  if (type == "string") return json::AsString(entry[2], at);
  throw json::JsonError(path + ": unknown stored type \"" + type + "\"");
}

// Looks up a key that must be there. The reference points into `object`, so it is good for as long
// as that object lives.
const Json& Member(const Json& object, const char* key, const std::string& path) {
  const Json* found = json::Find(object, key);
  if (!found) throw json::JsonError(json::Join(path, key) + ": missing");
  return *found;
}

// The order of the list is kept, because frame lines refer to these names by index.
std::vector<std::string> Names(const Json& list, const std::string& path) {
  if (!list.is_array()) throw json::JsonError(path + ": expected a list of names");
  std::vector<std::string> out;
  for (size_t i = 0; i < list.size(); ++i) out.push_back(json::AsString(list[i], json::Join(path, i)));
  return out;
}

ReplayHeader ReadHeader(const Json& line) {
  const std::string path = "line 1";
  if (!line.is_object() || !json::Find(line, MAGIC)) throw json::JsonError(path + ": not the start of a recording");
  // Checked ahead of the other fields, so a recording in another format is refused for its version
  // and not for some field it lacks.
  if (const int32_t version = json::AsInt32(Member(line, MAGIC, path), path); version != ReplayHeader::VERSION)
    throw json::JsonError(path + ": a recording of version " + std::to_string(version) + ", this game reads " +
                          std::to_string(ReplayHeader::VERSION));
  ReplayHeader h;
  // Undoes the cast made in HeaderLine; the 64 bits come back unchanged.
  h.seed = static_cast<uint64_t>(json::AsInt64(Member(line, "seed", path), json::Join(path, "seed")));
  h.contentDigest = json::AsString(Member(line, "content", path), json::Join(path, "content"));
  h.configDigest = json::AsString(Member(line, "config", path), json::Join(path, "config"));
  h.configServer = json::AsString(Member(line, "configServer", path), json::Join(path, "configServer"));
  h.utcStart = json::AsDouble(Member(line, "utcStart", path), json::Join(path, "utcStart"));
  h.inputType = json::AsString(Member(line, "inputType", path), json::Join(path, "inputType"));
  h.autoplay = json::AsBool(Member(line, "autoplay", path), json::Join(path, "autoplay"));
  // Optional, as HeaderLine leaves it out when it is empty.
  if (const Json* showAd = json::Find(line, "showAd")) h.showAd = json::AsString(*showAd, json::Join(path, "showAd"));
  h.frameSeconds = json::AsFloat(Member(line, "frameSeconds", path), json::Join(path, "frameSeconds"));
  h.checkpointEvery = json::AsInt64(Member(line, "checkpointEvery", path), json::Join(path, "checkpointEvery"));
  // Put as a negated range so that a NaN, which fails every comparison, is refused too.
  if (!(h.frameSeconds > 0 && h.frameSeconds <= 1)) throw json::JsonError(path + ".frameSeconds: expected 0 < s <= 1");
  // The frame count is taken modulo this number in both Attach hooks, so zero would divide by
  // zero.
  if (h.checkpointEvery < 1) throw json::JsonError(path + ".checkpointEvery: expected 1 or more");
  h.axes = Names(Member(line, "axes", path), json::Join(path, "axes"));
  h.buttons = Names(Member(line, "buttons", path), json::Join(path, "buttons"));
  const Json& store = Member(line, "store", path);
  if (!store.is_array()) throw json::JsonError(path + ".store: expected a list");
  for (size_t i = 0; i < store.size(); ++i) {
    std::string key;
    StoredValue value = ReadStored(store[i], json::Join(json::Join(path, "store"), i), key);
    h.store.emplace_back(std::move(key), std::move(value));
  }
  return h;
}

// Reads an index into a list of `count` entries: with 4 entries, 0 to 3 pass. The sign is tested
// before the cast, which would turn a negative number into a huge one. ApplyChange relies on this
// check, as it grows its lists to whatever index it is given.
int32_t Index(const Json& v, size_t count, const std::string& path) {
  const int32_t i = json::AsInt32(v, path);
  if (i < 0 || static_cast<size_t>(i) >= count)
    throw json::JsonError(path + ": index " + std::to_string(i) + " is outside the " + std::to_string(count) +
                          " the recording names");
  return i;
}

// Keeps infinity and NaN out of the replayed input, for instance from a number too large for a
// float.
float Finite(const Json& v, const std::string& path) {
  const float f = json::AsFloat(v, path);
  if (!std::isfinite(f)) throw json::JsonError(path + ": expected a finite number");
  return f;
}

// Each part of the line is optional, and an absent key means that nothing of that kind happened in
// the frame. The short keys are the ones FrameLine writes. Axis and button indices are checked
// against the names in `h`, so the header has to be read first.
ReplayFrame ReadFrame(const Json& line, const ReplayHeader& h, const std::string& path) {
  ReplayFrame f;
  if (const Json* axes = json::Find(line, "a")) {
    if (!axes->is_array()) throw json::JsonError(path + ".a: expected a list");
    for (size_t i = 0; i < axes->size(); ++i) {
      const std::string at = json::Join(json::Join(path, "a"), i);
      const Json& a = (*axes)[i];
      if (!a.is_array() || a.size() != 3) throw json::JsonError(at + ": expected [axis, raw, value]");
      // Both numbers are the axis's new values, not differences from the old ones.
      f.axes.push_back({Index(a[0], h.axes.size(), at), {Finite(a[1], at), Finite(a[2], at)}});
    }
  }
  if (const Json* buttons = json::Find(line, "b")) {
    if (!buttons->is_array()) throw json::JsonError(path + ".b: expected a list");
    for (size_t i = 0; i < buttons->size(); ++i) {
      const std::string at = json::Join(json::Join(path, "b"), i);
      const Json& b = (*buttons)[i];
      if (!b.is_array() || b.size() != 2) throw json::JsonError(at + ": expected [button, held]");
      f.buttons.push_back({Index(b[0], h.buttons.size(), at), json::AsBool(b[1], at)});
    }
  }
  if (const Json* m = json::Find(line, "m")) {
    if (!m->is_array() || m->size() != 3) throw json::JsonError(path + ".m: expected [x, y, wheel]");
    f.mouse = Vector3(Finite((*m)[0], path + ".m"), Finite((*m)[1], path + ".m"), Finite((*m)[2], path + ".m"));
  }
  if (const Json* k = json::Find(line, "k")) {
    if (!k->is_array()) throw json::JsonError(path + ".k: expected a list");
    // Keys are not named in the header; their indices are bounded by the fixed KEY_COUNT.
    for (size_t i = 0; i < k->size(); ++i)
      f.keys.push_back(Index((*k)[i], KeyboardMouseState::KEY_COUNT, json::Join(json::Join(path, "k"), i)));
  }
  if (const Json* p = json::Find(line, "p")) {
    if (!p->is_array()) throw json::JsonError(path + ".p: expected a list");
    for (size_t i = 0; i < p->size(); ++i) {
      const std::string at = json::Join(json::Join(path, "p"), i);
      const Json& c = (*p)[i];
      if (!c.is_array() || c.size() != 4) throw json::JsonError(at + ": expected [kind, id, x, y]");
      // CancelAll is taken as the last kind, and the + 1 turns its number into a count. A kind
      // added after it would be refused until this bound moves along.
      const int32_t kind = Index(c[0], static_cast<size_t>(EventSystem::PointerCall::Kind::CancelAll) + 1, at);
      f.pointer.push_back({static_cast<EventSystem::PointerCall::Kind>(kind), json::AsInt32(c[1], at),
                           Vector2(Finite(c[2], at), Finite(c[3], at))});
    }
  }
  if (const Json* s = json::Find(line, "screen")) {
    if (!s->is_array() || s->size() != 2) throw json::JsonError(path + ".screen: expected [width, height]");
    f.screen = std::pair(json::AsInt32((*s)[0], path + ".screen"), json::AsInt32((*s)[1], path + ".screen"));
  }
  // Three cases are kept apart: true pauses, false resumes, and an absent key leaves the pause
  // alone.
  if (const Json* pause = json::Find(line, "pause")) f.paused = json::AsBool(*pause, path + ".pause");
  if (const Json* save = json::Find(line, "save")) f.save = json::AsString(*save, path + ".save");
  return f;
}

}  // namespace

// Decides whether a frame gets a line at all. The last three test whether a value is present, so a
// recorded resume (`paused` holding false) still counts as a change. A field added to ReplayFrame
// has to be tested here too, or frames with that change alone would not be written.
bool ReplayFrame::Empty() const {
  return axes.empty() && buttons.empty() && mouse == Vector3(0) && keys.empty() && pointer.empty() && !screen &&
         !paused && !save;
}

namespace replay {

std::string HeaderLine(const ReplayHeader& h) {
  json::OrderedJson line;
  line[MAGIC] = ReplayHeader::VERSION;
  // Written as a signed number, which is how ReadHeader reads it: a seed of 18446744073709551615
  // is stored as -1 and cast back to the same bits.
  line["seed"] = static_cast<int64_t>(h.seed);
  line["content"] = h.contentDigest;
  line["config"] = h.configDigest;
  line["configServer"] = h.configServer;
  line["utcStart"] = h.utcStart;
  line["inputType"] = h.inputType;
  line["autoplay"] = h.autoplay;
  if (!h.showAd.empty()) line["showAd"] = h.showAd;
  line["frameSeconds"] = h.frameSeconds;
  line["checkpointEvery"] = h.checkpointEvery;
  line["axes"] = h.axes;
  line["buttons"] = h.buttons;
  // Made a list before anything is added, so an empty store is written as [] and not as null,
  // which ReadHeader would refuse.
  line["store"] = json::OrderedJson::array();
  for (const auto& entry : h.store) line["store"].push_back(StoredJson(entry));
  return line.dump();
}

// Writes just the parts that changed: button 3 going down in frame 12 gives
// {"f":12,"b":[[3,true]]}.
std::string FrameLine(int64_t frame, const ReplayFrame& c) {
  json::OrderedJson line;
  line["f"] = frame;
  // The first push_back creates the list, so with no changed axes there is no "a" key; "b" and "p"
  // work the same way.
  for (const auto& [i, values] : c.axes)
    line["a"].push_back(json::OrderedJson::array({i, values.first, values.second}));
  for (const auto& [i, held] : c.buttons) line["b"].push_back(json::OrderedJson::array({i, held}));
  if (c.mouse != Vector3(0)) line["m"] = json::OrderedJson::array({c.mouse.x, c.mouse.y, c.mouse.z});
  if (!c.keys.empty()) line["k"] = c.keys;
  for (const EventSystem::PointerCall& p : c.pointer)
    line["p"].push_back(json::OrderedJson::array({static_cast<int32_t>(p.kind), p.id, p.at.x, p.at.y}));
  if (c.screen) line["screen"] = json::OrderedJson::array({c.screen->first, c.screen->second});
  if (c.paused) line["pause"] = *c.paused;
  if (c.save) line["save"] = *c.save;
  return line.dump();
}

// Parse tells this line from a frame's input by its "digest" key, so FrameLine must not write a
// key of that name.
std::string CheckpointLine(const ReplayCheckpoint& checkpoint) {
  json::OrderedJson line;
  line["f"] = checkpoint.frame;
  line["digest"] = checkpoint.digest;
  return line.dump();
}

std::string EndLine(int64_t frame, const std::string& digest) {
  json::OrderedJson line;
  line["end"] = frame;
  line["digest"] = digest;
  return line.dump();
}

// Reads line by line and accepts a recording just when it is whole: header first, frames in order,
// end line last. On failure the result is nullopt and `error`, if given, holds the reason; nothing
// half read is handed out.
std::optional<ReplayRecording> Parse(const std::string& text, std::string* error) {
  ReplayRecording out;
  size_t start = 0;
  int64_t lineNumber = 0;
  int64_t lastFrame = 0;
  bool ended = false;
  try {
    while (start < text.size()) {
      size_t stop = text.find('\n', start);
      // A last line without a newline is read too: `stop` becomes the text's size, and `start`
      // then lies past it and ends the loop.
      if (stop == std::string::npos) stop = text.size();
      const std::string_view body(text.data() + start, stop - start);
      start = stop + 1;
      ++lineNumber;
      // Blank lines, and the '\r' of Windows line ends, do no harm. They are counted before being
      // skipped, so the numbers in messages match the file.
      if (body.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      const std::string path = "line " + std::to_string(lineNumber);
      if (ended) throw json::JsonError(path + ": comes after the end line");
      std::string parseError;
      const std::optional<Json> line = json::Parse(body, &parseError);
      if (!line) throw json::JsonError(path + ": not JSON (" + parseError + ")");
      if (lineNumber == 1) {
        out.header = ReadHeader(*line);
        continue;
      }
      if (!line->is_object()) throw json::JsonError(path + ": expected an object");
      // Tested before "digest", because the end line carries both keys.
      if (const Json* end = json::Find(*line, "end")) {
        out.endFrame = json::AsInt64(*end, path + ".end");
        out.endDigest = json::AsString(Member(*line, "digest", path), path + ".digest");
        // The end may fall on the last recorded frame: after frame 1200, an end of 1200 passes and
        // 1199 is refused.
        if (out.endFrame < lastFrame) throw json::JsonError(path + ": ends before a frame it recorded");
        ended = true;
        continue;
      }
      const int64_t frame = json::AsInt64(Member(*line, "f", path), path + ".f");
      // Equal numbers are allowed, since one frame may have an input line and then a checkpoint
      // line, as frame 600 can. Going backwards is not, and FirstDivergence counts on checkpoints
      // being in order.
      if (frame < 1 || frame < lastFrame)
        throw json::JsonError(path + ": frame " + std::to_string(frame) + " comes after frame " +
                              std::to_string(lastFrame));
      lastFrame = frame;
      if (const Json* digest = json::Find(*line, "digest")) {
        out.checkpoints.push_back({frame, json::AsString(*digest, path + ".digest")});
        continue;
      }
      // A second input line for the same frame would otherwise silently replace the first.
      if (out.frames.count(frame)) throw json::JsonError(path + ": frame " + std::to_string(frame) + " twice");
      out.frames[frame] = ReadFrame(*line, out.header, path);
    }
  } catch (const json::JsonError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  if (lineNumber == 0) {
    if (error) *error = "the file is empty";
    return std::nullopt;
  }
  // The recorder writes the end line in Finish, so a run that broke off earlier is caught here.
  if (!ended) {
    if (error) *error = "the recording has no end line (cut short?)";
    return std::nullopt;
  }
  return out;
}

// Gives what must be applied to `previous` to arrive at `current`. Entries that `previous` lacks
// count as 0 or not held, so the first frame, compared with an empty InputFrame, yields whatever
// is not at rest.
ReplayFrame Difference(const InputFrame& previous, const InputFrame& current) {
  ReplayFrame change;
  for (size_t i = 0; i < current.axisRaw.size() && i < current.axisValue.size(); ++i) {
    const float raw = i < previous.axisRaw.size() ? previous.axisRaw[i] : 0.0f;
    const float value = i < previous.axisValue.size() ? previous.axisValue[i] : 0.0f;
    // Compared exactly, with no tolerance: even a tiny change has to be recorded for the replay to
    // see the same floats. Raw and smoothed values are written together when either one differs.
    if (raw != current.axisRaw[i] || value != current.axisValue[i])
      change.axes.push_back({static_cast<int32_t>(i), {current.axisRaw[i], current.axisValue[i]}});
  }
  for (size_t i = 0; i < current.buttonsHeld.size(); ++i) {
    const bool held = i < previous.buttonsHeld.size() && previous.buttonsHeld[i];
    if (held != current.buttonsHeld[i]) change.buttons.push_back({static_cast<int32_t>(i), current.buttonsHeld[i]});
  }
  // Mouse movement and key presses happen in one frame and do not last, so they are copied whole
  // instead of compared.
  change.mouse = current.mouse;
  change.keys = current.keysWentDown;
  return change;
}

// The counterpart of Difference: changed axes and buttons are overwritten, others keep their
// value, and mouse and keys are replaced outright. A list that is too short grows with entries at
// rest; a change to axis 5 makes a list of 3 six long, with zeros in between.
void ApplyChange(InputFrame& frame, const ReplayFrame& change) {
  for (const auto& [i, values] : change.axes) {
    const size_t at = static_cast<size_t>(i);
    if (frame.axisRaw.size() <= at) frame.axisRaw.resize(at + 1, 0.0f);
    if (frame.axisValue.size() <= at) frame.axisValue.resize(at + 1, 0.0f);
    frame.axisRaw[at] = values.first;
    frame.axisValue[at] = values.second;
  }
  for (const auto& [i, held] : change.buttons) {
    const size_t at = static_cast<size_t>(i);
    if (frame.buttonsHeld.size() <= at) frame.buttonsHeld.resize(at + 1, false);
    frame.buttonsHeld[at] = held;
  }
  frame.mouse = change.mouse;
  frame.keysWentDown = change.keys;
}

// Walks the recorded checkpoints in order and answers the first that the replay doesn't match.
// With 600, 1200 and 1800 recorded and the replay at 1200, the third is not judged yet.
std::optional<Divergence> FirstDivergence(const std::vector<ReplayCheckpoint>& recorded,
                                          const std::vector<ReplayCheckpoint>& replayed) {
  // With nothing replayed the reach is 0, and as Parse accepts frames from 1 up, no checkpoint is
  // compared.
  const int64_t reach = replayed.empty() ? 0 : replayed.back().frame;
  for (const ReplayCheckpoint& r : recorded) {
    if (r.frame > reach) break;
    const auto match =
        std::find_if(replayed.begin(), replayed.end(), [&](const ReplayCheckpoint& p) { return p.frame == r.frame; });
    // The replay has passed this frame without taking a checkpoint there; that counts as a
    // divergence, with an empty replayed digest.
    if (match == replayed.end()) return Divergence{r.frame, r.digest, ""};
    if (match->digest != r.digest) return Divergence{r.frame, r.digest, match->digest};
  }
  return std::nullopt;
}

}  // namespace replay
}  // namespace drovanel
