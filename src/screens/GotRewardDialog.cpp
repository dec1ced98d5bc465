/*
 * Plays the reward sound and star burst when the notice opens and fills the two amount labels from
 * the caller's strings; no amount is calculated or paid here.
 */
#include "screens/GotRewardDialog.h"

#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"

namespace hl {

void PlayRewardEffect(GameObject& dialog) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_getReward");
    if (EffectController* effect = Master::Effect.Get())
        effect->CreateEffect("Effect_Star", dialog.transform().localPosition, 2.0f);
}

void GotRewardDialog::AssignObjects() {
    gemValueLabel = Ref<Label>(ScreenLabel(&gameObject(), "GotRewardDialog", "GemValueLabel"));
    starValueLabel = Ref<Label>(ScreenLabel(&gameObject(), "GotRewardDialog", "StarValueLabel"));
    isAutoPlaySound = false;
}

void GotRewardDialog::OnOpen(const std::vector<std::string>& agruments, std::function<void()>) {
    PlayRewardEffect(gameObject());
    // Both arguments are optional, and a missing one leaves its label's text alone: {"50"} sets
    // the gems to 50 and does not touch the stars.
    if (Label* gems = gemValueLabel.Get(); gems && !agruments.empty()) gems->text = agruments[0];
    if (Label* stars = starValueLabel.Get(); stars && agruments.size() > 1)
        stars->text = agruments[1];
}

}  // namespace hl
