/*
 * Runs a battle's result as a chain of timed steps. OnOpen freezes game time, DecideAndPay fills
 * the result members that the later steps only read, and ShowOutcome sets the banner. Once the
 * dialog has arrived, a victory goes through ShowStar, ShowReward and CheckUnlocksAndRating to
 * ShowAllButtons, while a defeat goes there directly. The buttons obey isCanClick, which is set at
 * the end of that chain and cleared again by CloseThen when the player leaves.
 */
#include "screens/LevelCompleteDialog.h"

#include <spdlog/spdlog.h>

#include "battle/GameplayController.h"
#include "battle/LevelController.h"
#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/RewardController.h"
#include "data/UnitDataController.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/GotRewardDialog.h"
#include "screens/TutorialController.h"
#include "screens/UIController.h"

namespace hl {

namespace {
// Seconds between the steps of a victory. With three stars they appear 0.1, 0.6 and 1.1 s after
// the dialog has arrived, the amounts at 1.8 s and the unlock check starts at 2.5 s.
constexpr float kFirstStarDelay = 0.1f;
constexpr float kNextStarDelay = 0.5f;
constexpr float kRewardDelay = 0.7f;
constexpr float kUnlockDelay = 0.7f;
constexpr float kButtonsHiddenY = -500.0f;
constexpr float kButtonsY = -240.0f;
constexpr float kButtonsTime = 0.2f;
// Stars that buy a first unit upgrade in the menu.
constexpr int kStarsForUnitLesson = 150;
constexpr int kDialogCamera = 4;
constexpr const char* kVictoryBanner = "Textures/UI/Dialog/LevelComplete/victory";
constexpr const char* kDefeatBanner = "Textures/UI/Dialog/LevelComplete/defeat";

constexpr const char* kName = "LevelCompleteDialog";

// Gives an empty Ref both when the part is missing and when it lacks the component, so users test
// Get() before touching it.
template <class T>
Ref<T> PartComponent(GameObject* root, const char* name) {
    GameObject* part = ScreenPart(root, kName, name);
    return Ref<T>(part ? part->GetComponent<T>() : nullptr);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}

void PlaySound(const char* name, float volume = -1.0f) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(name, volume);
}
}  // namespace

// Static, so it outlives the dialog that filled it and a newly created dialog can find the same
// battle's result.
LevelCompleteDialog::Result LevelCompleteDialog::lastResult_;

// Works on the percentage of the allowance: with 20 allowed, 3 dead is 15 % and earns three stars,
// 4 is exactly 20 % and earns two, 10 is 50 % and earns one. The casts come before the division
// because an integer division would give 0 for any count below the allowance. The allowance must
// not be 0; DecideAndPay calls this only for a win, which needs fewer dead than allowed.
int LevelCompleteDialog::StarsForLosses(int unitsDead, int numberOfUnitsAllowedDead) {
    const float p =
        static_cast<float>(unitsDead) / static_cast<float>(numberOfUnitsAllowedDead) * 100.0f;
    if (p < 20.0f) return 3;
    if (p < 45.0f) return 2;
    return 1;
}

void LevelCompleteDialog::AssignObjects() {
    GameObject* root = &gameObject();
    completeStatusTexture = PartComponent<Picture>(root, "CompleteStatus");
    for (int i = 0; i < 3; ++i) {
        // The parts count from 1 and the array from 0: "Star_1" goes to stars[0].
        const std::string name = "Star_" + std::to_string(i + 1);
        stars[i] = Ref<GameObject>(ScreenPart(root, kName, name.c_str()));
        // Hidden until doShowStar turns it on, so stars that were not earned stay hidden.
        if (GameObject* s = stars[i].Get()) s->SetActive(false);
    }
    starReward = Ref<GameObject>(ScreenPart(root, kName, "StarReward"));
    starRewardLabel = Ref<Label>(ScreenLabel(root, kName, "StarRewardLabel"));
    gemReward = Ref<GameObject>(ScreenPart(root, kName, "GemReward"));
    gemRewardLabel = Ref<Label>(ScreenLabel(root, kName, "GemRewardLabel"));
    allButtons = Ref<GameObject>(ScreenPart(root, kName, "AllButtons"));
    buttonsGrid = PartComponent<Grid>(root, "Buttons");
    nextButton = Ref<GameObject>(ScreenPart(root, kName, "NextButton"));
    shareButtons = Ref<GameObject>(ScreenPart(root, kName, "ShareButtons"));
    isAutoPlaySound = false;
    // Back must not close the result: only its buttons lead out of the battle.
    isClosableByBack = false;
}

