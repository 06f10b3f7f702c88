/*
 * Turns controller JSON into read-only AnimatorController objects and shares them through a cache
 * keyed by file path. Load finds and reads the file, and Parse builds the controller from the
 * text. Parameters are read before layers, and a layer's states before its transitions, because
 * names are resolved to indices as they are met. The readers throw on bad content with the JSON
 * path in the message; Parse logs that and returns null, so a controller is either complete or
 * absent. A clip that fails to load is milder: it is logged and its state stays.
 */
#include "platform/animation/AnimatorController.h"

#include <map>
#include <mutex>

#include "platform/animation/AnimationClip.h"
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

// Seconds in one pass of a state that has no clip. Being above zero, it still gives such a state a
// length that normalized time can be measured against.
constexpr float EMPTY_STATE_LENGTH = 1;
// Stands for any state in a transition's "from". ReadLayer refuses it as a state name, so the two
// meanings cannot clash.
constexpr std::string_view ANY_STATE_NAME = "*";

// The type decides how "default" is read, so an int parameter's default goes through AsInt32 and a
// float's through Number. Without a default the value keeps the initialiser of AnimatorParameter.
AnimatorParameter ReadParameter(const Json& j, const std::string& path) {
  aj::CheckObject(j, path, {"name", "type", "default"});
  AnimatorParameter p;
  p.name = aj::String(aj::Required(j, "name", path), json::Join(path, "name"));
  if (p.name.empty()) throw JsonError(json::Join(path, "name") + ": expected a name");
  const std::string typePath = json::Join(path, "type");
  const std::string type = aj::String(aj::Required(j, "type", path), typePath);
  const Json* def = aj::Member(j, "default");
  const std::string defPath = json::Join(path, "default");
  if (type == "float") {
    p.type = AnimatorParameterType::Float;
    if (def) p.defaultFloat = aj::Number(*def, defPath);
  } else if (type == "int") {
    p.type = AnimatorParameterType::Int;
    if (def) p.defaultInt = json::AsInt32(*def, defPath);
  } else if (type == "bool") {
    p.type = AnimatorParameterType::Bool;
    if (def) p.defaultBool = json::AsBool(*def, defPath);
  } else if (type == "trigger") {
    p.type = AnimatorParameterType::Trigger;
    if (def) throw JsonError(defPath + ": a trigger has no default");
  } else {
    throw JsonError(typePath + ": expected \"float\", \"int\", \"bool\" or \"trigger\", got \"" + type + "\"");
  }
  return p;
}

