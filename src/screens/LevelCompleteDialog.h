#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

class GameplayController;
class Grid;
class Label;
class Picture;

// The battle's result. On opening it freezes the game, decides victory or defeat and the stars
// from the battle's counters, and on a victory pays the rewards and records the level, before
// any animation. When it has arrived it reveals the stars and the amounts on real time, announces
// the units and skills the level unlocks, may ask for a rating, and slides its buttons in; the
// buttons react only from then on.
class LevelCompleteDialog : public DialogController {
  public:
    Ref<Picture> completeStatusTexture;
    std::array<Ref<GameObject>, 3> stars;
    Ref<GameObject> starReward;
    Ref<Label> starRewardLabel;
    Ref<GameObject> gemReward;
    Ref<Label> gemRewardLabel;
    Ref<GameObject> allButtons;
    Ref<Grid> buttonsGrid;
    Ref<GameObject> nextButton;
    Ref<GameObject> shareButtons;
    bool isVictory = true;
    bool isPlayedThisLevel = false;
    bool isCanClick = false;
    int star = 1;
    int gemRewardValue = 0;
    int starRewardValue = 0;

    // The skill unlock check (continues with its argument, at once when there is nothing to
    // announce); unset, the chain goes straight on.
    static inline std::function<void(std::function<void()>)> skillUnlockCheck;

    // Stars for the share of allowed losses lost: under 20 % three, under 45 % two, else one.
    static int StarsForLosses(int unitsDead, int numberOfUnitsAllowedDead);

    void AssignObjects() override;
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override;
    void OnShowComplete() override;
    void OnBack() override {}

    void MenuButton_OnClick();
    void NextButton_OnClick();
    void ReplayButton_OnClick();
    void ShareFacebookButton_OnClick();
    void ShareTwitterButton_OnClick();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    // What one battle's result paid, kept so that opening the dialog again for the same battle
    // shows the same result without paying twice.
    struct Result {
        Ref<GameplayController> battle;
        bool isVictory = false;
        bool isPlayedThisLevel = false;
        int star = 0;
        int gemRewardValue = 0;
        int starRewardValue = 0;
    };
    static Result lastResult_;

    void DecideAndPay();
    void ShowOutcome();
    void ShowStar();
    void doShowStar(int index);
    void ShowReward();
    void CheckUnlocksAndRating();
    void ShowAllButtons();
    void CloseThen(void (GameplayController::*exit)());
};

}  // namespace hl
