#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

struct AnimatedProperty;

enum class CurveInterpolation { Linear = 0, Step = 1 };

struct Keyframe {
  float time = 0;
  float value = 0;
};

// One animated float: which object below the animated one (a path of child names, "" for the
// animated object itself), which property of which component, and its keys in time order.
struct AnimationCurve {
  std::string path;
  std::string component;
  std::string property;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  std::vector<Keyframe> keys;  // at least one, times not decreasing
  const AnimatedProperty* target = nullptr;

  // The value at `time`: the first key's value before it, the last key's value after it.
  float Evaluate(float time) const;
};

// A call a clip makes at a point of its time line: the method of that name on the components of
// the animated object (see AnimationEventReceiver), given the argument of the kind it takes.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int32_t intParameter = 0;
};

// A named piece of animation: curves and events over `Length` seconds, played once or looping.
// Clips are data, content/animation/NAME.json (the format is in docs/content.md).
class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop, std::vector<AnimationCurve> curves,
                std::vector<AnimationEvent> events);

  const std::string& Name() const { return _name; }
  float Length() const { return _length; }
  bool IsLooping() const { return _loop; }
  const std::vector<AnimationCurve>& Curves() const { return _curves; }
  // In time order (events at the same time keep the order of the file).
  const std::vector<AnimationEvent>& Events() const { return _events; }

  // The clip of content/animation/NAME.json, read once and shared. Null when the file is missing
  // or invalid; the error (file, key, what was expected) is logged once.
  static std::shared_ptr<const AnimationClip> Load(const std::string& name);
  // Reads a clip document; `source` names it in error messages. Null (error logged) when invalid.
  static std::shared_ptr<const AnimationClip> Parse(std::string_view text, const std::string& name,
                                                    const std::string& source);
  // Forgets every clip read so far (tools and tests that rewrite files).
  static void ClearCache();

 private:
  std::string _name;
  float _length;
  bool _loop;
  std::vector<AnimationCurve> _curves;
  std::vector<AnimationEvent> _events;
};

}  // namespace drovanel
