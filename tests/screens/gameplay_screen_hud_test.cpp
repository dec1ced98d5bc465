// The battle screen's counters, the lost-units flash, the enemy-progress bar and the new-enemy
// button, on the real "Play" scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/DialogController.h"

namespace hl {
namespace {

using test::TestLevel;

// A dialog that keeps the arguments it was opened with.
class ArgumentsDialog : public DialogController {
  public:
    // Stays empty until OnOpen has run. It is a copy, so it remains readable after the caller's
    // list is gone.
    std::vector<std::string> opened;
    void OnOpen(const std::vector<std::string>& agruments, std::function<void()> onClose) override {
        opened = agruments;
        // The base class still does the real opening. `onClose` is moved into it and must not be
        // used here afterwards.
        DialogController::OnOpen(agruments, std::move(onClose));
    }
};

// Shared set-up for the counters, the flash, the bar and the button. The limits chosen in SetUp (5
// losses, 150 gold) are the numbers the first test expects on the labels.
class GameplayHudTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
        TestLevel level;
        level.allowedDead = 5;
        level.gold = 150;
        level.waves = {{{30, {{"01", 1}}}}};
        // Three levels, because the counter test loads level 3 to see a number other than 1 in the
        // label.
        UseLevels({level, level, level});
    }
    // A stand-in for a dialog template under "UI/Dialogs/".
    void UseDialog(const std::string& name) {
        ComponentRegistry::Get().Register<ArgumentsDialog>("ArgumentsDialog");
        res_.dir.Write("Prefabs/UI/Dialogs/" + name + ".json",
                       "{\"name\": \"" + name +
                           "\", \"components\": [{\"type\": \"ArgumentsDialog\"}, {\"type\": "
                           "\"Panel\", \"depth\": 60}]}");
        Resources::ClearCache();
    }
    float IconX() const { return Screen()->zombieIconProgress->transform().localPosition.x; }
    float Progress() const { return Screen()->zombieProgressSlider->value; }
};

TEST_F(GameplayHudTest, CountersFollowTheBattle) {
    LoadBattle(3);
    Frames(1);
    UIControllerGameplay* screen = Screen();
    EXPECT_EQ(screen->totalGoldLabel->text, "150");
    EXPECT_EQ(screen->unitsDeadLabel->text, "0/5");
    EXPECT_EQ(screen->levelIndexLabel->text, "Level 3");
    EXPECT_EQ(screen->TotalGoldLabel(), &screen->totalGoldLabel->gameObject());
    EXPECT_FALSE(screen->newEnemy->activeSelf()) << "hidden at rest";
    Gameplay()->gold = 345;
    Gameplay()->unitsDead = 2;
    // The battle's fields were written directly, without any call to the screen, and one frame is
    // enough for the labels to pick them up.
    Frames(1);
    EXPECT_EQ(screen->totalGoldLabel->text, "345");
    EXPECT_EQ(screen->unitsDeadLabel->text, "2/5");
}

// Two deaths 0.5 s apart: the first reset ends the flash 1 s after it; the second finds it over.
TEST_F(GameplayHudTest, ALossFlashesTheCounterForOneSecond) {
    LoadBattle();
    UIControllerGameplay* screen = Screen();
    ASSERT_TRUE(screen->unitsDeadColorTween);
    ASSERT_TRUE(screen->unitsDeadScaleTween);
    EXPECT_FALSE(screen->unitsDeadColorTween->enabled) << "off at rest";
    EXPECT_FALSE(screen->unitsDeadScaleTween->enabled);
    Label* lost = screen->unitsDeadLabel.Get();
    screen->HightlightUnitDeadLabel();
    // Stops in the middle of the flash, when colour and scale must both differ from their rest
    // values.
    Run(0.2);
    EXPECT_TRUE(screen->unitsDeadColorTween->enabled);
    EXPECT_NE(lost->color, Color::White()) << "the colour animation runs";
    EXPECT_NE(lost->transform().localScale.x, 1.0f) << "the scale animation runs";
    Run(0.3);
    screen->HightlightUnitDeadLabel();
    // This is 1.05 s after the first loss but only 0.55 s after the second. The flash is already
    // over, so a second loss does not prolong one that is running.
    Run(0.55);
    EXPECT_FALSE(screen->unitsDeadColorTween->enabled) << "the first reset ends the flash";
    EXPECT_FALSE(screen->unitsDeadScaleTween->enabled);
    EXPECT_EQ(lost->color, Color::White());
    EXPECT_EQ(lost->transform().localScale, Vec3(1, 1, 1));
    // Now 1.55 s after the first loss: the second reset, due at 1.5 s, has passed as well and must
    // leave the rest state as it is.
    Run(0.5);
    EXPECT_FALSE(screen->unitsDeadColorTween->enabled);
    EXPECT_EQ(lost->color, Color::White());
}

