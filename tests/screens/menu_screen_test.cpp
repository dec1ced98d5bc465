/*
 * Loads the real "Menu" scene and checks what its controller shows and publishes, next to a plain
 * check of the countdown format. Values are written to the stats service, one frame is run, and
 * the labels are read back, since the upper bar copies the stats once a frame. The last test
 * leaves the scene through the door transition.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TouchController.h"
#include "platform/ui/Widgets.h"
#include "screens/ScreenFixture.h"
#include "screens/Transition.h"
#include "screens/UIControllerMenu.h"

namespace hl {
namespace {

// The time is split into whole minutes and the remaining seconds, each padded to two digits: 305
// is 5 * 60 + 5 and gives "05:05".
TEST(MenuCountdown, MinutesAndSecondsWithTwoDigits) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{305, "05:05"}, {600, "10:00"}, {59, "00:59"},  {0, "00:00"},
                          {599, "09:59"}, {61, "01:01"},  {3599, "59:59"}};
    for (const Case& c : cases)
        EXPECT_EQ(UIControllerMenu::FormatCountdown(c.seconds), c.text) << c.seconds;
}

// The scene "Menu" as shipped.
class MenuScreenTest : public test::ScreenFixture {
  protected:
    // The tick after loading gives the scene's components a frame before the tests use them. The
    // pointers are fetched from the Master slots and stay valid only as long as the scene objects
    // behind them.
    void SetUp() override {
        ScreenFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        engine_.Tick(test::kFrame);
        menu_ = Master::UIMenu.Get();
        ASSERT_NE(menu_, nullptr);
        stats_ = Master::Stats.Get();
        ASSERT_NE(stats_, nullptr);
    }
    // Returns a marker for a missing label, so an unbound field fails the comparison with readable
    // text and does not crash the test.
    std::string Text(const Ref<Label>& l) { return l ? l->text : "<unbound>"; }

    UIControllerMenu* menu_ = nullptr;
    StatsController* stats_ = nullptr;
};

TEST_F(MenuScreenTest, PublishesItselfAndItsCameras) {
    EXPECT_EQ(Master::UI.Get(), menu_);
    EXPECT_FALSE(Master::UIGameplay);
    ASSERT_TRUE(menu_->camera);
    EXPECT_EQ(TouchController::menuUICamera.Get(), menu_->camera.Get());
    EXPECT_EQ(SceneCameras::menuUI.Get(), menu_->camera.Get());
    EXPECT_EQ(Text(menu_->titlePanel), "Town Center");
}

TEST_F(MenuScreenTest, UpperBarFollowsTheStatsEveryFrame) {
    stats_->SetMaxEnergy(5);
    stats_->SetEnergy(5);
    stats_->SetStar(12);
    stats_->SetGem(345);
    engine_.Tick(test::kFrame);
    EXPECT_EQ(Text(menu_->starLabel), "12");
    EXPECT_EQ(Text(menu_->gemLabel), "345");
    EXPECT_EQ(Text(menu_->energyLabel), "5/5");
    EXPECT_FALSE(menu_->timeCountdownEnergyLabel->gameObject().activeSelf());
    EXPECT_FALSE(menu_->plusEnergyButton->activeSelf());

    // One below the maximum of 5 is enough to bring up both the countdown and the plus button.
    stats_->SetEnergy(4);
    stats_->timeRemainingCountdownEnergy = 305;
    engine_.Tick(test::kFrame);
    EXPECT_EQ(Text(menu_->energyLabel), "4/5");
    EXPECT_TRUE(menu_->timeCountdownEnergyLabel->gameObject().activeSelf());
    EXPECT_TRUE(menu_->plusEnergyButton->activeSelf());
    // Compares the minutes alone, because the clock may already have moved on from 305 seconds
    // during the tick.
    EXPECT_EQ(Text(menu_->timeCountdownEnergyLabel).substr(0, 2), "05");
}

TEST_F(MenuScreenTest, BackOnTheHomePanelGoesToTheTitleThroughTheDoors) {
    menu_->OpenPanel_OnClick(menu_->backButton.Get());
    EXPECT_NE(Transition::FindRunning(), nullptr);
    Run(2.0);
    EXPECT_EQ(engine_.ActiveSceneName(), "FirstMenu");
    EXPECT_FALSE(Master::UIMenu) << "the menu controller went with its scene";
}

}  // namespace
}  // namespace hl
