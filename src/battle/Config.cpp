/*
 * Starts levels from the menu and switches the battle between normal and double speed by writing
 * the global Time::timeScale. OpenSelectedPanel() stores the level index that PLay() reads later,
 * so the level comes before the difficulty. OnMessage() routes named messages to these same
 * methods, and isDobleSpeed keeps the chosen speed apart from timeScale for CheckSpeed().
 */
#include "battle/Config.h"

#include <spdlog/spdlog.h>

#include "battle/GameplayController.h"
#include "core/Master.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/LevelSelectDialog.h"
#include "screens/UIController.h"

namespace hl {

void Config::Awake() { instance = Ref<Config>(this); }

void Config::OpenSelectedPanel(int LevelIndex) {
    Master::PlaySoundButtonClick();
    levelIndex = LevelIndex;
    if (UIController* ui = Master::UI.Get())
        ui->ShowDialog(LevelSelectDialog::kTemplateName, 0.5f, {}, nullptr, nullptr,
                       DialogController::ShowDialogType::FromTop, true, false, true);
    else
        spdlog::error("level select for level {}: no screen controller to open it", LevelIndex);
}

void Config::OpenEasy() {
    spdlog::info("check");
    // Set before PLay(), so the level starts with the mode already chosen.
    Master::isHardMode = false;
    PLay();
}

void Config::OpenHard() {
    Master::isHardMode = true;
    PLay();
}

void Config::PLay() {
    spdlog::info("play");
    LevelSelectDialog::PlayLevel(levelIndex);
}

void Config::Start() {
    if (GameObject* button = speedButton.Get())
        speedText = Ref<Label>(button->GetComponentInChildren<Label>(true));
    isDobleSpeed = false;
}

void Config::SetText(const char* text) {
    if (Label* label = speedText.Get()) label->text = text;
}

void Config::ChangeSpeed() {
    // Every scale other than 1 counts as fast: 2 goes back to 1, and so does 0.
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
    // Goes by the flag, not by timeScale: a pause overwrites the scale but leaves the flag alone.
    if (isDobleSpeed)
        IncreaseSpeed();
    else
        DecreaseSpeed();
}

void Config::AutoWin() {
    Master::SetGameState(false, true);
    // The dialog opens through a zero wait hosted by this component, after the state change above.
    Master::WaitAndDo(
        0.0f, [] { GameplayController::OpenLevelCompleteDialog(); }, this);
}

bool Config::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "ChangeSpeed") {
        ChangeSpeed();
        return true;
    }
    if (name == "AutoWin") {
        AutoWin();
        return true;
    }
    if (name == "OpenSelectedPanel") {
        // A message without a usable level falls back to the one already stored.
        OpenSelectedPanel(ArgAs<int>(arg, levelIndex));
        return true;
    }
    if (name == "OpenEasy") {
        OpenEasy();
        return true;
    }
    if (name == "OpenHard") {
        OpenHard();
        return true;
    }
    return false;
}

void RegisterConfigComponents() {
    ComponentRegistry::Get()
        .Register<Config>("Config")
        .Field("speedButton", &Config::speedButton)
        .Field("levelIndex", &Config::levelIndex);
}

}  // namespace hl