// Returns the index of the first match, or -1, also for an empty list. Conditions store this index
// instead of the name, so the order of the parameters must not change once conditions have been
// read.
int32_t FindParameter(const std::vector<AnimatorParameter>& params, std::string_view name) {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

// Needs the full parameter list, since the parameter's type decides which modes and thresholds are
// accepted.
AnimatorCondition ReadCondition(const Json& j, const std::string& path, const std::vector<AnimatorParameter>& params) {
  aj::CheckObject(j, path, {"parameter", "mode", "threshold"});
  AnimatorCondition c;
  const std::string paramPath = json::Join(path, "parameter");
  const std::string name = aj::String(aj::Required(j, "parameter", path), paramPath);
  c.parameter = FindParameter(params, name);
  if (c.parameter < 0) throw JsonError(paramPath + ": no parameter named \"" + name + "\"");
  const AnimatorParameterType type = params[static_cast<size_t>(c.parameter)].type;
  const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  const std::string modePath = json::Join(path, "mode");
  // Only bool and trigger conditions may leave the mode out and get "if"; a number parameter
  // without one throws below.
  std::string mode = "if";
  if (const Json* m = aj::Member(j, "mode"))
    mode = aj::String(*m, modePath);
  else if (!flag)
    throw JsonError(modePath +
                    ": missing (a number parameter needs \"greater\", \"less\", \"equals\" or \"notEqual\")");
  struct ModeName {
    std::string_view name;
    AnimatorConditionMode mode;
    bool forFlags, forFloat, forInt;
  };
  // The flags say which parameter types accept each mode. Exact comparison is for ints only, so
  // "equals" on a float parameter is refused.
  static constexpr ModeName MODES[] = {
      {"if", AnimatorConditionMode::If, true, false, false},
      {"ifNot", AnimatorConditionMode::IfNot, true, false, false},
      {"greater", AnimatorConditionMode::Greater, false, true, true},
      {"less", AnimatorConditionMode::Less, false, true, true},
      {"equals", AnimatorConditionMode::Equals, false, false, true},
      {"notEqual", AnimatorConditionMode::NotEqual, false, false, true},
  };
  const ModeName* found = nullptr;
  for (const ModeName& m : MODES)
    if (m.name == mode) found = &m;
  // An unknown mode leaves `found` null, and the first test stops before it is dereferenced. The
  // last clause is needed because bools and triggers share forFlags: "ifNot" on a trigger passes
  // the table and is refused here.
  const bool fits = found &&
                    (flag                                   ? found->forFlags
                     : type == AnimatorParameterType::Float ? found->forFloat
                                                            : found->forInt) &&
                    !(type == AnimatorParameterType::Trigger && found->mode == AnimatorConditionMode::IfNot);
  if (!fits) throw JsonError(modePath + ": \"" + mode + "\" does not apply to the parameter \"" + name + "\"");
  c.mode = found->mode;
  const Json* threshold = aj::Member(j, "threshold");
  const std::string thresholdPath = json::Join(path, "threshold");
  if (flag) {
    if (threshold) throw JsonError(thresholdPath + ": a bool or trigger condition has no threshold");
  } else if (!threshold) {
    throw JsonError(thresholdPath + ": missing");
  } else if (type == AnimatorParameterType::Int) {
    // Ints and floats share one float threshold field, so the value is checked as an int32 first
    // and then converted.
    c.threshold = static_cast<float>(json::AsInt32(*threshold, thresholdPath));
  } else {
    c.threshold = aj::Number(*threshold, thresholdPath);
  }
  return c;
}

// Reads states, then the default state, then transitions, since the last two look states up by
// name. `first` marks the base layer; `source` is used only in the log message for a clip that
// fails to load.
AnimatorLayer ReadLayer(const Json& j, const std::string& path, bool first,
                        const std::vector<AnimatorParameter>& params, const std::string& source) {
  aj::CheckObject(j, path, {"name", "weight", "defaultState", "states", "transitions"});
  AnimatorLayer layer;
  layer.name = aj::String(aj::Required(j, "name", path), json::Join(path, "name"));
  if (const Json* w = aj::Member(j, "weight")) {
    layer.weight = aj::Number(*w, json::Join(path, "weight"));
    if (layer.weight < 0 || layer.weight > 1) throw JsonError(json::Join(path, "weight") + ": expected 0 to 1");
  }
  // Comes after the range check, so a base layer with weight 0.3 ends up at 1, while one with
  // weight 2 still rejects the controller.
  if (first) layer.weight = 1;  // the base layer always plays in full

  const std::string statesPath = json::Join(path, "states");
  const Json& states = aj::Array(aj::Required(j, "states", path), statesPath);
  if (states.empty()) throw JsonError(statesPath + ": expected at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string sp = json::Join(statesPath, i);
    aj::CheckObject(states[i], sp, {"name", "clip", "speed"});
    AnimatorState s;
    s.name = aj::String(aj::Required(states[i], "name", sp), json::Join(sp, "name"));
    if (s.name.empty() || s.name == ANY_STATE_NAME)
      throw JsonError(json::Join(sp, "name") + ": expected a state name other than \"*\"");
    // layer.states holds only the states read so far, so this finds earlier duplicates. Unique
    // names keep each later FindState unambiguous.
    if (layer.FindState(s.name) >= 0)
      throw JsonError(json::Join(sp, "name") + ": a second state named \"" + s.name + "\"");
    if (const Json* speed = aj::Member(states[i], "speed")) {
      s.speed = aj::Number(*speed, json::Join(sp, "speed"));
      if (s.speed < 0) throw JsonError(json::Join(sp, "speed") + ": expected 0 or more");
    }
    if (const Json* clip = aj::Member(states[i], "clip")) {
      s.clipName = aj::String(*clip, json::Join(sp, "clip"));
      // An empty clip name is treated like a missing one: no load and no log message.
      if (!s.clipName.empty()) {
        // A failed load does not throw. The state stays with a null clip, so it lasts 1 second,
        // does not loop, and transitions can still name it.
        s.clip = AnimationClip::Load(s.clipName);
        if (!s.clip)
          Console::Write(Console::Level::Error, "Animator controller \"" + source + "\": " + json::Join(sp, "clip") +
                                                    ": the clip \"" + s.clipName +
                                                    "\" could not be loaded; the state plays nothing");
      }
    }
    layer.states.push_back(std::move(s));
  }
  if (const Json* d = aj::Member(j, "defaultState")) {
    const std::string name = aj::String(*d, json::Join(path, "defaultState"));
    layer.defaultState = layer.FindState(name);
    if (layer.defaultState < 0) throw JsonError(json::Join(path, "defaultState") + ": no state named \"" + name + "\"");
  }

  // All states are in place by now, so a transition may lead to a state listed later than the one
  // it leaves.
  if (const Json* ts = aj::Member(j, "transitions")) {
    const std::string tsPath = json::Join(path, "transitions");
    aj::Array(*ts, tsPath);
    for (size_t i = 0; i < ts->size(); ++i) {
      const std::string tp = json::Join(tsPath, i);
      const Json& tj = (*ts)[i];
      aj::CheckObject(tj, tp, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
      AnimatorTransition t;
      const std::string from = aj::String(aj::Required(tj, "from", tp), json::Join(tp, "from"));
      // For "*", `from` keeps its initial value, which the canTransitionToSelf check below
      // compares with ANY_STATE. A named state gives an index of 0 or more.
      if (from != ANY_STATE_NAME) {
        t.from = layer.FindState(from);
        if (t.from < 0) throw JsonError(json::Join(tp, "from") + ": no state named \"" + from + "\"");
      }
      const std::string to = aj::String(aj::Required(tj, "to", tp), json::Join(tp, "to"));
      t.to = layer.FindState(to);
      if (t.to < 0) throw JsonError(json::Join(tp, "to") + ": no state named \"" + to + "\"");
      if (const Json* cs = aj::Member(tj, "conditions")) {
        const std::string csPath = json::Join(tp, "conditions");
        aj::Array(*cs, csPath);
        for (size_t c = 0; c < cs->size(); ++c)
          t.conditions.push_back(ReadCondition((*cs)[c], json::Join(csPath, c), params));
      }
      // Optional, and absent is not the same as 0. There is no upper limit, so 2.25 is accepted.
      if (const Json* e = aj::Member(tj, "exitTime")) {
        t.exitTime = aj::Number(*e, json::Join(tp, "exitTime"));
        if (*t.exitTime < 0) throw JsonError(json::Join(tp, "exitTime") + ": expected 0 or more");
      }
      if (const Json* d = aj::Member(tj, "duration")) {
        t.duration = aj::Number(*d, json::Join(tp, "duration"));
        if (t.duration < 0) throw JsonError(json::Join(tp, "duration") + ": expected 0 or more seconds");
      }
      if (const Json* o = aj::Member(tj, "offset")) {
        t.offset = aj::Number(*o, json::Join(tp, "offset"));
        if (t.offset < 0 || t.offset > 1) throw JsonError(json::Join(tp, "offset") + ": expected 0 to 1");
      }
      if (const Json* self = aj::Member(tj, "canTransitionToSelf")) {
        if (t.from != AnimatorTransition::ANY_STATE)
          throw JsonError(json::Join(tp, "canTransitionToSelf") + ": only a transition from \"*\" has it");
        t.canTransitionToSelf = json::AsBool(*self, json::Join(tp, "canTransitionToSelf"));
      }
      // Tests whether an exit time is present, not its value: no conditions with exitTime 0 is
      // accepted, while no conditions and no exitTime throws.
      if (t.conditions.empty() && !t.exitTime) throw JsonError(tp + ": a transition needs conditions or an exit time");
      layer.transitions.push_back(std::move(t));
    }
  }
  return layer;
}

// The document root has an empty path, so messages start at "parameters" or "layers".
std::shared_ptr<const AnimatorController> ReadController(const Json& doc, const std::string& name,
                                                         const std::string& source) {
  aj::CheckObject(doc, "", {"parameters", "layers"});
  std::vector<AnimatorParameter> params;
  if (const Json* ps = aj::Member(doc, "parameters")) {
    aj::Array(*ps, "parameters");
    for (size_t i = 0; i < ps->size(); ++i) {
      AnimatorParameter p = ReadParameter((*ps)[i], json::Join("parameters", i));
      // Keeps parameter names unique, so that a name stands for exactly one index.
      for (const AnimatorParameter& q : params)
        if (q.name == p.name)
          throw JsonError(json::Join(json::Join("parameters", i), "name") + ": a second parameter named \"" + p.name +
                          "\"");
      params.push_back(std::move(p));
    }
  }
  const Json& ls = aj::Array(aj::Required(doc, "layers", ""), "layers");
  if (ls.empty()) throw JsonError("layers: expected at least one layer");
  std::vector<AnimatorLayer> layers;
  for (size_t i = 0; i < ls.size(); ++i)
    layers.push_back(ReadLayer(ls[i], json::Join("layers", i), i == 0, params, source));
  // The parameters are moved only now because ReadLayer still needed them. Moving keeps their
  // order, so the indices stored in conditions stay valid.
  return std::make_shared<AnimatorController>(name, std::move(params), std::move(layers));
}

// `mutex` guards `byFile`. A null entry records a file that was found but could not be read or
// parsed.
struct AnimatorControllerCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AnimatorController>> byFile;
};
// A local static is built on first use, and the language makes that initialisation thread-safe.
AnimatorControllerCache& ControllerCache() {
  static AnimatorControllerCache cache;
  return cache;
}

}  // namespace

