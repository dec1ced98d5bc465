/*
 * Carries a dialog from creation to its closing. Awake and Start run the virtual hooks in a fixed
 * order, so a subclass fills in those hooks. Close only chooses the callback and passes the object
 * to the screen controller, which performs the fly-out.
 */
#include "screens/DialogController.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"

namespace hl {

void DialogController::Awake() {
    AssignObjects();
    OnAwake();
}

void DialogController::Start() {
    if (isAutoPlaySound) PlayShowHideSound();
    ShowBannerAd();
    OnStart();
}

void DialogController::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

void DialogController::OnOpen(const std::vector<std::string>& agruments,
                              std::function<void()> onCloseComplete) {
    this->onCloseComplete = std::move(onCloseComplete);
}

void DialogController::Close(std::function<void()> onComplete) {
    PlayShowHideSound();
    // The stored callback is copied, not moved, so onCloseComplete stays set after this call. With
    // neither callback given, an empty function is passed on.
    std::function<void()> callback = onComplete ? std::move(onComplete) : onCloseComplete;
    UIController* ui = Master::UI.Get();
    if (!ui) {
        // Without a controller the dialog stays where it is and the callback does not run; the
        // sound has already played.
        spdlog::error("dialog '{}' cannot close: no screen controller is registered",
                      gameObject().name);
        return;
    }
    ui->CloseDialog(&gameObject(), 0.4f, std::move(callback), CloseDialogType::ToTop, true, false,
                    true);
}

void DialogController::OnBack() {
    if (isClosableByBack) Close();
}

void DialogController::PlayShowHideSound() {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_showHideDialog", 0.3f);
}

Panel* DialogController::PanelOf(GameObject* dialog) {
    if (!dialog) return nullptr;
    if (Panel* p = dialog->GetComponent<Panel>()) return p;
    return dialog->GetComponentInChildren<Panel>(true);
}

bool DialogController::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "Close") {
        Close();
        return true;
    }
    return false;
}

}  // namespace hl
