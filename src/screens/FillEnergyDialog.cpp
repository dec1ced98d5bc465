/*
 * Sells a refill of the energy bar and then sends the player on. OnOpen fixes the price and keeps
 * the arguments; the button handlers settle the purchase at once but leave any change of panel or
 * scene to the callback given to Close. isAnswered is shared by the use and close handlers, so the
 * first of them to run decides the outcome. Scene loads that follow a refill go through
 * LoadBehindDoors.
 */
#include "screens/FillEnergyDialog.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "battle/GameplayController.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"
#include "screens/UIControllerMenu.h"

namespace hl {

namespace {

constexpr float kTransitionTime = 0.6f;
constexpr float kTransitionDelay = 0.2f;
constexpr int kShopPanel = 4;

// Behind the doors of the current screen; at once without one.
void LoadBehindDoors(std::function<void()> load) {
    // The load is moved into the closure because the transition calls it later, after this
    // function has returned. Time is set back to normal first, since a battle may have been frozen
    // under the dialog and the time scale is global.
    auto halfway = [load = std::move(load)] {
        Time::timeScale = 1.0f;
        load();
    };
    if (UIController* ui = Master::UI.Get())
        ui->Transition(halfway, nullptr, kTransitionTime, kTransitionDelay);
    else
        halfway();
}

}  // namespace

void FillEnergyDialog::AssignObjects() {
    GameObject* value = Master::GetChildByName(&gameObject(), "GemValue");
    gemLabel = Ref<Label>(value ? value->GetComponent<Label>() : nullptr);
    if (!gemLabel) spdlog::error("FillEnergyDialog: no label \"GemValue\"");
    GameObject* owned = Master::GetChildByName(&gameObject(), "OwnedGems");
    ownedGemsLabel = Ref<Label>(owned ? owned->GetComponent<Label>() : nullptr);
}

void FillEnergyDialog::OnOpen(const std::vector<std::string>& agruments,
                              std::function<void()> /*onCloseComplete*/) {
    this->agruments = agruments;
    StatsController* stats = Master::Stats.Get();
    // The price covers just the missing points: with a maximum of 30, 12 left and 2 gems a point,
    // 18 points cost 36 gems. A full bar costs 0.
    energyNeedToFill = stats ? stats->MaxEnergy() - stats->Energy() : 0;
    gemRequire = stats ? energyNeedToFill * stats->GemPerEnergy() : 0;
    if (Label* label = gemLabel.Get()) label->text = std::to_string(gemRequire);
    if (Label* label = ownedGemsLabel.Get())
        label->text = "You have " + std::to_string(stats ? stats->Gem() : 0) + " gems";
    // Say beforehand where the button leads when the gems fall short.
    if (GameObject* hint = Master::GetChildByName(&gameObject(), "ShortOfGems"))
        hint->SetActive(!stats || stats->Gem() < gemRequire);
}

void FillEnergyDialog::UseGemButton_OnClick() {
    if (isAnswered) return;
    isAnswered = true;
    StatsController* stats = Master::Stats.Get();
    // The same test as for the "ShortOfGems" hint, so the hint and the button agree. Gems equal to
    // the price are enough: 36 gems pay a price of 36 and leave 0.
    if (!stats || stats->Gem() < gemRequire) {
        Master::PlaySoundButtonClick();
        Close([] {
            if (UIControllerMenu* menu = Master::UIMenu.Get()) {
                menu->OpenPanel(kShopPanel, "", true);
                return;
            }
            // Set before GoToMenu, because the menu is not there to be told directly; the panel
            // number has to be waiting when it loads.
            Master::defaultPanelMenu = kShopPanel;
            if (GameplayController* gameplay = Master::Gameplay.Get()) gameplay->GoToMenu();
        });
        return;
    }
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_buy");
    // Both changes are made before the dialog closes, so the scene loaded afterwards meets the
    // full bar. The charge is the price worked out in OnOpen, the one on the label.
    stats->SetEnergy(stats->MaxEnergy());
    stats->SetGem(stats->Gem() - gemRequire);
    // The arguments are captured by value rather than through this, so the callback does not need
    // the dialog to be alive.
    Close([args = agruments] {
        if (args.empty()) return;
        spdlog::info("energy refilled; continuing: {}", args[0]);
        if (args[0] == "ReplayScene") {
            LoadBehindDoors([] { Engine::Get().LoadScene(Engine::Get().ActiveSceneName()); });
        } else if (args[0] == "GoToLevel") {
            int level = 0;
            const std::string text = args.size() > 1 ? args[1] : std::string();
            // The whole text must be a number: "12" gives 12, while "12a" stops before its end and
            // an empty text yields an error code, and neither loads a level.
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
            if (ec != std::errc() || ptr != text.data() + text.size()) {
                spdlog::error("FillEnergyDialog: level '{}' is not a number", text);
                return;
            }
            LoadBehindDoors([level] {
                // The level is chosen before the scene load is requested, so that "Play" starts
                // with the new number.
                if (LevelDataController* levels = Master::LevelData.Get())
                    levels->currentLevel = level;
                Engine::Get().LoadScene("Play");
            });
        }
    });
}

void FillEnergyDialog::CloseButton_OnClick() {
    if (isAnswered) return;
    isAnswered = true;
    Close([] {
        // Outside a battle there is no gameplay controller, and closing is all that happens.
        if (GameplayController* gameplay = Master::Gameplay.Get()) gameplay->GoToMenu();
    });
}

bool FillEnergyDialog::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "UseGemButton_OnClick") {
        UseGemButton_OnClick();
        return true;
    }
    if (name == "CloseButton_OnClick") {
        CloseButton_OnClick();
        return true;
    }
    if (name == "InviteFriendButton_OnClick") {
        InviteFriendButton_OnClick();
        return true;
    }
    return DialogController::OnMessage(name, arg);
}

}  // namespace hl