void LevelCompleteDialog::OnOpen(const std::vector<std::string>&, std::function<void()>) {
    if (TutorialController* tutorial = Master::Tutorial.Get()) tutorial->CheckAndFinishTutorial(-1);
    // Game time stands still from here, so the tweens below ask for real time; on scaled time they
    // would never advance.
    Time::timeScale = 0.0f;
    // A neutral text while the result is still being revealed: ShowReward replaces it after a
    // victory, ShowOutcome at once after a defeat.
    SetText(starRewardLabel, "--");
    SetText(gemRewardLabel, "--");
    if (GameObject* buttons = allButtons.Get()) {
        // Parked at the height from which ShowAllButtons slides them up, -500 to -240.
        buttons->transform().localPosition.y = kButtonsHiddenY;
        buttons->SetActive(false);
    }
    if (AudioController* audio = Master::Audio.Get()) audio->StopBackgroundMusic();
    // Must come before ShowOutcome, which picks the banner and sound by isVictory. Paying here
    // rather than in ShowReward also keeps the payment independent of the animation.
    DecideAndPay();
    ShowOutcome();
}

void LevelCompleteDialog::DecideAndPay() {
    GameplayController* battle = Master::Gameplay.Get();
    // The same battle again: copy the stored result and return before statistics, rewards and
    // level records are touched a second time. With no battle this test fails and the error branch
    // below runs.
    if (battle && lastResult_.battle == battle) {
        isVictory = lastResult_.isVictory;
        isPlayedThisLevel = lastResult_.isPlayedThisLevel;
        star = lastResult_.star;
        gemRewardValue = lastResult_.gemRewardValue;
        starRewardValue = lastResult_.starRewardValue;
        return;
    }
    LevelController* level = Master::Level.Get();
    LevelDataController* levels = Master::LevelData.Get();
    const int currentLevel = LevelDataController::currentLevel;
    // Without level data the allowance is 0, which even a battle without losses reaches, so the
    // result is a defeat.
    const int allowedDead = level ? level->currentLevelData.NumberOfUnitsAllowedDead : 0;
    if (!battle) {
        // Nothing to judge: show a defeat and pay nothing.
        spdlog::error("LevelCompleteDialog: there is no battle to report");
        isVictory = false;
    } else if (battle->unitsDead >= allowedDead || battle->zombiesEscaped >= 1) {
        // Reaching the allowance already loses: with 5 allowed, 4 dead can still win and 5 cannot.
        // One escaped zombie loses regardless of the dead. isVictory starts as true, so a battle
        // that meets neither condition is won.
        isVictory = false;
    }
    // Taken before SetLastLevel records this win, so the win cannot count as an earlier one.
    // CheckUnlocksAndRating uses it to skip the unlock notices on a replay.
    isPlayedThisLevel = currentLevel <= LevelDataController::PublishedLastLevel();
    if (isVictory) {
        if (StatsController* stats = Master::Stats.Get())
            stats->SetTimesLevelComplete(stats->TimesLevelComplete() + 1);
        // The battle is not null here, since the branch for a missing battle has cleared
        // isVictory.
        star = StarsForLosses(battle->unitsDead, allowedDead);
        // Gems first: their replay cut compares with the level record before this win.
        gemRewardValue = RewardController::GetGemReward(currentLevel, star);
        starRewardValue = RewardController::GetStarReward(currentLevel, star);
        if (levels) {
            levels->SetLastLevel(currentLevel);
            levels->SetStarAtLevel(currentLevel, star);
        }
    } else {
        // Overrides the member's initial 1; a defeat earns no star, asks for no reward and leaves
        // the level record alone.
        star = 0;
    }
    // Defeats are stored too, so opening again repeats the first verdict even if the battle's
    // counters have moved on.
    lastResult_ = {Ref<GameplayController>(battle),
                   isVictory,
                   isPlayedThisLevel,
                   star,
                   gemRewardValue,
                   starRewardValue};
}