float AnimatorState::Length() const { return clip ? clip->Length() : EMPTY_STATE_LENGTH; }
bool AnimatorState::IsLooping() const { return clip && clip->IsLooping(); }

int32_t AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int32_t>(i);
  return -1;
}

AnimatorController::AnimatorController(std::string name, std::vector<AnimatorParameter> parameters,
                                       std::vector<AnimatorLayer> layers)
    : _name(std::move(name)), _parameters(std::move(parameters)), _layers(std::move(layers)) {}

// The qualified name is required: a plain FindParameter would find this member, which takes one
// argument, and hide the free function.
int32_t AnimatorController::FindParameter(std::string_view parameterName) const {
  return drovanel::FindParameter(_parameters, parameterName);
}

// Does not touch the controller cache. `name` goes into the controller, while `source` only labels
// log messages.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& name,
                                                                    const std::string& source) {
  std::string parseError;
  std::optional<Json> doc = json::Parse(text, &parseError);
  if (!doc) {
    Console::Write(Console::Level::Error,
                   "Animator controller \"" + source + "\": not JSON (" + parseError + "); the controller is skipped");
    return nullptr;
  }
  // Whatever was built before a throw is released on the way out, so the caller gets no half-read
  // controller.
  try {
    return ReadController(*doc, name, source);
  } catch (const std::exception& e) {
    Console::Write(Console::Level::Error,
                   "Animator controller \"" + source + "\": " + e.what() + "; the controller is skipped");
    return nullptr;
  }
}

