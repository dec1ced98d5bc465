/*
 * Stops game time when the dialog awakes and routes button messages by name to their handlers.
 * Resume, menu and replay hand their action to Close as a callback, which then calls the battle's
 * GameplayController. The audio switches act at once and leave the dialog open. Their labels are
 * bound in AssignObjects and redrawn by SetSetting, which has to run after the binding to show
 * anything.
 */
#include "screens/PauseGameDialog.h"

#include "battle/GameplayController.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/scene/Time.h"
#include "screens/UIController.h"

namespace hl {

namespace {

// The cross of the switch the status label belongs to.
void ShowSwitch(GameObject* statusLabel, bool on) {
    if (!statusLabel) return;
    statusLabel->SetActive(on);
    // The cross is looked up under the label's parent, the switch button, so label and cross must
    // stay below the same button.
    if (GameObject* button = statusLabel->parent())
        if (GameObject* cross = Master::GetChildByName(button, "X")) cross->SetActive(!on);
}

}  // namespace

void PauseGameDialog::AssignObjects() {
    statusSoundLabel = Ref<GameObject>(Master::GetChildByName(&gameObject(), "StatusSoundLabel"));
    statusMusicLabel = Ref<GameObject>(Master::GetChildByName(&gameObject(), "StatusMusicLabel"));
}

// Whoever opens the pause, the battle must not move beneath it.
void PauseGameDialog::OnAwake() { Time::timeScale = 0.0f; }

void PauseGameDialog::SetSetting() {
    // With no audio controller both switches show as off.
    AudioController* audio = Master::Audio.Get();
    ShowSwitch(statusSoundLabel.Get(), audio && audio->isSoundOn);
    ShowSwitch(statusMusicLabel.Get(), audio && audio->isBackgroundMusicOn);
}

void PauseGameDialog::ResumeButton_OnClick() {
    Master::PlaySoundButtonClick();
    Close([] {
        // Without a battle controller nothing here would undo the zero time scale set in OnAwake,
        // so it is put back to 1 directly.
        if (GameplayController* gameplay = Master::Gameplay.Get())
            gameplay->ResumeGame();
        else
            Time::timeScale = 1.0f;
    });
}

void PauseGameDialog::MenuButton_OnClick() {
    Master::PlaySoundButtonClick();
    Close([] {
        if (GameplayController* gameplay = Master::Gameplay.Get()) gameplay->GoToMenu();
    });
}

void PauseGameDialog::ReplayButton_OnClick() {
    Master::PlaySoundButtonClick();
    Close([] {
        if (GameplayController* gameplay = Master::Gameplay.Get()) gameplay->ReplayGame();
    });
}

void PauseGameDialog::ChangeStatusAudioButton_OnClick(GameObject* go) {
    ToggleAudioSwitch(go, "BGSoundButton", "BGMusicButton");
    // Redraws both labels from the audio controller, so they show its state after the toggle.
    SetSetting();
}

bool PauseGameDialog::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "ResumeButton_OnClick") {
        ResumeButton_OnClick();
        return true;
    }
    if (name == "MenuButton_OnClick") {
        MenuButton_OnClick();
        return true;
    }
    if (name == "ReplayButton_OnClick") {
        ReplayButton_OnClick();
        return true;
    }
    if (name == "ChangeStatusAudioButton_OnClick") {
        ChangeStatusAudioButton_OnClick(ArgAs<GameObject*>(arg, nullptr));
        return true;
    }
    return DialogController::OnMessage(name, arg);
}

}  // namespace hl
