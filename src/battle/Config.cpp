#include "battle/Config.h"

#include "battle/GameplayController.h"
#include "core/Master.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace hl {

void Config::Start() {
    if (GameObject* button = speedButton.Get())
        speedText = Ref<Label>(button->GetComponentInChildren<Label>(true));
    isDobleSpeed = false;
}

void Config::SetText(const char* text) {
    if (Label* label = speedText.Get()) label->text = text;
}

void Config::ChangeSpeed() {
    if (Time::timeScale != 1.0f)
        DecreaseSpeed();
    else
        IncreaseSpeed();
}

void Config::IncreaseSpeed() {
    Time::timeScale = 2.0f;
    SetText("1X");
    isDobleSpeed = true;
}

void Config::DecreaseSpeed() {
    Time::timeScale = 1.0f;
    SetText("2X");
    isDobleSpeed = false;
}

void Config::CheckSpeed() {
    if (isDobleSpeed)
        IncreaseSpeed();
    else
        DecreaseSpeed();
}

void Config::AutoWin() {
    Master::SetGameState(false, true);
    Master::WaitAndDo(
        0.0f, [] { GameplayController::OpenLevelCompleteDialog(); }, this);
}

bool Config::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "ChangeSpeed") {
        ChangeSpeed();
        return true;
    }
    if (name == "AutoWin") {
        AutoWin();
        return true;
    }
    return false;
}

void RegisterConfigComponents() {
    ComponentRegistry::Get().Register<Config>("Config").Field("speedButton", &Config::speedButton);
}

}  // namespace hl
