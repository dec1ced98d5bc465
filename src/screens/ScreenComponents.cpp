/*
 * Connects the data and menu code to the screens and makes the screen components known by name.
 * RegisterScreenComponents first fills static hooks, through which the unlock checks, the rating
 * request and the menu's buttons reach code they do not have to include. It then registers the
 * component types, with dialogs going through RegisterDialog so that they share the same settable
 * fields. The unlock and rating hooks carry a continuation, and the unlock helpers here run it
 * even when their dialog cannot open, so the chain after a battle does not stall.
 */
#include "screens/ScreenComponents.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <string>
#include <utility>

#include "battle/Config.h"
#include "core/Master.h"
#include "data/FreeRewardController.h"
#include "data/QuestDataController.h"
#include "data/SkillDataController.h"
#include "data/UnitDataController.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/DialogController.h"
#include "screens/EndingController.h"
#include "screens/EnemyInfoDialog.h"
#include "screens/ExitGameDialog.h"
#include "screens/FillEnergyDialog.h"
#include "screens/FreeRewardDialog.h"
#include "screens/GotRewardDialog.h"
#include "screens/LevelCompleteDialog.h"
#include "screens/LevelSelectDialog.h"
#include "screens/LibraryPanelController.h"
#include "screens/NewSkillUnlockDialog.h"
#include "screens/NewUnitUnlockDialog.h"
#include "screens/PauseGameDialog.h"
#include "screens/QuestPanelController.h"
#include "screens/RatingDialog.h"
#include "screens/SkillPanelController.h"
#include "screens/Transition.h"
#include "screens/UIControllerFirstMenu.h"
#include "screens/UIControllerGameplay.h"
#include "screens/UIControllerMenu.h"
#include "screens/UnitPanelController.h"
#include "screens/menu/ButtonController.h"
#include "screens/menu/HomePanelController.h"
#include "screens/menu/LevelButton.h"

