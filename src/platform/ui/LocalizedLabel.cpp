/*
 * Keeps a Label's text in step with a localization key. Awake subscribes to language changes and
 * OnDestroy unsubscribes; in between, a new key, enabling and a language change all end in
 * Refresh, which looks the text up again.
 */
#include "platform/ui/LocalizedLabel.h"

#include "platform/localization/Localizer.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"

namespace drovanel {

void LocalizedLabel::SetKey(std::string key) {
  _key = std::move(key);
  // Before Awake the key is only stored; Awake shows it.
  if (_awake) Refresh();
}

void LocalizedLabel::Awake() {
  _awake = true;
  if (!GetComponent<Label>())
    Console::Write(Console::Level::Warning, "LocalizedLabel on \"" + Name() + "\" has no Label to show its text on");
  // The listener captures this, so it has to be removed before the component goes away.
  _listener = Localizer::Of(GetWorld()).AddLanguageChangedListener([this] { Refresh(); });
  Refresh();
}

void LocalizedLabel::OnEnable() { Refresh(); }

void LocalizedLabel::OnDestroy() {
  // Find may give no Localizer, and then there is nothing to unsubscribe from.
  if (Localizer* localizer = GetWorld().Services().Find<Localizer>())
    localizer->RemoveLanguageChangedListener(_listener);
  _listener = 0;
  _awake = false;
}

void LocalizedLabel::Refresh() {
  // An empty key leaves the Label's text as it is.
  if (_key.empty()) return;
  if (Label* label = GetComponent<Label>()) label->SetText(Localizer::Of(GetWorld()).Localize(_key));
}

void LocalizedLabel::Register(ComponentRegistry& registry) {
  registry.Register<LocalizedLabel>("LocalizedLabel").Setter("key", &LocalizedLabel::SetKey);
}

}  // namespace drovanel
