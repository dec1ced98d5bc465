/*
 * Shows the two reward offers and pays out the free one. OnStart writes the amounts and makes the
 * first check; OnUpdate then repeats CheckTime about once a second, and CheckTime alone decides
 * which groups are visible and which buttons answer. A tap on the free reward locks the button
 * through isTaking_ and closes the dialog, and the payment happens in the close callback, which
 * opens the notice with the amounts really paid. Cooldown, unlocking and sharing state live in
 * FreeRewardController and are asked for anew at each check.
 */
#include "screens/FreeRewardDialog.h"

#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "data/FreeRewardController.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"
#include "screens/UIControllerMenu.h"

namespace hl {

namespace {

constexpr const char* kScreen = "FreeRewardDialog";

GameObject* Find(GameObject* root, const char* name) {
    // A null root is accepted and logged like a missing part, so a missing group leads to error
    // lines and empty Refs instead of a crash in the lookups below it.
    GameObject* part = root ? Master::GetChildByName(root, name) : nullptr;
    if (!part) spdlog::error("{}: no part '{}'", kScreen, name);
    return part;
}

Label* FindLabel(GameObject* root, const char* name) {
    GameObject* part = Find(root, name);
    Label* label = part ? part->GetComponent<Label>() : nullptr;
    if (part && !label) spdlog::error("{}: part '{}' has no label", kScreen, name);
    return label;
}

void SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

void SetText(const Ref<Label>& label, int value) {
    if (Label* l = label.Get()) l->text = std::to_string(value);
}

// The touch area and the look together: a disabled button ignores touches and shows its
// disabled picture.
void SetButtonEnabled(const Ref<GameObject>& obj, bool enabled) {
    if (GameObject* o = obj.Get())
        if (Button* button = o->GetComponent<Button>()) button->SetEnabled(enabled);
}

}  // namespace

std::string FreeRewardDialog::FormatRemaining(int seconds) {
    const int t = seconds < 0 ? 0 : seconds;
    const int m = t / 60;
    const int s = t % 60;
    // Below 600 seconds the minutes have one digit and get a leading zero: 599 gives "09:59", 600
    // gives "10:00". Negative input counts as 0 and gives "00:00". From 100 minutes on the text
    // grows: 6000 gives "100:00".
    return (t < 600 ? "0" : "") + std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void FreeRewardDialog::AssignObjects() {
    GameObject* root = &gameObject();
    getRandomRewardButton = Ref<GameObject>(Find(root, "Button_GetRandomReward"));
    getRandomRewardStatusLabel = Ref<Label>(FindLabel(root, "ButtonGetStatusLabel"));
    shareFacebookButton = Ref<GameObject>(Find(root, "Button_ShareFacebook"));
    GameObject* random = Find(root, "RandomReward");
    GameObject* share = Find(root, "ShareFacebookReward");
    randomRewardRoot = Ref<GameObject>(random);
    shareFacebookRewardRoot = Ref<GameObject>(share);
    // The two groups use the same part names, so these lookups start at the group and not at the
    // dialog's root, where one name could not tell them apart.
    randomRewardGemLabel = Ref<Label>(FindLabel(random, "GemValueLabel"));
    randomRewardStarLabel = Ref<Label>(FindLabel(random, "StarValueLabel"));
    shareFacebookRewardGemLabel = Ref<Label>(FindLabel(share, "GemValueLabel"));
    shareFacebookRewardStarLabel = Ref<Label>(FindLabel(share, "StarValueLabel"));
    valuesRandomReward = Ref<GameObject>(Find(random, "Values"));
    valuesShareFacebookReward = Ref<GameObject>(Find(share, "Values"));
    titleRandomReward = Ref<GameObject>(Find(random, "Title"));
    titleShareFacbookReward = Ref<GameObject>(Find(share, "Title"));
}

void FreeRewardDialog::OnStart() {
    SetRandomReward();
    SetShareFacebookReward();
    CheckTime();
    // The check has just been made, so the next one is due a full second from now.
    sinceCheck_ = 0;
}

void FreeRewardDialog::OnUpdate() {
    // Real seconds: the countdown keeps going while the game is frozen.
    sinceCheck_ += Time::unscaledDeltaTime;
    if (sinceCheck_ < 1.0f) return;
    // Subtracting keeps the remainder, so the checks do not drift: at 1.02 the next second starts
    // with 0.02 already counted. After one long frame of 3.5 s the backlog is worked off one check
    // per frame.
    sinceCheck_ -= 1.0f;
    CheckTime();
}

void FreeRewardDialog::SetRandomReward() {
    currentRandomReward = FreeRewardController::GetReward(0);
    SetText(randomRewardGemLabel, currentRandomReward[0]);
    SetText(randomRewardStarLabel, currentRandomReward[1]);
}

void FreeRewardDialog::SetShareFacebookReward() {
    // Once shared, the amounts stay at their defaults and the labels are left alone; CheckTime
    // hides the values then and shows the title in their place.
    if (FreeRewardController::IsSharedFacebook()) return;
    currentShareFacebookReward = FreeRewardController::GetReward(1);
    SetText(shareFacebookRewardGemLabel, currentShareFacebookReward[0]);
    SetText(shareFacebookRewardStarLabel, currentShareFacebookReward[1]);
}

void FreeRewardDialog::CheckTime() {
    SetShown(valuesRandomReward, true);
    SetShown(titleRandomReward, false);
    const int remaining = FreeRewardController::TimeRemainingFreeReward();
    // Both conditions are needed: the waiting time is over and the reward has been unlocked.
    const bool available = remaining < 1 && FreeRewardController::IsFreeRewardUnlocked();
    // The checks go on while the dialog flies out. Without isTaking_ the next one would enable the
    // button again, as the reward is not taken until the dialog has closed.
    SetButtonEnabled(getRandomRewardButton, available && !isTaking_);
    if (Label* status = getRandomRewardStatusLabel.Get())
        status->text = remaining < 1 ? "Get" : FormatRemaining(remaining);

    const bool shared = FreeRewardController::IsSharedFacebook();
    SetShown(valuesShareFacebookReward, !shared);
    SetShown(titleShareFacbookReward, shared);
    SetButtonEnabled(shareFacebookButton, !shared);
}

void FreeRewardDialog::GetRewardButton_OnClick() {
    if (isTaking_) return;  // a second tap while the dialog flies out
    isTaking_ = true;
    SetButtonEnabled(getRandomRewardButton, false);
    spdlog::info("brindle_publish - ads rewarded video");
    Master::PlaySoundButtonClick();
    // The callback captures nothing, so it can run after the dialog has been destroyed. An empty
    // result from TakeFreeReward means nothing was granted, and no notice is shown.
    Close([] {
        // Paid once the dialog is gone, and only if the reward can still be taken.
        const auto paid = FreeRewardController::TakeFreeReward();
        if (!paid) return;
        // The menu's controller is preferred and the general one is the fallback. The cast gives
        // both branches the same pointer type.
        UIController* ui =
            Master::UIMenu ? static_cast<UIController*>(Master::UIMenu.Get()) : Master::UI.Get();
        if (!ui) return;
        // The notice gets its amounts as text, gems first and stars second, from the result of the
        // payment and not from the offer stored in currentRandomReward.
        ui->ShowDialog(UIController::Dialog::ListDialogs::GotRewardDialog, 0.3f,
                       {std::to_string((*paid)[0]), std::to_string((*paid)[1])}, nullptr, nullptr,
                       DialogController::ShowDialogType::FromTop, true, false, true);
    });
}

void FreeRewardDialog::GetFacebookShareRewardButton_OnClick() {
    Master::PlaySoundButtonClick();
    Close();
}

bool FreeRewardDialog::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "GetRewardButton_OnClick") {
        GetRewardButton_OnClick();
        return true;
    }
    if (name == "GetFacebookShareRewardButton_OnClick") {
        GetFacebookShareRewardButton_OnClick();
        return true;
    }
    // Names not handled here go to the base, which keeps its "Close" message working for this
    // dialog.
    return DialogController::OnMessage(name, arg);
}

}  // namespace hl
