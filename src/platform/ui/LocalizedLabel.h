#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Shows the text of a localization key on the Label of its object, in the world's current
// language, and shows it afresh whenever the language changes. Without a Label beside it, it
// does nothing (one warning).
class LocalizedLabel : public Component {
  DROVANEL_COMPONENT_CLASS(LocalizedLabel, Component)
 public:
  const std::string& Key() const { return _key; }
  // A new key is shown at once once the component woke.
  void SetKey(std::string key);

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Refresh();

  std::string _key;
  bool _awake = false;
  uint64_t _listener = 0;
};

}  // namespace drovanel