namespace hl {

namespace {
// Settings every dialog type shares.
template <class T>
void RegisterDialog(ComponentRegistry& r, const std::string& name) {
    // The field pointers name members of DialogController, so T has to derive from it. A type
    // registered with plain Register does not get these four fields.
    r.Register<T>(name)
        .Field("isAutoPlaySound", &DialogController::isAutoPlaySound)
        .Field("isShowBannerAd", &DialogController::isShowBannerAd)
        .Field("bannerAdPosition", &DialogController::bannerAdPosition)
        .Field("isClosableByBack", &DialogController::isClosableByBack);
}

// The scene's screen controller (the battle screen after a win) opens the dialog; the unlock
// chain goes on at once when it cannot.
void ShowUnlockDialog(const std::string& dialogName, const std::string& ids,
                      std::function<void()> actionAfterClose) {
    if (UIController* ui = Master::UI.Get()) {
        // The ids travel as one string, the dialog's single argument. The continuation is copied
        // rather than moved, because it is still needed below if ShowDialog reports failure.
        if (ui->ShowDialog(dialogName, 0.3f, {ids}, nullptr, actionAfterClose,
                           DialogController::ShowDialogType::FromTop, true, false, true)) {
            // From here the dialog owns the continuation; running it here too would advance the
            // chain twice.
            return;
        }
    }
    spdlog::error("the dialog '{}' for '{}' could not open; continuing without it", dialogName,
                  ids);
    // Reached with no screen controller or a refused dialog. An empty function must not be called,
    // hence the test.
    if (actionAfterClose) actionAfterClose();
}
void ShowNewUnitUnlockDialog(const std::string& unitIDs, std::function<void()> actionAfterClose) {
    ShowUnlockDialog(UIController::Dialog::ListDialogs::NewUnitUnlockDialog, unitIDs,
                     std::move(actionAfterClose));
}
void ShowNewSkillUnlockDialog(const std::string& skillIDs, std::function<void()> actionAfterClose) {
    ShowUnlockDialog(UIController::Dialog::ListDialogs::NewSkillUnlockDialog, skillIDs,
                     std::move(actionAfterClose));
}
}  // namespace

// Has to run before scenes or templates that name these components are built, and before a hook is
// used. Running it again assigns the same hooks.
void RegisterScreenComponents() {
    Master::ratingDialogHook = &ShowRatingDialogIfDue;
    UnitDataController::newUnitUnlockDialogHook = &ShowNewUnitUnlockDialog;
    SkillDataController::newSkillUnlockDialogHook = &ShowNewSkillUnlockDialog;
    // The skill check takes over `next`, and without a skill catalogue `next` runs directly, so
    // the level-complete flow goes on either way.
    LevelCompleteDialog::skillUnlockCheck = [](std::function<void()> next) {
        if (SkillDataController* skills = Master::SkillData.Get())
            skills->CheckSkillUnlock(std::move(next));
        else if (next)
            next();
    };
    // Reads the static when the menu asks, not once at registration, so a later change to the
    // level is seen.
    HomePanelController::Features::levelCanGetFreeReward = [] {
        return FreeRewardController::levelCanGetFreeReward;
    };
    HomePanelController::Features::isCanGetFreeReward = &FreeRewardController::IsCanGetFreeReward;
    // With no quest controller the answer is false, so the menu sees no finished quest.
    HomePanelController::Features::isHaveQuestComplete = [] {
        QuestDataController* quests = Master::QuestData.Get();
        return quests && quests->isHaveQuestComplete();
    };
    // Config is looked up at the time of the click, because the instance may change or be absent
    // between scenes. Without one the click is logged and opens nothing.
    LevelButton::openSelectedPanel = [](int level) {
        if (Config* config = Config::instance.Get())
            config->OpenSelectedPanel(level);
        else
            spdlog::error("level {}: the menu has no level selection (Config) to open", level);
    };
    auto& r = ComponentRegistry::Get();
    r.Register<UIControllerFirstMenu>("UIControllerFirstMenu");
    // `panels` is filled by name from the scene data. Its order matters, as the quest code picks
    // its panel out of the list by index.
    r.Register<UIControllerMenu>("UIControllerMenu").Field("panels", &UIControllerMenu::panels);
    r.Register<Transition>("Transition");
    // The main menu's home panel and its level map.
    r.Register<HomePanelController>("HomePanelController");
    r.Register<LevelButton>("LevelButton");
    r.Register<ButtonController>("ButtonController");
    RegisterGameplayScreenComponents();
    // The base type is registered too, so a template can use a plain dialog that has no class of
    // its own.
    RegisterDialog<DialogController>(r, "DialogController");
    RegisterDialog<ExitGameDialog>(r, "ExitGameDialog");
    RegisterDialog<RatingDialog>(r, "RatingDialog");
    // The battle's result and its notices.
    RegisterDialog<LevelCompleteDialog>(r, "LevelCompleteDialog");
    RegisterDialog<GotRewardDialog>(r, "GotRewardDialog");
    RegisterDialog<FreeRewardDialog>(r, "FreeRewardDialog");
    r.Register<QuestPanelController>("QuestPanelController");
    // The row component must be registered along with its panel: the panel instantiates the row
    // template and looks for this type on the new object to fill it.
    r.Register<QuestItemController>("QuestItemController");
    RegisterDialog<NewUnitUnlockDialog>(r, "NewUnitUnlockDialog");
    RegisterDialog<NewSkillUnlockDialog>(r, "NewSkillUnlockDialog");
    // The pause and the energy refill.
    RegisterDialog<PauseGameDialog>(r, "PauseGameDialog");
    RegisterDialog<FillEnergyDialog>(r, "FillEnergyDialog");
    // The road into a battle and out of the game.
    RegisterDialog<LevelSelectDialog>(r, "LevelSelectDialog");
    r.Register<EndingController>("EndingController");
    // The menu's unit, skill and library panels and the enemy details.
    r.Register<UnitPanelController>("UnitPanelController");
    r.Register<UnitSelectButtonController>("UnitSelectButtonController");
    r.Register<UpgradeUnitButton>("UpgradeUnitButton");
    r.Register<SkillPanelController>("SkillPanelController");
    // Registered apart from the panel because it sits on the buy buttons and finds its panel
    // through its parents when clicked.
    r.Register<UpgradeSkillButton>("UpgradeSkillButton");
    r.Register<LibraryPanelController>("LibraryPanelController");
    r.Register<EnemyCard>("EnemyCard");
    RegisterDialog<EnemyInfoDialog>(r, "EnemyInfoDialog");
}

}  // namespace hl
