/*
 * Covers when the rating prompt appears and how the sequence around it goes on. IsRatingDialogDue
 * holds the bare rule, and ShowRatingDialogIfDue applies it to the stats and the master's
 * interval, then either opens the dialog or runs the continuation at once. Store addresses are
 * caught by a replacement opener, so no browser starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/RatingDialog.h"
#include "screens/ScreenFixture.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;

// Due means that completed is a multiple of interval, and an earlier click on rating overrules
// that. An interval of 0 must not lead to a division: 0 of 0 counts as due, while 3 of 0 does not.
TEST(RatingRule, DueOnMultiplesOfTheIntervalUntilThePlayerRated) {
    struct Case {
        int completed;
        int interval;
        bool clicked;
        bool due;
    };
    const Case cases[] = {
        {5, 5, false, true},  {10, 5, false, true}, {15, 5, false, true}, {4, 5, false, false},
        {6, 5, false, false}, {1, 5, false, false}, {5, 5, true, false},  {10, 5, true, false},
        {0, 0, false, true},  {3, 0, false, false}, {0, 0, true, false},  {6, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.completed << " of " << c.interval << " clicked " << c.clicked);
        EXPECT_EQ(IsRatingDialogDue(c.completed, c.interval, c.clicked), c.due);
    }
}

class RatingDialogTest : public test::ScreenFixture {
  protected:
    // MakeAudio also creates the Master object, so Master::instance can be read only after it. The
    // screen follows the services, and the tick gives the new components a frame before the links
    // are set.
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeAudio();
        master_ = Master::instance.Get();
        stats_ = engine_.CreateObject("Stats")->AddComponent<StatsController>();
        MakeScreen();
        engine_.Tick(test::kFrame);
        master_->linkGooglePlay = "https://play.example/game";
        master_->linkAppStore = "https://apps.example/game";
        // Captures this, so the opener is usable only while the fixture lives.
        SystemBrowser::opener = [this](const std::string& a) { opened_.push_back(a); };
    }
    // Looks at the newest dialog and gives null when none is open, so tests can assert on the
    // result before using it.
    RatingDialog* Shown() {
        if (Dialog::listDialogShowing.empty()) return nullptr;
        return Dialog::listDialogShowing.back()->GetComponent<RatingDialog>();
    }

    Master* master_ = nullptr;
    StatsController* stats_ = nullptr;
    // Addresses passed to the opener, in order; empty means that the store was not visited.
    std::vector<std::string> opened_;
};

// 4 is not a multiple of the default interval, so the continuation runs inside the call.
TEST_F(RatingDialogTest, NotDueContinuesAtOnce) {
    stats_->SetTimesLevelComplete(4);
    int continued = 0;
    ShowRatingDialogIfDue(*master_, [&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    ShowRatingDialogIfDue(*master_, nullptr);  // no continuation: nothing happens
}

TEST_F(RatingDialogTest, DueOpensTheDialogAndContinuesWhenItCloses) {
    stats_->SetTimesLevelComplete(10);
    int continued = 0;
    ShowRatingDialogIfDue(*master_, [&] { ++continued; });
    ASSERT_NE(Shown(), nullptr);
    EXPECT_FALSE(Shown()->isAutoPlaySound) << "it plays its own sound";
    EXPECT_EQ(continued, 0);
    Run(0.5);
    Shown()->gameObject().SendMessage("Close");  // the later button
    Run(0.6);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    EXPECT_TRUE(opened_.empty());
}

// Back takes the same way out as the later button: the sequence continues, no address is opened
// and the rating is not marked as done, so the prompt can come up again.
TEST_F(RatingDialogTest, BackIsLaterAndContinuesTheSequence) {
    stats_->SetTimesLevelComplete(5);
    int continued = 0;
    ShowRatingDialogIfDue(*master_, [&] { ++continued; });
    ASSERT_NE(Shown(), nullptr);
    Run(0.5);
    engine_.input().PressBack();
    Run(0.6);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(stats_->isClickedRating);
}

TEST_F(RatingDialogTest, YesRemembersOpensTheStoreAndIsNotOfferedAgain) {
    stats_->SetTimesLevelComplete(5);
    int continued = 0;
    ShowRatingDialogIfDue(*master_, [&] { ++continued; });
    Run(0.5);
    ASSERT_NE(Shown(), nullptr);
    // The checks directly after this call run without a frame in between, so the choice is stored
    // and the address opened at the click, not at the end of the fly-out.
    Shown()->YesButton_OnClick();
    EXPECT_EQ(Prefs::GetInt("isClickedRating", 0), 1);
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://play.example/game"}));
    Run(0.6);
    EXPECT_EQ(continued, 1);

    // Same session, next multiple: the prompt is not offered again.
    stats_->SetTimesLevelComplete(10);
    ShowRatingDialogIfDue(*master_, [&] { ++continued; });
    // 10 would be due by the count alone. The stored click suppresses the prompt, so the
    // continuation runs at once and takes the counter from 1 to 2.
    EXPECT_EQ(continued, 2);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
}

// With an interval of 3, a count of 5 continues at once and 6 opens the dialog. The counter stays
// at 1 after the second call because that dialog is still open.
TEST_F(RatingDialogTest, IntervalOfTheMasterIsUsed) {
    master_->timesLevelCompleteToShowRatingDialog = 3;
    stats_->SetTimesLevelComplete(5);
    int continued = 0;
    ShowRatingDialogIfDue(*master_, [&] { ++continued; });
    EXPECT_EQ(continued, 1);
    stats_->SetTimesLevelComplete(6);
    ShowRatingDialogIfDue(*master_, [&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_NE(Shown(), nullptr);
}

}  // namespace
}  // namespace hl