// With 8 sequences and 2 started the bar climbs to 0.25 at 0.5 a second, carrying the icon from
// x 165 towards -165; it stands still while frozen and never moves back.
TEST_F(GameplayHudTest, TheProgressBarClimbsToTheShareOfSequencesStarted) {
    LoadBattle();
    EXPECT_EQ(Progress(), 0.0f);
    EXPECT_FLOAT_EQ(IconX(), 165.0f);
    // Set by hand in place of real waves. The share to reach is 2 / 8 = 0.25.
    Level()->totalSequences = 8;
    Level()->totalSequenceIndex = 2;
    Run(0.25);
    EXPECT_NEAR(Progress(), 0.125f, 0.01f);
    // The icon's way is 330 units, from 165 to -165, so 0.125 puts it at 123.75. The tolerance of
    // 3.5 matches the 0.01 allowed on the progress, which is 3.3 units.
    EXPECT_NEAR(IconX(), 165.0f - 0.125f * 330.0f, 3.5f);
    // By now 0.75 s have passed, which at 0.5 a second would give 0.375 if the bar did not stop at
    // its share.
    Run(0.5);
    EXPECT_FLOAT_EQ(Progress(), 0.25f) << "stops at the share";
    EXPECT_FLOAT_EQ(IconX(), 82.5f);
    Picture* fill = Screen()->zombieProgressSlider->Foreground();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);

    // The share rises to 4 / 8 = 0.5 before the freeze, so the bar has somewhere to go and only
    // the time scale holds it.
    Level()->totalSequenceIndex = 4;
    Time::timeScale = 0;
    Run(0.5);
    EXPECT_FLOAT_EQ(Progress(), 0.25f) << "frozen";
    Time::timeScale = 1;
    // The remaining 0.25 takes 0.5 s at full speed.
    Run(0.6);
    EXPECT_FLOAT_EQ(Progress(), 0.5f);
    // The share falls to 1 / 8 = 0.125, below what the bar already shows.
    Level()->totalSequenceIndex = 1;
    Run(0.3);
    EXPECT_FLOAT_EQ(Progress(), 0.5f) << "never back";
}

TEST_F(GameplayHudTest, ANewKindShowsItsPictureAndNameForTenSeconds) {
    LoadBattle();
    UIControllerGameplay* screen = Screen();
    screen->SetNewEnemy("02");
    EXPECT_TRUE(screen->newEnemy->activeSelf());
    EXPECT_EQ(screen->newEnemyID, "02");
    EXPECT_EQ(screen->newEnemyPicture->picture, "Textures/Characters/Enemies/Enemy_02/Idle/0");
    EXPECT_EQ(screen->newEnemyName->text, "Runner");
    Run(9.9);
    EXPECT_TRUE(screen->newEnemy->activeSelf());
    // Together with the 9.9 s above this makes 10.1 s, just past the ten.
    Run(0.2);
    EXPECT_FALSE(screen->newEnemy->activeSelf());

    screen->SetNewEnemy("03");
    // Written after the button is set but before the click, which is the moment the dialog is
    // opened.
    UseDialog(UIController::Dialog::ListDialogs::EnemyInfoDialog);
    screen->NewEnemyButton_OnClick();
    EXPECT_FALSE(screen->newEnemy->activeSelf());
    ASSERT_EQ(UIController::Dialog::listDialogShowing.size(), 1u);
    // The arguments are read a frame after the click, when OnOpen has filled `opened`.
    Frames(1);
    auto* dialog = UIController::Dialog::listDialogShowing[0]->GetComponent<ArgumentsDialog>();
    ASSERT_NE(dialog, nullptr);
    // The click passes on the id given to SetNewEnemy, followed by the name of the place it was
    // opened from.
    EXPECT_EQ(dialog->opened, (std::vector<std::string>{"03", "Gameplay"}));
}

}  // namespace
}  // namespace hl
