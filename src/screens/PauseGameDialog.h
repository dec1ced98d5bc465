#pragma once
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

// The battle's pause menu: resume at the chosen speed, leave for the menu, replay the level, and
// the sound and music switches. The battle stands still beneath it (time scale 0) while the
// dialog itself runs on real time. Buttons send "ResumeButton_OnClick", "MenuButton_OnClick",
// "ReplayButton_OnClick" and "ChangeStatusAudioButton_OnClick" (with the button's object).
class PauseGameDialog : public DialogController {
  public:
    Ref<GameObject> statusSoundLabel;  // "StatusSoundLabel": shown while the sound effects are on
    Ref<GameObject> statusMusicLabel;  // "StatusMusicLabel": shown while the music is on

    // Shows each status label exactly while its channel is on, and the switch's cross ("X")
    // while it is off.
    void SetSetting();
    void ResumeButton_OnClick();
    void MenuButton_OnClick();
    void ReplayButton_OnClick();
    // "BGSoundButton" toggles the sound effects, "BGMusicButton" the music.
    void ChangeStatusAudioButton_OnClick(GameObject* go);

    void AssignObjects() override;
    void OnAwake() override;
    void OnStart() override { SetSetting(); }
    // Back resumes: closing without the resume would leave the battle frozen.
    void OnBack() override { ResumeButton_OnClick(); }
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
