// The free reward dialog over the main menu, driven by taps with the clock set by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "data/FreeRewardController.h"
#include "platform/ui/Widgets.h"
#include "screens/FreeRewardDialog.h"
#include "screens/GotRewardDialog.h"
#include "screens/MenuPanelFixture.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using std::chrono::seconds;

// Checks the countdown text, then drives the free reward dialog through claiming, waiting, being
// offered again and sharing. The wait is measured on Clock, which stays where a test sets it,
// while Run only advances frames; fifteen minutes are therefore crossed with Clock::Set, followed
// by a short Run so the dialog can redraw. Rewards are paid after the dialog has flown out, so
// amounts are checked after a further Run(0.6).
TEST(FreeRewardCountdown, MinutesAndSecondsWithTwoDigits) {
    struct Case {
        int seconds;
        const char* text;
    };
    // 65 is 1 * 60 + 5 and gives "01:05"; 599 and 600 lie on either side of the change to
    // two-digit minutes. A negative remainder, as when the wait is already over, reads "00:00".
    const Case cases[] = {{900, "15:00"}, {65, "01:05"}, {599, "09:59"}, {600, "10:00"},
                          {9, "00:09"},   {0, "00:00"},  {-4, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(FreeRewardDialog::FormatRemaining(c.seconds), c.text) << c.seconds;
}

class FreeRewardDialogTest : public test::MenuPanelFixture {
  protected:
    void SetUp() override {
        MenuPanelFixture::SetUp();
        levels_->lastLevel = 3;
    }
    // What the home panel's free-reward button does.
    FreeRewardDialog* Open() {
        GameObject* d = menu_->ShowDialog(
            UIController::Dialog::ListDialogs::FreeRewardDialog, 0.5f, {}, nullptr, nullptr,
            DialogController::ShowDialogType::FromTop, true, false, true);
        // The labels and the button state are filled in by the first frame, and the tests read
        // them straight after Open.
        engine_.Tick(test::kFrame);
        return d ? d->GetComponent<FreeRewardDialog>() : nullptr;
    }
    static std::string Text(const Ref<Label>& l) { return l ? l->text : "<unbound>"; }
    // An unbound reference counts as disabled. A bound one must carry a Button, since the
    // component is used without a check.
    static bool Enabled(const Ref<GameObject>& button) {
        return button && button->GetComponent<Button>()->isEnabled;
    }
};

TEST_F(FreeRewardDialogTest, GetPaysTheShownAmountsOnceAfterClosingAndStartsTheWait) {
    FreeRewardDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog->getRandomRewardStatusLabel), "Get") << "within the first frame";
    EXPECT_TRUE(Enabled(dialog->getRandomRewardButton));
    // Taken before the dialog closes, because the payment, the notice and the later balance are
    // all compared with it. Index 0 holds gems, index 1 stars.
    const auto shown = dialog->currentRandomReward;
    EXPECT_EQ(Text(dialog->randomRewardGemLabel), std::to_string(shown[0]));
    EXPECT_EQ(Text(dialog->randomRewardStarLabel), std::to_string(shown[1]));
    EXPECT_TRUE(dialog->valuesShareFacebookReward->activeSelf());
    EXPECT_FALSE(dialog->titleShareFacbookReward->activeSelf());
    Run(0.6);

    // Starts before the tap so that the publish line is captured; exactly one such line is
    // expected despite the two presses.
    test::LogCapture log;
    ASSERT_TRUE(TapObject(*dialog->getRandomRewardButton));
    // Calls the handler directly, past the touch path, so it is the handler itself that must
    // refuse a second claim. A double payment would show as twice shown[0] below.
    dialog->GetRewardButton_OnClick();  // a second tap while it flies out
    EXPECT_EQ(stats_->Gem(), 0) << "paid once the dialog is gone";
    Run(0.6);
    EXPECT_EQ(stats_->Gem(), shown[0]);
    EXPECT_EQ(stats_->Star(), shown[1]);
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("07"), 1);
    const auto infos = log.Lines("info");
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "info: brindle_publish - ads rewarded video"),
              1);
    // The notice opens after the reward dialog has gone, so it is now the last entry in the open
    // list.
    auto* notice = TopDialog<GotRewardDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Text(notice->gemValueLabel), std::to_string(shown[0]));
    EXPECT_EQ(Text(notice->starValueLabel), std::to_string(shown[1]));
    notice->Close();
    Run(0.6);

    // Reopened: counting down, untouchable, then offered again when the wait is over.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog->getRandomRewardStatusLabel), "15:00");
    EXPECT_FALSE(Enabled(dialog->getRandomRewardButton));
    Run(0.6);
    // The result is ignored on purpose: whether or not the tap lands, the unchanged gems and the
    // still open dialog are what count.
    TapObject(*dialog->getRandomRewardButton);
    Run(0.6);
    EXPECT_EQ(stats_->Gem(), shown[0]) << "a counting-down button takes no touch";
    ASSERT_FALSE(UIController::Dialog::listDialogShowing.empty());
    // The wait is 900 s from the claim at kNoon, so 835 s later 900 - 835 = 65 s remain, shown as
    // "01:05".
    Clock::Set(kNoon + seconds(835));
    Run(1.1);
    EXPECT_EQ(Text(dialog->getRandomRewardStatusLabel), "01:05");
    EXPECT_EQ(stats_->Gem(), shown[0]);
    // Exactly at 900 s nothing remains, and the reward is already on offer, not one second later.
    Clock::Set(kNoon + seconds(900));
    Run(1.1);
    EXPECT_EQ(Text(dialog->getRandomRewardStatusLabel), "Get");
    EXPECT_TRUE(Enabled(dialog->getRandomRewardButton));
}

TEST_F(FreeRewardDialogTest, ShareClosesWithoutAReward) {
    FreeRewardDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Run(0.6);
    // Kept to compare at the end: sharing must neither use up the drawn amounts nor draw new ones.
    const std::string drawn = Prefs::GetString("CurrentShareFacebookReward");
    EXPECT_FALSE(drawn.empty()) << "its amounts are drawn and shown";
    ASSERT_TRUE(TapObject(*dialog->shareFacebookButton));
    Run(0.6);
    EXPECT_TRUE(UIController::Dialog::listDialogShowing.empty());
    EXPECT_EQ(stats_->Gem(), 0);
    EXPECT_EQ(stats_->Star(), 0);
    EXPECT_FALSE(FreeRewardController::IsSharedFacebook());
    EXPECT_EQ(Prefs::GetString("CurrentShareFacebookReward"), drawn);
}

TEST_F(FreeRewardDialogTest, DialogOverTheMenuForReview) {
    // Has to come first, because Shot builds its path from this variable without testing it for
    // null.
    if (!std::getenv("HOLDLINE_TEST_SHOTS"))
        GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the pictures";
    levels_->lastLevel = 10;
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    ASSERT_NE(Open(), nullptr);
    Run(0.6);
    Shot("free_reward_available");
    ASSERT_TRUE(driver_.Tap("Button_GetRandomReward"));
    // Covers both the dialog's fly-out and the arrival of the notice that follows it.
    Run(1.0);
    Shot("free_reward_got");
    TopDialog<GotRewardDialog>()->Close();
    Run(0.6);
    Clock::Set(kNoon + seconds(835));
    ASSERT_NE(Open(), nullptr);
    Run(0.6);
    Shot("free_reward_countdown");
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
