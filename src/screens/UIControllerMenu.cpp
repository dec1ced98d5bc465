/*
 * Shows one main-menu panel at a time and keeps the top bar in step with the player's stats. Panel
 * buttons and Back lead to OpenPanel, which records the index and then calls ShowPanel, either
 * directly or from the halfway callback of a transition. OnUpdate rewrites stars, gems and energy
 * from Master::Stats, so code that changes them need not notify this screen. Back goes from
 * another panel to panel 0, and from panel 0 to the title scene.
 */
#include "screens/UIControllerMenu.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/StatsController.h"
#include "core/TouchController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/TutorialController.h"

namespace hl {

namespace {

GameObject* Part(GameObject* root, const char* name) { return ScreenPart(root, "main menu", name); }

Label* LabelPart(GameObject* root, const char* name) {
    return ScreenLabel(root, "main menu", name);
}

void SetText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.Get()) l->text = std::move(text);
}

void SetShown(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace

// Negative input counts as zero and gives "00:00". Up to 599 seconds the minutes get a leading
// zero: 65 gives "01:05" and 599 gives "09:59", while 600 gives "10:00". Minutes are not folded
// into hours, so 6000 gives "100:00".
std::string UIControllerMenu::FormatCountdown(int seconds) {
    int t = seconds < 0 ? 0 : seconds;
    int m = t / 60;
    int s = t - 60 * m;
    std::string text = t <= 599 ? "0" : "";
    text += std::to_string(m);
    text += s <= 9 ? ":0" : ":";
    text += std::to_string(s);
    return text;
}

void UIControllerMenu::OnAwake() {
    TutorialController::Ensure();
    registry::PublishFillIfEmpty(Master::UI, static_cast<UIController*>(this));
    Master::UIMenu = Ref<UIControllerMenu>(this);
    Master::UIGameplay.Reset();
    TouchController::menuUICamera = camera;
    SceneCameras::menuUI = camera;

    GameObject* root = uiRoot.Get();
    starLabel = Ref<Label>(LabelPart(root, "StarLabel"));
    gemLabel = Ref<Label>(LabelPart(root, "GemLabel"));
    energyLabel = Ref<Label>(LabelPart(root, "EnergyLabel"));
    backButton = Ref<GameObject>(Part(root, "BackButton"));
    titlePanel = Ref<Label>(LabelPart(root, "TitleUpperBar"));
    timeCountdownEnergyLabel = Ref<Label>(LabelPart(root, "TimeCountdownEnergy"));
    plusEnergyButton = Ref<GameObject>(Part(root, "PlusEnergyButton"));
}

void UIControllerMenu::OnStart() {
    // The battle's pause button sets this shared scale to 0, so the menu restores normal speed for
    // itself.
    Time::timeScale = 1.0f;
    // Each panel is switched on once, and OpenPanel then hides all but the chosen one. The order
    // matters: the other way round, every panel would stay visible.
    for (const Ref<GameObject>& panel : panels) SetShown(panel.Get(), true);
    OpenPanel(Master::defaultPanelMenu, "", false);
    // The requested start panel is used once. Resetting it makes the next visit open panel 0
    // unless something sets it again.
    Master::defaultPanelMenu = 0;
    if (AudioController* audio = Master::Audio.Get())
        audio->PlayBackgroundMusic("bg_menu", 1.0f, false);
    if (TutorialController* tutorial = Master::Tutorial.Get())
        tutorial->CheckAndFinishTutorial(TutorialsIndex::UpgradeUnitInGameplay);
}

void UIControllerMenu::OnUpdate() {
    StatsController* stats = Master::Stats.Get();
    if (!stats) return;
    SetText(starLabel, std::to_string(stats->Star()));
    SetText(gemLabel, std::to_string(stats->Gem()));
    SetText(energyLabel,
            std::to_string(stats->Energy()) + "/" + std::to_string(stats->MaxEnergy()));
    // At 3/5 the countdown and the plus button show; at 5/5 or above both are hidden, and the
    // countdown text is left as it was.
    const bool refilling = stats->Energy() < stats->MaxEnergy();
    if (refilling)
        SetText(timeCountdownEnergyLabel, FormatCountdown(stats->timeRemainingCountdownEnergy));
    if (Label* l = timeCountdownEnergyLabel.Get()) SetShown(&l->gameObject(), refilling);
    SetShown(plusEnergyButton.Get(), refilling);
}

// ---------------------------------------------------------------- panels

void UIControllerMenu::OpenPanel(int index, const std::string& titlePanelStr, bool isTransition) {
    // Set before the transition runs, so OnBack already judges by the panel being opened while the
    // old one is still visible.
    currentPanel = index;
    if (!isTransition) {
        ShowPanel(index, titlePanelStr);
        return;
    }
    // The callback runs later, so it holds a Ref in case the menu is gone by then, and its own
    // copy of the title, since the reference parameter may no longer be valid.
    Ref<UIControllerMenu> ref(this);
    Transition(
        [ref, index, titlePanelStr] {
            if (UIControllerMenu* menu = ref.Get()) menu->ShowPanel(index, titlePanelStr);
        },
        nullptr, 0.6f, 0.2f);
}

void UIControllerMenu::ShowPanel(int index, const std::string& titlePanelStr) {
    // Hiding everything first means no caller has to know which panel was open. The chosen panel
    // is activated before it receives "OnOpen".
    for (const Ref<GameObject>& panel : panels) SetShown(panel.Get(), false);
    if (index >= 0 && static_cast<size_t>(index) < panels.size()) {
        if (GameObject* shown = panels[index].Get()) {
            shown->SetActive(true);
            shown->SendMessage("OnOpen");
        }
    } else if (!panels.empty()) {
        // An index out of range leaves all panels hidden and is logged; a menu without panels is
        // passed over silently.
        spdlog::error("main menu: no panel {} (the menu has {})", index, panels.size());
    }
    if (!titlePanelStr.empty()) {
        SetText(titlePanel, titlePanelStr);
    } else {
        // Without an explicit title the text comes from titleOfPanel, and an index with no entry
        // there blanks the title instead of keeping the last panel's.
        auto it = titleOfPanel.find(index);
        SetText(titlePanel, it != titleOfPanel.end() ? it->second : std::string());
    }
}

void UIControllerMenu::OpenPanel_OnClick(GameObject* button) {
    Master::PlaySoundButtonClick();
    if (!button) return;
    // The numbers are positions in panels, so reordering that list means changing them here and
    // the shop index in GoToShopButton_OnClick. Index 0 has no button, as it is reached through
    // Back.
    static const std::map<std::string, int, std::less<>> kPanelButtons{{"UnitButton", 1},
                                                                       {"SkillButton", 2},
                                                                       {"QuestButton", 3},
                                                                       {"ShopButton", 4},
                                                                       {"LibraryButton", 5}};
    if (auto it = kPanelButtons.find(button->name); it != kPanelButtons.end()) {
        TutorialController* tutorial = Master::Tutorial.Get();
        // Opening the unit panel counts as a tutorial step only while the UpgradeStatsOfUnit
        // tutorial is running; at other times the button just opens the panel.
        if (it->second == 1 && tutorial && tutorial->isDoingTutorial &&
            tutorial->currentTutorialIndex == TutorialsIndex::UpgradeStatsOfUnit)
            tutorial->GoToNextStep(-1);
        OpenPanel(it->second, "", true);
    } else if (button->name == "BackButton") {
        OnBack();
    }
}

void UIControllerMenu::OnBack() {
    if (currentPanel != 0)
        OpenPanel(0, "", true);
    else
        GoToFirstMenu();
}

void UIControllerMenu::GoToShopButton_OnClick() {
    Master::PlaySoundButtonClick();
    // Passes its title explicitly, so this route shows "Shop" whatever titleOfPanel holds for
    // index 4.
    OpenPanel(4, "Shop", true);
}

void UIControllerMenu::FillFullEnergyButton_OnClick() {
    Master::PlaySoundButtonClick();
    ShowDialog(Dialog::ListDialogs::FillEnergyDialog, 0.4f, {}, nullptr, nullptr,
               DialogController::ShowDialogType::FromTop, true, false, true);
}

void UIControllerMenu::GoToFirstMenu() {
    Transition([] { Engine::Get().LoadScene("FirstMenu"); }, nullptr, 0.6f, 0.2f);
}

bool UIControllerMenu::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "OpenPanel_OnClick") {
        OpenPanel_OnClick(ArgAs<GameObject*>(arg, nullptr));
        return true;
    }
    if (name == "GoToShopButton_OnClick") {
        GoToShopButton_OnClick();
        return true;
    }
    if (name == "FillFullEnergyButton_OnClick") {
        FillFullEnergyButton_OnClick();
        return true;
    }
    return UIController::OnMessage(name, arg);
}

}  // namespace hl
