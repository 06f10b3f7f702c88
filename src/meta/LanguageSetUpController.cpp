/*
 * Decides which language the texts use at start and lets the player change it later. Start either
 * adopts the device's language, on the first run, or restores the stored name. Changes go through
 * StoreLanguage, which switches the localizer and writes the name together; ChooseLanguage adds a
 * save request, and the button reaches it through NextLanguage.
 */
#include "meta/LanguageSetUpController.h"

#include <algorithm>

#include "core/SaveRequests.h"
#include "core/log/ClassLogger.h"
#include "platform/localization/Localizer.h"
#include "platform/localization/SystemLanguage.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(LanguageSetUpControllerLog, "LanguageSetUpController");
}  // namespace

DROVANEL_COMPONENT(LanguageSetUpController);
void LanguageSetUpController::Register(ComponentRegistry& registry) {
  registry.Register<LanguageSetUpController>("LanguageSetUpController");
}

bool LanguageSetUpController::ChooseLanguage(const std::string& name) {
  if (!StoreLanguage(name)) return false;
  Saves::RequestSave("language chosen");
  return true;
}

bool LanguageSetUpController::StoreLanguage(const std::string& name) {
  Localizer* localizer = Localizer::Current();
  // Tested before anything is written, so a refused name leaves both the current and the stored
  // language as they were.
  if (!localizer || !localizer->HasLanguage(name)) return false;
  localizer->SetLanguage(name);
  LocalStorage::SetString(LANGUAGE_KEY, name);
  return true;
}

std::string LanguageSetUpController::NextLanguage() {
  Localizer* localizer = Localizer::Current();
  if (!localizer) return {};
  const std::vector<std::string> languages = localizer->Languages();
  if (languages.empty()) return localizer->CurrentLanguage();
  auto it = std::find(languages.begin(), languages.end(), localizer->CurrentLanguage());
  // With English, French and German listed, German is followed by English. A current language that
  // is not in the list also leads to the first.
  const std::string next = (it == languages.end() || it + 1 == languages.end()) ? languages.front() : *(it + 1);
  ChooseLanguage(next);
  // Reads the language back instead of returning `next`, so the answer is right even if the switch
  // was refused.
  return localizer->CurrentLanguage();
}

void LanguageSetUpController::Start() {
  Localizer& localizer = Localizer::Of(GetWorld());
  if (!RpgData::IsLanguageSetted()) {
    const std::string device = SystemLanguageName();
    // Kept with the game's next save: the first start saves soon enough.
    if (localizer.HasLanguage(device)) StoreLanguage(device);
    // Set even when the device's language has no terms, so later starts do not try it again.
    RpgData::SetIsLanguageSetted(true);
    return;
  }
  const std::string stored = LocalStorage::GetString(LANGUAGE_KEY, "");
  // Nothing is stored if the first start found no terms for the device's language and the player
  // has not chosen since.
  if (stored.empty() || stored == localizer.CurrentLanguage()) return;
  if (!localizer.HasLanguage(stored)) {
    LanguageSetUpControllerLog().ErrF(
        "The stored \"{0}\" names \"{1}\", a language without terms; the texts stay in {2}", LANGUAGE_KEY, stored,
        localizer.CurrentLanguage());
    return;
  }
  // Switches without storing, as the name was just read from storage.
  localizer.SetLanguage(stored);
}

DROVANEL_COMPONENT(LanguageButton);
void LanguageButton::Register(ComponentRegistry& registry) { registry.Register<LanguageButton>("LanguageButton"); }

void LanguageButton::Start() {
  if (Button* button = GetComponent<Button>())
    _click = button->OnClick().AddListener([] { LanguageSetUpController::NextLanguage(); });
}

void LanguageButton::OnDestroy() {
  // The id kept from Start removes this component's listener and leaves the button's others alone.
  if (Button* button = GetComponent<Button>()) button->OnClick().RemoveListener(_click);
}

}  // namespace drovanel
