/*
 * Plays a small level to its end and checks the result dialog: stars, payment, stored progress,
 * the timed reveal, and the notices that come before the buttons. Finish brings a battle to the
 * frame that opens the dialog, and the tests then step through the reveal with times counted from
 * that frame. The game is frozen while the dialog is up, so the reveal runs on real time. Payment
 * and records are checked at the opening, the labels and buttons later. Rounds that play several
 * battles in one test reset the static state and the store first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "core/StatsController.h"
#include "data/UnitDataController.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"
#include "screens/LevelCompleteDialog.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;
using test::TestLevel;

// Seconds from the dialog's opening: it arrives after 0.6 s; stars at +0.1 and every 0.5 s;
// amounts 0.7 s after the last star; unlocks and rating 0.7 s later; buttons in 0.2 s.
constexpr double kArrival = 0.6;
// With 3 stars this gives 0.6 + 0.1 + 1.0 + 0.7 = 2.4 s, with 1 star 1.4 s. It holds for victories
// only, since a defeat has no stars to wait for.
double RewardsAt(int stars) { return kArrival + 0.1 + 0.5 * (stars - 1) + 0.7; }
// With 3 stars 2.4 + 0.7 + 0.2 = 3.3 s, provided no notice or rating request holds the buttons
// back.
double ButtonsInAt(int stars) { return RewardsAt(stars) + 0.7 + 0.2; }

TEST(LevelCompleteStarsTest, FromTheShareOfAllowedLossesLost) {
    struct Case {
        int dead, allowed, stars;
    };
    // The pairs lie close to the limits. 2 of 11 (0.18) still gives 3 stars, while 1 of 5 and 3 of
    // 15 (exactly 0.2) give 2. 8 of 20 (exactly 0.4) gives 2, and 9 of 20 (0.45) gives 1.
    const Case cases[] = {{0, 5, 3}, {1, 5, 2},  {2, 5, 2},  {3, 5, 1},  {4, 5, 1},
                          {1, 6, 3}, {9, 20, 1}, {8, 20, 2}, {3, 15, 2}, {2, 11, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelCompleteDialog::StarsForLosses(c.dead, c.allowed), c.stars)
            << c.dead << " of " << c.allowed;
}

// Holds what the tests on a real battle share: three equal levels with 5 allowed losses, a way to
// end one with a chosen outcome, and a clock that starts at the dialog's opening.
class LevelCompleteTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The skills' own announcement is tested with the skills; here the chain goes on.
        LevelCompleteDialog::skillUnlockCheck = nullptr;
        UsePlainEnemy("01");
        TestLevel level;
        level.allowedDead = 5;
        level.waves = {{{0.5f, {{"01", 1}}}}};
        UseLevels({level, level, level});
    }
    void TearDown() override {
        // The hook is static and tests put lambdas there that refer to their own local variables,
        // so none may stay behind.
        LevelCompleteDialog::skillUnlockCheck = nullptr;
        BattleFixture::TearDown();
    }

    // Plays the level to its end (the field cleared after `unitsDead` losses, or one escape) and
    // runs up to the frame that opens the result dialog.
    LevelCompleteDialog* Finish(int level, int unitsDead, bool escape = false) {
        StartBattle(level);
        // A fatal failure inside StartBattle leaves only that helper, so it has to be asked for
        // here before the battle is used.
        if (testing::Test::HasFatalFailure()) return nullptr;
        // Fetched anew for each battle, because a reset between two rounds makes the earlier
        // pointer worthless.
        stats_ = Master::Stats.Get();
        // Goes past the 0.5 of the level's only wave, so that its enemy is there for the loop
        // below to remove.
        Run(0.6);
        for (auto& child : Gameplay()->enemiesRoot->children()) engine_.Destroy(child.get());
        // The outcome is written straight into the controller, so no fight is needed and the
        // number of losses is exact.
        Gameplay()->unitsDead = unitsDead;
        Gameplay()->zombiesEscaped = escape ? 1 : 0;
        // The end-of-level check runs every second, the result 2 s after it: stop on the frame
        // that opens it, so that times below count from the opening.
        for (int frame = 0; frame < 4 * 60 && !Open(); ++frame) Frames(1);
        // Null when the dialog has not come within the 240 frames, which the tests catch with
        // ASSERT_NE.
        return Open();
    }
    static LevelCompleteDialog* Open() {
        // Looks through the whole list, because a notice or a rating request can lie over the
        // result. The component tells the result apart from them.
        for (auto& d : Dialog::listDialogShowing)
            if (auto* result = d->GetComponent<LevelCompleteDialog>()) return result;
        return nullptr;
    }
    // A label that is missing gives a text no real label shows, so it cannot be mistaken for an
    // empty one.
    static std::string Text(const Ref<Label>& label) { return label ? label->text : "<none>"; }
    int ActiveStars(LevelCompleteDialog* d) const {
        int n = 0;
        for (auto& s : d->stars) n += s && s->activeSelf();
        return n;
    }
    // Run until the dialog has been open for `seconds`.
    void RunTo(double seconds) {
        // Runs only the difference: from 0.65 to 0.75 that is 0.1 s. The times must therefore rise
        // from call to call, and a plain Run in between would not be counted in `opened_`.
        Run(seconds - opened_);
        opened_ = seconds;
    }

    StatsController* stats_ = nullptr;
    double opened_ = 0;
};

TEST_F(LevelCompleteTest, AFirstWinPaysWhatItShowsOnceRecordsTheLevelAndRevealsOnRealTime) {
    // Balances other than zero show that the reward is added to what the player had and does not
    // replace it.
    Prefs::SetInt("Star", 20);
    Prefs::SetInt("Gem", 5);
    LevelCompleteDialog* d = Finish(1, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(d->isVictory);
    EXPECT_FALSE(d->isPlayedThisLevel);
    EXPECT_EQ(d->star, 3);
    // Paid and recorded on opening, before any animation.
    EXPECT_EQ(stats_->Star(), 20 + 83);
    EXPECT_EQ(stats_->Gem(), 5 + 4);
    EXPECT_EQ(stats_->TimesLevelComplete(), 1);
    EXPECT_EQ(Master::LevelData->lastLevel, 1);
    EXPECT_EQ(Master::LevelData->GetStarAtLevel(1), 3);
    // The amounts are already paid, but the labels keep their placeholder until the stars have
    // been shown.
    EXPECT_EQ(Text(d->starRewardLabel), "--");
    EXPECT_EQ(Text(d->gemRewardLabel), "--");
    EXPECT_FALSE(d->allButtons->activeSelf());

    struct Step {
        double at;
        int stars;
        const char* amounts;
    };
    // The stars are due at 0.7, 1.2 and 1.7 s and the amounts at 2.4 s. The steps look just before
    // and just after these moments, so a reveal that is early or late by more than 0.05 s is
    // noticed at the first star and at the amounts.
    const Step steps[] = {{kArrival + 0.05, 0, "--"},     {kArrival + 0.15, 1, "--"},
                          {kArrival + 0.65, 2, "--"},     {kArrival + 1.15, 3, "--"},
                          {RewardsAt(3) - 0.05, 3, "--"}, {RewardsAt(3) + 0.05, 3, "paid"}};
    for (const Step& s : steps) {
        RunTo(s.at);
        SCOPED_TRACE("at " + std::to_string(s.at));
        EXPECT_EQ(ActiveStars(d), s.stars);
        // "paid" is a mark in the table, not a text on the screen; it stands for the values held
        // by the dialog, which are checked as numbers after the loop.
        const bool paid = std::string(s.amounts) == "paid";
        EXPECT_EQ(Text(d->starRewardLabel), paid ? std::to_string(d->starRewardValue) : "--");
        EXPECT_EQ(Text(d->gemRewardLabel), paid ? std::to_string(d->gemRewardValue) : "--");
    }
    EXPECT_EQ(d->starRewardValue, 83);
    EXPECT_EQ(d->gemRewardValue, 4);

    // The buttons do nothing until they have arrived.
    d->gameObject().SendMessage("NextButton_OnClick");
    // At 3.15 s the buttons are still on their way. The click sent above must have had no effect:
    // the dialog is the same and still open.
    RunTo(ButtonsInAt(3) - 0.15);
    EXPECT_EQ(Open(), d);
    EXPECT_FALSE(d->isCanClick);
    RunTo(ButtonsInAt(3) + 0.1);
    EXPECT_TRUE(d->isCanClick);
    EXPECT_FLOAT_EQ(d->allButtons->transform().localPosition.y, -240.0f);
    EXPECT_EQ(Time::timeScale, 0.0f);

    // Closed and opened again for the same battle: the same result, nothing paid twice.
    d->Close();
    Run(0.5);
    ASSERT_EQ(Open(), nullptr);
    // Opens the result through the controller, without playing a second battle.
    ASSERT_TRUE(GameplayController::OpenLevelCompleteDialog());
    LevelCompleteDialog* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->star, 3);
    EXPECT_EQ(again->starRewardValue, 83);
    EXPECT_EQ(again->gemRewardValue, 4);
    // The store now has level 1 as won, so a result worked out afresh would call it a replay. It
    // still says false, which shows that the first result was kept for this battle.
    EXPECT_FALSE(again->isPlayedThisLevel);
    EXPECT_EQ(stats_->Star(), 20 + 83);
    EXPECT_EQ(stats_->Gem(), 5 + 4);
    EXPECT_EQ(stats_->TimesLevelComplete(), 1);
}

TEST_F(LevelCompleteTest, OutcomesAndStarsFollowTheLosses) {
    struct Case {
        const char* what;
        int dead;
        bool escape;
        bool victory;
        int stars, starsPaid, gemsPaid;
    };
    // For comparison, a win without losses pays 83 stars and 4 gems on this level. Defeat comes in
    // two ways: one enemy through, even with no loss, or as many losses as are allowed.
    const Case cases[] = {
        {"one of five lost", 1, false, true, 2, 72, 3},
        {"three of five lost", 3, false, true, 1, 63, 3},
        {"an enemy escaped, no loss", 0, true, false, 0, 0, 0},
        {"five of five lost", 5, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty store makes the balance after the battle equal to the payment, and keeps level
        // 1 from counting as a replay in the later cases.
        ResetClassState();
        Prefs::OpenInMemory();
        LevelCompleteDialog* d = Finish(1, c.dead, c.escape);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->isVictory, c.victory);
        EXPECT_EQ(d->star, c.stars);
        EXPECT_EQ(stats_->Star(), c.starsPaid);
        EXPECT_EQ(stats_->Gem(), c.gemsPaid);
        // A defeat leaves the progress and the count of victories untouched.
        EXPECT_EQ(Master::LevelData->lastLevel, c.victory ? 1 : 0);
        EXPECT_EQ(stats_->TimesLevelComplete(), c.victory ? 1 : 0);
        Picture* banner = d->completeStatusTexture.Get();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->picture, std::string("Textures/UI/Dialog/LevelComplete/") +
                                       (c.victory ? "victory" : "defeat"));
        if (!c.victory) {
            EXPECT_EQ(Text(d->starRewardLabel), "0");
            EXPECT_EQ(Text(d->gemRewardLabel), "0");
            EXPECT_FALSE(d->shareButtons->activeSelf());
            // A defeat goes straight to its buttons: Menu and Replay, side by side.
            Run(kArrival + 0.25);
            // A defeat skips the waits for stars and amounts: the buttons need only the arrival of
            // 0.6 s and their own 0.2 s.
            EXPECT_TRUE(d->isCanClick);
            EXPECT_EQ(ActiveStars(d), 0);
            // The reference is empty on a defeat, so the Next button is gone and not just hidden.
            EXPECT_FALSE(d->nextButton);
            GameObject* menu = Master::GetChildByName(&d->gameObject(), "MenuButton");
            GameObject* replay = Master::GetChildByName(&d->gameObject(), "ReplayButton");
            ASSERT_TRUE(menu && replay);
            // Equal distances to the left and right of the middle, now that two buttons share the
            // row.
            EXPECT_FLOAT_EQ(menu->transform().localPosition.x,
                            -replay->transform().localPosition.x);
        } else {
            // The wait depends on the stars: 2.8 s for two and 2.3 s for one, plus a small margin.
            Run(ButtonsInAt(c.stars) + 0.1);
            EXPECT_EQ(ActiveStars(d), c.stars);
            EXPECT_EQ(Text(d->starRewardLabel), std::to_string(c.starsPaid));
            EXPECT_EQ(Text(d->gemRewardLabel), std::to_string(c.gemsPaid));
            EXPECT_TRUE(d->isCanClick);
        }
    }
}

TEST_F(LevelCompleteTest, AReplayedLevelPaysAThirdOfTheGemsAnnouncesNothingAndStillAsksForARating) {
    // Level 2 counts as won before the battle begins, which makes this one a replay.
    Prefs::SetInt("LastLevel", 2);
    Prefs::SetInt("TimesLevelComplete", 4);  // the fifth victory is due a rating request
    int skillChecks = 0;
    // The hook has to call `next`, or the chain would end there and the buttons would never come.
    // The counter shows whether it was asked at all.
    LevelCompleteDialog::skillUnlockCheck = [&](std::function<void()> next) {
        ++skillChecks;
        next();
    };
    LevelCompleteDialog* d = Finish(2, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isPlayedThisLevel);
    // A first win of level 2 without losses pays 4 gems; a third of that in whole gems is 1. The
    // stars are not cut down.
    EXPECT_EQ(d->gemRewardValue, 1);
    EXPECT_EQ(d->starRewardValue, 91);
    EXPECT_EQ(Master::LevelData->lastLevel, 2);
    Run(ButtonsInAt(3));
    EXPECT_EQ(skillChecks, 0);
    // The result stays in the list under the request, so there are two dialogs and the newest is
    // the last.
    ASSERT_EQ(Dialog::listDialogShowing.size(), 2u);
    EXPECT_EQ(Dialog::listDialogShowing.back()->name, "RatingDialog");
    EXPECT_FALSE(d->isCanClick) << "the buttons wait for the rating request";
    Dialog::listDialogShowing.back()->SendMessage("Close");
    // Long enough for the request to close and for the buttons to move in after it.
    Run(0.7);
    EXPECT_TRUE(d->isCanClick);
}

TEST_F(LevelCompleteTest, UnlockNoticesChainThroughTheirCloseCallbacksBeforeTheButtons) {
    Prefs::SetInt("LastLevel", 1);  // winning level 2 opens the unit of level 3
    std::vector<std::string> order;
    // Records the moment the skills are asked, to compare it with the closing of the unit notice.
    LevelCompleteDialog::skillUnlockCheck = [&](std::function<void()> next) {
        order.push_back("skills");
        next();
    };
    LevelCompleteDialog* d = Finish(2, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gemRewardValue, 4);
    Run(ButtonsInAt(3));
    ASSERT_EQ(Dialog::listDialogShowing.size(), 2u);
    GameObject* notice = Dialog::listDialogShowing.back().Get();
    EXPECT_EQ(notice->name, "NewUnitUnlockDialog");
    // The unit belongs to level 3, the one that has just become playable, not to level 2, which
    // was won.
    const std::vector<const UnitData*> unlocked = Master::UnitData->GetUnlockUnitAtLevel(3);
    // Fatal, because the first unit of the list is read below.
    ASSERT_FALSE(unlocked.empty());
    Picture* card = Master::GetChildByName(notice, "Unit")->GetComponent<Picture>();
    EXPECT_EQ(card->picture, "Textures/Characters/Units/Unit_" + unlocked[0]->UnitID + "/Card");
    EXPECT_EQ(Master::GetChildByName(notice, "UnitName")->GetComponent<Label>()->text,
              unlocked[0]->UnitName);
    // The skills are not asked while the notice is open. Its close callback carries the chain on,
    // first to the skills and then to the buttons.
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(d->isCanClick);
    notice->SendMessage("Close");
    Run(0.7);
    EXPECT_EQ(order, std::vector<std::string>{"skills"});
    EXPECT_TRUE(d->isCanClick);
}

TEST_F(LevelCompleteTest, NextLeavesForTheFollowingLevelOnceTheButtonsAreIn) {
    LevelCompleteDialog* d = Finish(1, 0);
    ASSERT_NE(d, nullptr);
    // Before this moment a click has no effect, so the messages below would be ignored.
    Run(ButtonsInAt(3) + 0.1);
    ASSERT_TRUE(d->isCanClick);
    d->gameObject().SendMessage("NextButton_OnClick");
    d->gameObject().SendMessage("MenuButton_OnClick");  // one way out only
    // Leaves time for the change of scene. If the second message had counted too, the scene would
    // not be "Play" here.
    Run(2.0);
    EXPECT_EQ(LevelDataController::currentLevel, 2);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Play");
    // The dialog had frozen the game, so leaving it has to set the time going again or the next
    // battle would stand still.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Open(), nullptr);
}

// A kill right after the payment: the store reopened without a clean shutdown keeps it all.
TEST_F(LevelCompleteTest, APaymentSurvivesAKillRightAfterIt) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    // A store in a real file takes the place of the one in memory, because only a file can be
    // opened again.
    Prefs::Open(file);
    LevelCompleteDialog* d = Finish(1, 1);
    ASSERT_NE(d, nullptr);
    // Copied before the store is opened again, so the comparison uses what the dialog showed.
    const int stars = d->starRewardValue, gems = d->gemRewardValue;
    Prefs::Open(file);  // drops whatever was not committed
    EXPECT_EQ(Prefs::GetInt("Star"), stars);
    EXPECT_EQ(Prefs::GetInt("Gem"), gems);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 1);
    // One loss of the five allowed is a share of 0.2, which gives 2 stars.
    EXPECT_EQ(Prefs::GetInt("StarAtLevel_1"), 2);
    EXPECT_EQ(Prefs::GetInt("TimesLevelComplete"), 1);
    // Closed while `dir` still exists, so the store does not keep a file open in a folder that is
    // about to go.
    Prefs::Close();
}

// The result as the player sees it after the reveal (written only when HOLDLINE_TEST_SHOTS names
// a folder).
TEST_F(LevelCompleteTest, ResultShotsForReview) {
    const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
    if (!keep) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the shots";
    struct Shot {
        const char* name;
        int dead;
        bool escape;
    };
    // 4 losses of 5 are a share of 0.8 and give one star; the last shot is a defeat by an escape.
    for (const Shot& s : {Shot{"result_3_stars", 0, false}, Shot{"result_1_star", 4, false},
                          Shot{"result_defeat", 0, true}}) {
        ResetClassState();
        Prefs::OpenInMemory();
        ASSERT_NE(Finish(1, s.dead, s.escape), nullptr);
        // The time for three stars is the longest, so it also covers the shorter reveals of the
        // other two results.
        Run(ButtonsInAt(3) + 0.5);
        ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
        // One frame is drawn after the target is attached, so there is a picture to save.
        Frames(1);
        std::string error;
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / (std::string(s.name) + ".png"), &error))
            << error;
        Renderer::Instance().Detach();
    }
    // The unit notice over the result.
    Master::UI->ShowDialog(Dialog::ListDialogs::NewUnitUnlockDialog, 0.3f, {"02-"}, nullptr,
                           nullptr, DialogController::ShowDialogType::FromTop, true, false, true);
    Run(0.5);
    // The target was detached after each shot above, so it is attached again for this one.
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    Frames(1);
    std::string error;
    ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
        std::filesystem::path(keep) / "result_new_unit.png", &error))
        << error;
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
