/*
 * Turns JSON clip documents into immutable, shared clips and samples their curves. Load finds the
 * file, consults a cache guarded by a mutex, and hands the text to Parse, which runs the Read
 * functions over the document. Those report a bad value by throwing with its key path; Parse
 * catches that, logs it and returns null, so a clip is accepted whole or not at all. Evaluate
 * relies on the checks made while reading: keys lie in time order and times stay within the clip.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/AnimationJson.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/system/Files.h"
#include "platform/system/Resources.h"

namespace drovanel {
namespace {

using json::Json;
using json::JsonError;
namespace aj = animation_json;

// A length of 2.5 gives "expected a time within the clip (0 to 2.5)"; %g drops trailing zeros.
std::string Within(float length) {
  char text[96];
  std::snprintf(text, sizeof text, "expected a time within the clip (0 to %g)", static_cast<double>(length));
  return text;
}

AnimationCurve ReadCurve(const Json& j, const std::string& path, float length) {
  aj::CheckObject(j, path, {"path", "component", "property", "interpolation", "keys"});
  AnimationCurve curve;
  if (const Json* p = aj::Member(j, "path")) curve.path = aj::String(*p, json::Join(path, "path"));
  curve.component = aj::String(aj::Required(j, "component", path), json::Join(path, "component"));
  curve.property = aj::String(aj::Required(j, "property", path), json::Join(path, "property"));
  // The lookup happens while the clip is read, so a game component's properties must be registered
  // before that, or the whole clip is refused.
  curve.target = AnimatedProperties::Find(curve.component, curve.property);
  if (!curve.target)
    throw JsonError(path + ": no animatable property \"" + curve.property + "\" on \"" + curve.component + "\"");
  // The property decides the default, which holds when the file gives no interpolation.
  curve.interpolation = curve.target->discrete ? CurveInterpolation::Step : CurveInterpolation::Linear;
  if (const Json* i = aj::Member(j, "interpolation")) {
    const std::string kind = aj::String(*i, json::Join(path, "interpolation"));
    // "linear" on a discrete property matches neither of the first two branches and does not throw
    // either: the curve simply stays at Step. Only a word other than the two is an error.
    if (kind == "step")
      curve.interpolation = CurveInterpolation::Step;
    else if (kind == "linear" && !curve.target->discrete)
      curve.interpolation = CurveInterpolation::Linear;
    else if (kind != "linear")
      throw JsonError(json::Join(path, "interpolation") + ": expected \"linear\" or \"step\", got \"" + kind + "\"");
  }
  const std::string keysPath = json::Join(path, "keys");
  const Json& keys = aj::Array(aj::Required(j, "keys", path), keysPath);
  if (keys.empty()) throw JsonError(keysPath + ": expected at least one key");
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string keyPath = json::Join(keysPath, k);
    if (!keys[k].is_array() || keys[k].size() != 2)
      throw JsonError(keyPath + ": expected [time, value], got " + std::string(json::KindName(keys[k])));
    Keyframe key{aj::Number(keys[k][0], json::Join(keyPath, 0)), aj::Number(keys[k][1], json::Join(keyPath, 1))};
    if (key.time < 0 || key.time > length) throw JsonError(json::Join(keyPath, 0) + ": " + Within(length));
    // Equal times are allowed and make a jump: with keys [1, 0] and [1, 5] between others, the
    // value leaps to 5 at second 1.
    if (!curve.keys.empty() && key.time < curve.keys.back().time)
      throw JsonError(json::Join(keyPath, 0) + ": keys must be in time order");
    curve.keys.push_back(key);
  }
  return curve;
}

AnimationEvent ReadEvent(const Json& j, const std::string& path, float length) {
  aj::CheckObject(j, path, {"time", "function", "string", "float", "int"});
  AnimationEvent e;
  e.time = aj::Number(aj::Required(j, "time", path), json::Join(path, "time"));
  // Both ends are included, so an event may sit exactly on the clip's last moment.
  if (e.time < 0 || e.time > length) throw JsonError(json::Join(path, "time") + ": " + Within(length));
  e.functionName = aj::String(aj::Required(j, "function", path), json::Join(path, "function"));
  if (e.functionName.empty()) throw JsonError(json::Join(path, "function") + ": expected a method name");
  if (const Json* s = aj::Member(j, "string")) e.stringParameter = aj::String(*s, json::Join(path, "string"));
  if (const Json* f = aj::Member(j, "float")) e.floatParameter = aj::Number(*f, json::Join(path, "float"));
  if (const Json* i = aj::Member(j, "int")) e.intParameter = json::AsInt32(*i, json::Join(path, "int"));
  return e;
}

// Unknown keys fail before any value is read. The length is read ahead of the curves and events
// because their times are checked against it. A clip without curves or events is valid.
std::shared_ptr<const AnimationClip> ReadClip(const Json& doc, const std::string& fileName) {
  aj::CheckObject(doc, "", {"name", "length", "loop", "curves", "events"});
  std::string name = fileName;
  if (const Json* n = aj::Member(doc, "name")) name = aj::String(*n, "name");
  const float length = aj::Number(aj::Required(doc, "length", ""), "length");
  if (length <= 0) throw JsonError("length: expected a number of seconds above 0");
  bool loop = false;
  if (const Json* l = aj::Member(doc, "loop")) loop = json::AsBool(*l, "loop");
  std::vector<AnimationCurve> curves;
  if (const Json* c = aj::Member(doc, "curves")) {
    aj::Array(*c, "curves");
    for (size_t i = 0; i < c->size(); ++i) curves.push_back(ReadCurve((*c)[i], json::Join("curves", i), length));
  }
  std::vector<AnimationEvent> events;
  if (const Json* e = aj::Member(doc, "events")) {
    aj::Array(*e, "events");
    for (size_t i = 0; i < e->size(); ++i) events.push_back(ReadEvent((*e)[i], json::Join("events", i), length));
  }
  return std::make_shared<AnimationClip>(std::move(name), length, loop, std::move(curves), std::move(events));
}

// One cache for the process, keyed by the located file rather than by the clip name. The mutex
// guards byFile and is not held while a file is read.
struct AnimationClipCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AnimationClip>> byFile;  // failures kept as null
};
AnimationClipCache& AnimationClips() {
  static AnimationClipCache cache;
  return cache;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // These two exits also guarantee that the search below finds a key on either side of the time.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than the time, so a.time <= time < b.time and the division below
  // cannot be by zero. With keys at 1 and 3 holding 10 and 20, time 1.5 gives f = 0.25 and the
  // value 12.5; a step curve gives 10.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (interpolation == CurveInterpolation::Step) return a.value;
  const float f = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * f;
}

// A length that is not above 0 becomes 1, since players of the clip divide by it. ReadClip refuses
// such lengths itself, so this concerns clips built in code.
AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<AnimationCurve> curves,
                             std::vector<AnimationEvent> events)
    : _name(std::move(name)),
      _length(length > 0 ? length : 1),
      _loop(loop),
      _curves(std::move(curves)),
      _events(std::move(events)) {
  // A stable sort, so that events sharing a time fire in the order they were given.
  std::stable_sort(_events.begin(), _events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& name,
                                                          const std::string& source) {
  std::string parseError;
  std::optional<Json> doc = json::Parse(text, &parseError);
  if (!doc) {
    Console::Write(Console::Level::Error,
                   "Animation clip \"" + source + "\": not JSON (" + parseError + "); the clip is skipped");
    return nullptr;
  }
  // Catches std::exception and not only JsonError, so another standard failure while reading also
  // costs just this clip.
  try {
    return ReadClip(*doc, name);
  } catch (const std::exception& e) {
    Console::Write(Console::Level::Error, "Animation clip \"" + source + "\": " + e.what() + "; the clip is skipped");
    return nullptr;
  }
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& name) {
  const std::string resource = "animation/" + name;
  std::optional<std::string> file = Resources::Locate(resource);
  if (!file) {
    // Not cached: the file may appear later (a content pack being put in place).
    Console::Write(Console::Level::Error,
                   "Animation clip \"" + name + "\": no file " + resource + ".json in the content folder");
    return nullptr;
  }
  AnimationClipCache& cache = AnimationClips();
  {
    std::lock_guard lock(cache.mutex);
    // A hit may be a null kept from an earlier failure; it is returned without reading the file or
    // logging again.
    if (auto it = cache.byFile.find(*file); it != cache.byFile.end()) return it->second;
  }
  std::shared_ptr<const AnimationClip> clip;
  if (std::optional<std::string> text = files::ReadText(*file))
    clip = Parse(*text, name, *file);
  else
    Console::Write(Console::Level::Error, "Animation clip \"" + *file + "\": could not be read; the clip is skipped");
  // Reading took place unlocked, so another thread may have stored the same file meanwhile.
  // emplace keeps the entry already there, and both callers get that one clip.
  std::lock_guard lock(cache.mutex);
  return cache.byFile.emplace(*file, std::move(clip)).first->second;
}

// Clips still held elsewhere live on through their shared pointers; the next Load reads the file
// afresh and yields a different object.
void AnimationClip::ClearCache() {
  AnimationClipCache& cache = AnimationClips();
  std::lock_guard lock(cache.mutex);
  cache.byFile.clear();
}

}  // namespace drovanel
