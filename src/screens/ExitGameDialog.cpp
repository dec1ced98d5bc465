/*
 * Turns the two kinds of answer to the quit question into a delayed quit request or a plain close;
 * other messages fall through to the base dialog.
 */
#include "screens/ExitGameDialog.h"

#include "core/Master.h"
#include "platform/scene/Engine.h"

namespace hl {

namespace {
constexpr float kQuitDelay = 1.0f;
}

void ExitGameDialog::Button_Onclick(GameObject* go) {
    Master::PlaySoundButtonClick();
    // A message without an object leaves go null and counts as a refusal.
    if (go && go->name == "Button_Yes") {
        // Captures nothing, so it can run after this dialog is gone.
        auto quit = [] { Engine::Get().RequestQuit(); };
        // Without a registry object to host it, the quit still has to come.
        if (Master::WaitAndDo(kQuitDelay, quit) == 0)
            Engine::Get().scheduler().Add(nullptr, Scheduler::Kind::Unhosted, TimeMode::Scaled,
                                          kQuitDelay, quit);
        return;
    }
    Close();
}

bool ExitGameDialog::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "Button_Onclick") {
        Button_Onclick(ArgAs<GameObject*>(arg, nullptr));
        return true;
    }
    return DialogController::OnMessage(name, arg);
}

}  // namespace hl
