/*
 * Decides when to ask for a rating, shows the dialog and handles the answer. The caller's
 * continuation goes into ShowDialog when the dialog is due and otherwise runs directly. Following
 * the request sets a flag in both Prefs and the loaded stats, and that flag ends later prompts.
 */
#include "screens/RatingDialog.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "platform/store/Prefs.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"

namespace hl {

// The base Start reads this flag on the first frame, after OnAwake. Close ignores it, so the
// show/hide sound still plays on the way out.
void RatingDialog::OnAwake() { isAutoPlaySound = false; }

void RatingDialog::OnOpen(const std::vector<std::string>& agruments,
                          std::function<void()> onCloseComplete) {
    this->onCloseComplete = std::move(onCloseComplete);
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_specialDialog");
}

void RatingDialog::YesButton_OnClick() {
    Prefs::SetInt("isClickedRating", 1);
    Prefs::Save();
    // The stats read the flag only when they load; without this the prompt would come back in
    // the same session.
    if (StatsController* stats = Master::Stats.Get()) stats->isClickedRating = true;
    if (Master* master = Master::instance.Get())
        SystemBrowser::Open(master->platform == Platform::Android ? master->linkGooglePlay
                                                                  : master->linkAppStore);
    Close();
}

bool RatingDialog::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "YesButton_OnClick") {
        YesButton_OnClick();
        return true;
    }
    return DialogController::OnMessage(name, arg);
}

bool IsRatingDialogDue(int timesLevelComplete, int interval, bool isClickedRating) {
    if (isClickedRating) return false;
    // Keeps the modulo below from dividing by zero.
    if (interval == 0) return timesLevelComplete == 0;
    // With an interval of 5, counts 0, 5 and 10 are due, while 7 leaves 2 and is not. A count of 0
    // is due for any interval.
    return timesLevelComplete % interval == 0;
}

void ShowRatingDialogIfDue(Master& master, std::function<void()> actionAfterClose) {
    StatsController* stats = Master::Stats.Get();
    UIController* ui = Master::UI.Get();
    bool due = stats && IsRatingDialogDue(stats->TimesLevelComplete(),
                                          master.timesLevelCompleteToShowRatingDialog,
                                          stats->isClickedRating);
    if (due && ui) {
        // actionAfterClose is passed without std::move because the fallback at the end still needs
        // it when no dialog comes back.
        GameObject* dialog = ui->ShowDialog(
            UIController::Dialog::ListDialogs::RatingDialog, 0.3f, {}, nullptr, actionAfterClose,
            DialogController::ShowDialogType::FromTop, true, false, true);
        if (dialog) return;
        // The continuation must still run when the dialog cannot open.
        spdlog::error("the rating dialog could not open; continuing without it");
    }
    if (actionAfterClose) actionAfterClose();
}

}  // namespace hl
