/*
 * Runs the tweens listed in the registered field `_anims` forwards or backwards as a group;
 * entries whose tween no longer exists are skipped, and an empty list makes both calls do nothing.
 */
#include "meta/TwenAnimPlayer.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/binding/TweenAnimation.h"

namespace drovanel {

DROVANEL_COMPONENT(TwenAnimPlayer);
void TwenAnimPlayer::Register(ComponentRegistry& registry) {
  registry.Register<TwenAnimPlayer>("TwenAnimPlayer").Field("_anims", &TwenAnimPlayer::_anims);
}

void TwenAnimPlayer::Play() {
  for (const Ref<TweenAnimation>& anim : _anims)
    if (TweenAnimation* tween = anim.Get()) tween->Restart();
}

void TwenAnimPlayer::PlayBack() {
  for (const Ref<TweenAnimation>& anim : _anims)
    if (TweenAnimation* tween = anim.Get()) tween->PlayBackwards();
}

}  // namespace drovanel
