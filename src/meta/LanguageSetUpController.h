#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// The language of the game's texts. On the first start (RpgData.IsLanguageSetted still false) it
// takes the device's language when the game has terms for it (else the default stays) and marks
// the choice as made; later starts put back the language stored under LANGUAGE_KEY, so the
// player's own choice (ChooseLanguage, NextLanguage) stays in force. A stored name the game has
// no terms for is logged once and the default language is kept.
class LanguageSetUpController : public Component {
  DROVANEL_COMPONENT_CLASS(LanguageSetUpController, Component)
 public:
  static constexpr const char* LANGUAGE_KEY = "ostrik_language";

  // Switches the running world's language and stores it; false for a language without terms.
  static bool ChooseLanguage(const std::string& name);
  // The next language with terms after the current one, in name order (wrapping); stored.
  static std::string NextLanguage();

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  // Switches and stores without asking for a save.
  static bool StoreLanguage(const std::string& name);
};

// A button that switches to the next language (LanguageSetUpController::NextLanguage).
class LanguageButton : public Component {
  DROVANEL_COMPONENT_CLASS(LanguageButton, Component)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int32_t _click = 0;
};

}  // namespace drovanel
