#include "screens/GotRewardDialog.h"

#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {
Ref<Label> LabelPart(GameObject* root, const char* name) {
    GameObject* part = Master::GetChildByName(root, name);
    return Ref<Label>(part ? part->GetComponent<Label>() : nullptr);
}
}  // namespace

void GotRewardDialog::AssignObjects() {
    gemValueLabel = LabelPart(&gameObject(), "GemValueLabel");
    starValueLabel = LabelPart(&gameObject(), "StarValueLabel");
    isAutoPlaySound = false;
}

void GotRewardDialog::OnOpen(const std::vector<std::string>& agruments, std::function<void()>) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_getReward");
    if (EffectController* effect = Master::Effect.Get())
        effect->CreateEffect("Effect_Star", gameObject().transform().localPosition, 2.0f);
    if (Label* gems = gemValueLabel.Get(); gems && !agruments.empty()) gems->text = agruments[0];
    if (Label* stars = starValueLabel.Get(); stars && agruments.size() > 1)
        stars->text = agruments[1];
}

}  // namespace hl