// The victory branch returns early and leaves the amounts at "--" for ShowReward to fill in; the
// rest of the method is for defeats, which have nothing to reveal and cannot go on to the next
// level.
void LevelCompleteDialog::ShowOutcome() {
    Picture* banner = completeStatusTexture.Get();
    if (isVictory) {
        PlaySound("snd_victory_2", 0.8f);
        if (banner) banner->ShowPicture(kVictoryBanner);
        return;
    }
    PlaySound("snd_defeat", 0.3f);
    if (banner) banner->ShowPicture(kDefeatBanner);
    SetText(starRewardLabel, "0");
    SetText(gemRewardLabel, "0");
    if (GameObject* next = nextButton.Get()) {
        // Menu and Replay close ranks at once; the grid skips a button being destroyed.
        next->SetActive(false);
        Engine::Get().Destroy(next);
    }
    if (Grid* grid = buttonsGrid.Get()) grid->Reposition();
    if (GameObject* share = shareButtons.Get()) share->SetActive(false);
}

// Only a victory has stars and amounts to reveal, so a defeat gets its buttons at once.
void LevelCompleteDialog::OnShowComplete() {
    if (isVictory)
        ShowStar();
    else
        ShowAllButtons();
}

void LevelCompleteDialog::ShowStar() {
    // Star i shows kFirstStarDelay + i * kNextStarDelay after the arrival.
    for (int i = 0; i < star && i < 3; ++i)
        Master::WaitAndDo(
            kFirstStarDelay + kNextStarDelay * static_cast<float>(i), [this, i] { doShowStar(i); },
            this, true);
    // Counts from the last star, so fewer stars mean a shorter wait: two stars end at 0.1 + 0.5 =
    // 0.6 s and the amounts follow at 1.3 s. A victory has at least one star, which keeps star - 1
    // from going negative.
    const float lastStar = kFirstStarDelay + kNextStarDelay * static_cast<float>(star - 1);
    Master::WaitAndDo(
        lastStar + kRewardDelay, [this] { ShowReward(); }, this, true);
}

// The star pops in: it starts at a tenth of its size, overshoots to 1.4 in 0.1 s and settles at 1
// in another 0.07 s, with the sound at the peak.
void LevelCompleteDialog::doShowStar(int index) {
    GameObject* s = stars[index].Get();
    if (!s) return;
    s->SetActive(true);
    s->transform().localScale = {0.1f, 0.1f, 1.0f};
    // The second tween starts in a callback, by which time the star may be gone; the Ref lets it
    // check.
    Ref<GameObject> ref(s);
    Tween::Scale(s, {1.4f, 1.4f, 1.0f}, 0.1f).SetRealTime().OnComplete([ref] {
        PlaySound("snd_showStar", 0.5f);
        if (GameObject* shown = ref.Get()) Tween::Scale(shown, {1, 1, 1}, 0.07f).SetRealTime();
    });
    if (EffectController* effect = Master::Effect.Get())
        effect->ShakeCamera(kDialogCamera, 0.3f, 3.0f, 1.0f);
}

// Only displays amounts that DecideAndPay has already settled.
void LevelCompleteDialog::ShowReward() {
    PlayRewardEffect(gameObject());
    SetText(starRewardLabel, std::to_string(starRewardValue));
    SetText(gemRewardLabel, std::to_string(gemRewardValue));
    Master::WaitAndDo(
        kUnlockDelay, [this] { CheckUnlocksAndRating(); }, this, true);
}

// Builds the chain from its end, each step taking the next one as its continuation: units, then
// skills, then rating, then buttons. Where a controller or the skill hook is missing, the next
// step is called directly; a step that dropped its continuation would leave the player with no
// buttons.
void LevelCompleteDialog::CheckUnlocksAndRating() {
    // The continuations can run after notices that stay open for any length of time, so they hold
    // a Ref and do nothing once the dialog is gone.
    Ref<LevelCompleteDialog> self(this);
    auto showButtons = [self] {
        if (LevelCompleteDialog* dialog = self.Get()) dialog->ShowAllButtons();
    };
    auto rating = [showButtons] {
        if (Master* master = Master::instance.Get())
            master->CheckShowRatingDialog(showButtons);
        else
            showButtons();
    };
    // A level won before has nothing new to announce, so only the rating step remains ahead of the
    // buttons.
    if (isPlayedThisLevel) {
        rating();
        return;
    }
    auto skills = [rating] {
        if (skillUnlockCheck)
            skillUnlockCheck(rating);
        else
            rating();
    };
    if (UnitDataController* units = Master::UnitData.Get())
        units->CheckUnitUnlock(skills);
    else
        skills();
}

