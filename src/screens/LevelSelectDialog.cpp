/*
 * Takes the player from a chosen level to its battle, in the easy or the hard version. OnOpen
 * copies the level from Config and dresses the hard button; Easy and Hard both lead to Choose,
 * which flies the dialog out and has Play called from the closing callback. PlayLevel is static so
 * that it can be used without a dialog, and it checks for a running scene change, the level and
 * the energy in that order. Master::isHardMode carries the chosen version beyond this dialog.
 */
#include "screens/LevelSelectDialog.h"

#include <spdlog/spdlog.h>

#include "battle/Config.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/Transition.h"
#include "screens/UIController.h"
#include "screens/UIControllerMenu.h"

namespace hl {

namespace {

constexpr float kFlyOut = 0.25f;
constexpr float kNoticeTime = 0.5f;
constexpr float kRefillTime = 0.3f;

// Prefers the menu's controller and falls back to the general one where there is no menu.
UIController* MenuOrScreen() {
    if (UIControllerMenu* menu = Master::UIMenu.Get()) return menu;
    return Master::UI.Get();
}

}  // namespace

void LevelSelectDialog::AssignObjects() {
    GameObject* title = Master::GetChildByName(&gameObject(), "Title");
    levelTitleLabel = Ref<Label>(title ? title->GetComponent<Label>() : nullptr);
    if (!levelTitleLabel) spdlog::error("LevelSelectDialog: no label \"Title\"");
}

void LevelSelectDialog::OnOpen(const std::vector<std::string>& /*agruments*/,
                               std::function<void()> /*onCloseComplete*/) {
    Config* config = Config::instance.Get();
    if (!config) spdlog::error("LevelSelectDialog: no Config remembers the level pressed");
    levelIndex = config ? config->levelIndex : 0;
    if (Label* label = levelTitleLabel.Get()) label->text = "Level " + std::to_string(levelIndex);
    ShowHardLock(!IsHardModeOpen());
}

// The hard button looks locked (grey, a padlock, what opens it) until every level is won.
void LevelSelectDialog::ShowHardLock(bool locked) {
    GameObject* self = &gameObject();
    auto show = [self](const char* name, bool shown) {
        if (GameObject* part = Master::GetChildByName(self, name)) part->SetActive(shown);
    };
    // Exactly one of the two hints is visible, whichever way the lock stands.
    show("HardHint", !locked);
    show("HardLockHint", locked);
    if (GameObject* button = Master::GetChildByName(self, "HardButton")) {
        if (Picture* picture = button->GetComponent<Picture>())
            picture->picture = locked ? "Textures/UI/Button_Grey" : "Textures/UI/Button_Red";
        if (GameObject* lock = Master::GetChildByName(button, "Lock")) lock->SetActive(locked);
        if (GameObject* icon = Master::GetChildByName(button, "Icon")) icon->SetActive(!locked);
    }
    GameObject* hint = Master::GetChildByName(self, "HardLockHint");
    LevelDataController* levels = Master::LevelData.Get();
    if (Label* label = hint ? hint->GetComponent<Label>() : nullptr; label && levels)
        label->text = "Win all " + std::to_string(levels->LastLevelOfGame()) + " levels first";
}

// Missing level data counts as locked. With 30 levels in the game, a lastLevel of 29 keeps hard
// mode shut and 30 opens it.
bool LevelSelectDialog::IsHardModeOpen() {
    LevelDataController* levels = Master::LevelData.Get();
    return levels && levels->lastLevel >= levels->LastLevelOfGame();
}

void LevelSelectDialog::Easy() {
    if (isChosen) return;
    Master::PlaySoundButtonClick();
    Choose(false);
}

void LevelSelectDialog::Hard() {
    if (isChosen) return;
    Master::PlaySoundButtonClick();
    LevelDataController* levels = Master::LevelData.Get();
    spdlog::info("lastlevel = {}", levels ? levels->lastLevel : 0);
    spdlog::info("totallevel = {}", levels ? levels->totalLevel : 0);
    // The grey look does not stop the press, so the lock is enforced here. isChosen is still false
    // on this path, which leaves Easy usable after the notice.
    if (!IsHardModeOpen()) {
        if (UIController* ui = Master::UI.Get())
            ui->ShowDialog(kHardModeCheck, kNoticeTime, {}, nullptr, nullptr,
                           ShowDialogType::FromTop, true, false, true);
        return;
    }
    Choose(true);
}

void LevelSelectDialog::Choose(bool hard) {
    UIController* ui = MenuOrScreen();
    // Leaves before isChosen is set, so a press that found no controller does not block the next
    // one.
    if (!ui) return;
    isChosen = true;
    // The callback belongs to a dialog that is being closed, so it holds a Ref and checks it
    // before calling Play.
    Ref<LevelSelectDialog> self(this);
    ui->CloseDialog(
        &gameObject(), kFlyOut,
        [self] {
            if (LevelSelectDialog* dialog = self.Get()) dialog->Play();
        },
        CloseDialogType::ToTop, true, false, true);
    // Written for easy choices too; otherwise a hard choice made earlier would carry over to this
    // level.
    Master::isHardMode = hard;
}

void LevelSelectDialog::Play() {
    if (GameObject* tutorialRoot = Master::tutorial.Get()) tutorialRoot->SetActive(true);
    PlayLevel(levelIndex);
}

void LevelSelectDialog::PlayLevel(int level) {
    // Tested first, so that a second request during a scene change neither starts another load nor
    // opens the refill dialog.
    if (Transition::FindRunning()) {
        spdlog::warn("level {}: a scene change is already under way; ignored", level);
        return;
    }
    LevelDataController* levels = Master::LevelData.Get();
    if (levels && !levels->GetLevelDataByIndex(level)) return;  // logged by the catalogue
    StatsController* stats = Master::Stats.Get();
    // Missing statistics are treated like empty energy and lead to the refill dialog. The energy
    // is only tested here, not taken.
    if (stats && stats->Energy() > 0) {
        // The build-unit lesson continues here once the tutorial exists.
        auto load = [level] {
            // Set together with the load, so currentLevel keeps its old value while the doors are
            // still closing. The level is captured by value because this may run after PlayLevel
            // has returned.
            LevelDataController::currentLevel = level;
            Engine::Get().LoadScene("Play");
        };
        if (UIController* ui = Master::UI.Get())
            ui->Transition(load, nullptr, 0.6f, 0.2f);
        else
            load();
        return;
    }
    // The level travels along as text, so the refill dialog knows which level the player was
    // heading for.
    if (UIController* ui = MenuOrScreen())
        ui->ShowDialog(UIController::Dialog::ListDialogs::FillEnergyDialog, kRefillTime,
                       {"GoToLevel", std::to_string(level)}, nullptr, nullptr,
                       ShowDialogType::FromTop, true, false, true);
}

bool LevelSelectDialog::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "Easy") {
        Easy();
        return true;
    }
    if (name == "Hard") {
        Hard();
        return true;
    }
    if (name == "Play") {
        Play();
        return true;
    }
    // "Close" is not handled above and reaches the base class this way.
    return DialogController::OnMessage(name, arg);
}

}  // namespace hl
