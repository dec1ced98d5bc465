/*
 * Runs the title screen: it binds the two audio switch pictures below the UI root, starts the menu
 * music and answers the buttons. Presses arrive as named messages in OnMessage, which unpacks the
 * pressed object and passes it to a click handler. The crosses have no state of their own here:
 * SetSettings derives them from the audio controller's flags, so it has to run after whatever
 * changes those flags.
 */
#include "screens/UIControllerFirstMenu.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"

namespace hl {

namespace {

Picture* BindPicture(GameObject* root, const char* name) {
    GameObject* part = root ? Master::GetChildByName(root, name) : nullptr;
    Picture* picture = part ? part->GetComponent<Picture>() : nullptr;
    if (!picture) spdlog::error("title screen: no picture named \"{}\" below the UI root", name);
    return picture;
}

// A null picture or a missing child "X" is skipped, so the screen still works with an incomplete
// scene.
void ShowCross(Picture* picture, bool shown) {
    if (!picture) return;
    if (GameObject* cross = Master::GetChildByName(&picture->gameObject(), "X"))
        cross->SetActive(shown);
}

}  // namespace

void UIControllerFirstMenu::OnAwake() {
    registry::PublishFillIfEmpty(Master::UI, static_cast<UIController*>(this));
    soundTexture = Ref<Picture>(BindPicture(uiRoot.Get(), "Sound"));
    musicTexture = Ref<Picture>(BindPicture(uiRoot.Get(), "Music"));
}

void UIControllerFirstMenu::OnStart() {
    if (AudioController* audio = Master::Audio.Get())
        audio->PlayBackgroundMusic("bg_menu", 1.0f, false);
    // The pictures were bound in OnAwake, so the crosses can take their first state here.
    SetSettings();
}

void UIControllerFirstMenu::SetSettings() {
    AudioController* audio = Master::Audio.Get();
    if (!audio) return;
    ShowCross(soundTexture.Get(), !audio->isSoundOn);
    ShowCross(musicTexture.Get(), !audio->isBackgroundMusicOn);
}

void UIControllerFirstMenu::Button_OnClick(GameObject* go) {
    Master::PlaySoundButtonClick();
    if (!go) return;
    Master* master = Master::instance.Get();
    // Without a Master this reads as Android, but both store branches also require a Master, so
    // the default picks no link by itself.
    const bool android = !master || master->platform == Platform::Android;
    if (go->name == "Button_Play") {
        Transition([] { Engine::Get().LoadScene("Menu"); }, nullptr, 0.6f, 0.2f);
    } else if (go->name == "Button_Rate") {
        if (master) SystemBrowser::Open(android ? master->linkGooglePlay : master->linkAppStore);
    } else if (go->name == "Button_More") {
        if (master)
            SystemBrowser::Open(android ? master->linkGooglePlayDeveloperStore
                                        : master->linkAppsStoreDeveloperStore);
    } else if (go->name == "Button_Exit") {
        OpenExitDialog();
    }
}

void UIControllerFirstMenu::OnBack() { OpenExitDialog(); }

void UIControllerFirstMenu::OpenExitDialog() {
    ShowDialog(Dialog::ListDialogs::ExitGameDialog, 0.4f, {}, nullptr, nullptr,
               DialogController::ShowDialogType::FromTop, true, false, true);
}

void UIControllerFirstMenu::ToggleAudioSettingButton_OnClick(GameObject* go) {
    // The toggle comes first because SetSettings reads the flag it changes: pressing "Sound" while
    // sound is on turns isSoundOn false, and the cross then appears.
    ToggleAudioSwitch(go, "Sound", "Music");
    SetSettings();
}

bool UIControllerFirstMenu::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "Button_OnClick") {
        Button_OnClick(ArgAs<GameObject*>(arg, nullptr));
        return true;
    }
    if (name == "ToggleAudioSettingButton_OnClick") {
        ToggleAudioSettingButton_OnClick(ArgAs<GameObject*>(arg, nullptr));
        return true;
    }
    return UIController::OnMessage(name, arg);
}

}  // namespace hl
