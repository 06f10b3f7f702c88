/*
 * Turns the scene's dialog data into Phrase values whose actions are ready to call. The field
 * converter reads the two keys and wraps each listed target and call name in a closure. When the
 * dialog box later runs that closure, it looks up the target object and offers the name to its
 * receivers.
 */
#include "meta/IntroDialog.h"

#include <memory>
#include <string>

#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(IntroDialogLog, "IntroDialog");

// Runs `call` on every receiver of `target`; a target gone or without a receiver that knows the
// name is reported once per action.
std::function<void()> ActionCall(Ref<GameObject> target, std::string call) {
  // Shared, because copying a phrase copies the closure: all copies together report a failure
  // once.
  auto reported = std::make_shared<bool>(false);
  return [target, call = std::move(call), reported] {
    // The receiver is called before `|| handled` is evaluated, so one that knows the name does not
    // keep the later ones from being asked.
    bool handled = false;
    if (GameObject* go = target.Get())
      for (const std::unique_ptr<Component>& component : go->Components())
        if (auto* receiver = dynamic_cast<IDialogActionReceiver*>(component.get()))
          handled = receiver->OnDialogAction(call) || handled;
    if (!handled && !*reported) {
      *reported = true;
      IntroDialogLog().ErrF("The dialog action \"{0}\" reached no object that knows it", call);
    }
  };
}
}  // namespace

// Has to stand before the registration of Phrases below, as a specialization must be declared
// before its first use.
template <>
struct FieldConvert<Phrase> {
  static bool From(const FieldValue& v, const FieldContext& ctx, Phrase& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    const FieldValue* name = v.Member("NameKey");
    const FieldValue* text = v.Member("TextKey");
    if (!name || !text || !FieldConvert<std::string>::From(*name, ctx, out.NameKey) ||
        !FieldConvert<std::string>::From(*text, ctx, out.TextKey))
      return false;
    // Actions are optional, unlike the two keys; clearing keeps old entries out of a reused
    // Phrase.
    out.Action.clear();
    if (const FieldValue* actions = v.Member("Action")) {
      if (actions->kind != FieldValue::Kind::Array) return false;
      for (const FieldValue& item : actions->items) {
        const FieldValue* target = item.Member("target");
        const FieldValue* call = item.Member("call");
        Ref<GameObject> ref;
        std::string callName;
        // One malformed action rejects the whole phrase, and `out` may then be partly filled.
        if (item.kind != FieldValue::Kind::Object || !target || !call ||
            !FieldConvert<Ref<GameObject>>::From(*target, ctx, ref) ||
            !FieldConvert<std::string>::From(*call, ctx, callName))
          return false;
        out.Action.push_back(ActionCall(ref, std::move(callName)));
      }
    }
    return true;
  }
};

DROVANEL_COMPONENT(IntroDialog);
void IntroDialog::Register(ComponentRegistry& registry) {
  registry.Register<IntroDialog>("IntroDialog")
      .Field("Phrases", &IntroDialog::Phrases)
      .Field("_autoAdvanceSeconds", &IntroDialog::_autoAdvanceSeconds);
}

}  // namespace drovanel