// A name with no file is not cached, so each call looks again and logs again, and a file added
// later is found.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
  const std::string resource = "animation/controllers/" + name;
  std::optional<std::string> file = Resources::Locate(resource);
  if (!file) {
    Console::Write(Console::Level::Error,
                   "Animator controller \"" + name + "\": no file " + resource + ".json in the content folder");
    return nullptr;
  }
  AnimatorControllerCache& cache = ControllerCache();
  {
    // The lock covers only the lookup. Reading, parsing and clip loading run without it, so a slow
    // load does not block other callers.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.byFile.find(*file); it != cache.byFile.end()) return it->second;
  }
  std::shared_ptr<const AnimatorController> controller;
  if (std::optional<std::string> text = files::ReadText(*file))
    controller = Parse(*text, name, *file);
  else
    Console::Write(Console::Level::Error,
                   "Animator controller \"" + *file + "\": could not be read; the controller is skipped");
  std::lock_guard lock(cache.mutex);
  // Two threads may both miss and parse the same file. emplace keeps the first entry and drops the
  // second, and both callers get the stored one. Null is stored too, so a bad file is not read
  // again until ClearCache.
  return cache.byFile.emplace(*file, std::move(controller)).first->second;
}

// Clears both caches because a cached controller holds on to its clips; emptying the clip cache
// alone would keep serving the old ones. The inner block releases the controller lock before the
// clip cache is cleared. Controllers still in use live on through their shared pointers.
void AnimatorController::ClearCache() {
  {
    AnimatorControllerCache& cache = ControllerCache();
    std::lock_guard lock(cache.mutex);
    cache.byFile.clear();
  }
  AnimationClip::ClearCache();
}

}  // namespace drovanel