void LevelCompleteDialog::ShowAllButtons() {
    PlayShowHideSound();
    GameObject* buttons = allButtons.Get();
    spdlog::info("brindle_publish - ads interstitial");
    // With no button group there is no slide to wait for, so clicks are accepted at once.
    if (!buttons) {
        isCanClick = true;
        return;
    }
    buttons->SetActive(true);
    Ref<LevelCompleteDialog> self(this);
    // Clicks are accepted only when the slide has ended; a press on a moving button is ignored.
    Tween::LocalMoveY(buttons, kButtonsY, kButtonsTime).SetRealTime().OnComplete([self] {
        LevelCompleteDialog* dialog = self.Get();
        if (!dialog) return;
        dialog->isCanClick = true;
        // Enough stars for a unit upgrade the player has not made yet: show the way to the menu.
        StatsController* stats = Master::Stats.Get();
        TutorialController* tutorial = Master::Tutorial.Get();
        if (stats && tutorial && stats->Star() >= kStarsForUnitLesson &&
            !TutorialController::IsTutorialDone(TutorialsIndex::UpgradeStatsOfUnit))
            tutorial->CheckAndStartTutorial(TutorialsIndex::ReturnToMenu);
    });
}

void LevelCompleteDialog::CloseThen(void (GameplayController::*exit)()) {
    isCanClick = false;  // one way out
    // The battle is looked up inside the callback instead of being captured now, so one that
    // disappeared while the dialog closed is logged and not called.
    Close([exit] {
        if (GameplayController* battle = Master::Gameplay.Get())
            (battle->*exit)();
        else
            spdlog::error("LevelCompleteDialog: no battle to leave");
    });
}

void LevelCompleteDialog::MenuButton_OnClick() {
    if (!isCanClick) return;
    Master::PlaySoundButtonClick();
    // Pressing this button is what the lesson started by ShowAllButtons asks for, so it is
    // finished before leaving.
    if (TutorialController* tutorial = Master::Tutorial.Get())
        tutorial->CheckAndFinishTutorial(TutorialsIndex::ReturnToMenu);
    CloseThen(&GameplayController::GoToMenu);
}

void LevelCompleteDialog::NextButton_OnClick() {
    if (!isCanClick) return;
    Master::PlaySoundButtonClick();
    CloseThen(&GameplayController::GoToNextLevel);
}

void LevelCompleteDialog::ReplayButton_OnClick() {
    if (!isCanClick) return;
    Master::PlaySoundButtonClick();
    CloseThen(&GameplayController::ReplayGame);
}

void LevelCompleteDialog::ShareFacebookButton_OnClick() {
    if (isCanClick) Master::PlaySoundButtonClick();
}

void LevelCompleteDialog::ShareTwitterButton_OnClick() {
    if (isCanClick) Master::PlaySoundButtonClick();
}

// Maps a button's message name to its method; names outside the table go to the base class.
bool LevelCompleteDialog::OnMessage(std::string_view name, const MessageArg& arg) {
    using Handler = void (LevelCompleteDialog::*)();
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"MenuButton_OnClick", &LevelCompleteDialog::MenuButton_OnClick},
        {"NextButton_OnClick", &LevelCompleteDialog::NextButton_OnClick},
        {"ReplayButton_OnClick", &LevelCompleteDialog::ReplayButton_OnClick},
        {"ShareFacebookButton_OnClick", &LevelCompleteDialog::ShareFacebookButton_OnClick},
        {"ShareTwitterButton_OnClick", &LevelCompleteDialog::ShareTwitterButton_OnClick},
    };
    for (const auto& [message, handler] : kHandlers) {
        if (name == message) {
            (this->*handler)();
            // Reports the message as handled even if the method ignored the press because
            // isCanClick was false, so the base class does not see it.
            return true;
        }
    }
    return DialogController::OnMessage(name, arg);
}

}  // namespace hl
