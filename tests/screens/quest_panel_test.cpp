// The quest panel over the main menu: rows, claims through the touch path, and review pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "platform/ui/Widgets.h"
#include "screens/GotRewardDialog.h"
#include "screens/MenuPanelFixture.h"
#include "screens/QuestPanelController.h"

namespace hl {
namespace {

// Places the quest panel over the menu and reads its rows back. A claim rebuilds the list, so a
// row pointer may be stale afterwards: look the row up again by quest id instead of keeping it.
class QuestPanelTest : public test::MenuPanelFixture {
  protected:
    void SetUp() override {
        MenuPanelFixture::SetUp();
        panel_ = Place("Prefabs/UI/Panels/QuestPanel");
        ASSERT_NE(panel_, nullptr);
    }
    // Progress set before this call is what the rows show. The short run gives the list time to
    // build.
    void Open() {
        panel_->SendMessage("OnOpen");
        Run(0.1);
    }
    // Keeps the order of the list's direct children and skips those that are not quest rows, so
    // the result can be compared with the quest document by index.
    std::vector<QuestItemController*> Rows() const {
        std::vector<QuestItemController*> rows;
        GameObject* list = Master::GetChildByName(panel_, "ListQuests");
        for (const auto& child : list->children())
            if (auto* row = child->GetComponent<QuestItemController>()) rows.push_back(row);
        return rows;
    }
    // Null when the quest has no row, which the test with a shortened document relies on.
    QuestItemController* Row(const std::string& id) const {
        for (QuestItemController* row : Rows())
            if (row->questData.QuestID == id) return row;
        return nullptr;
    }
    // The marker keeps a label that was never bound apart from one that is bound but empty.
    static std::string Text(const Ref<Label>& l) { return l ? l->text : "<unbound>"; }
    // A row has two colliders, its own and its background's, and both must be enabled. The
    // background texture itself must be bound, as it is followed without a check.
    static bool Touchable(QuestItemController& row) {
        Collider2D* own = row.gameObject().GetComponent<Collider2D>();
        Collider2D* bg = row.bgTexture->gameObject().GetComponent<Collider2D>();
        return own && bg && own->enabled && bg->enabled;
    }
    void CloseRewardDialog() {
        if (auto* dialog = TopDialog<GotRewardDialog>()) dialog->Close();
        Run(0.6);
    }

    GameObject* panel_ = nullptr;
};

TEST_F(QuestPanelTest, RowsShowEachQuestsStepAndOnlyMetOnesTakeTouches) {
    quests_->SetProgressValue("01", 70);  // target 50
    quests_->SetProgressValue("02", 3);   // target 5
    Open();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->questData.QuestID,
                  quests_->questDataCollection->ListQuestData[i].QuestID);

    struct Expect {
        const char* id;
        const char* progress;
        float bar;
        bool met;
        const char* star;
        const char* gem;
    };
    // The label shows the raw count while the bar stops at full: 70 of 50 would be 1.4 but gives
    // 1.0, and 3 of 5 gives 0.6.
    const Expect expects[] = {{"01", "70/50", 1.0f, true, "80", "2"},
                              {"02", "3/5", 0.6f, false, "100", "3"}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.id);
        QuestItemController* row = Row(e.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Text(row->progressValueLabel), e.progress);
        EXPECT_FLOAT_EQ(row->progressSlider->value, e.bar);
        EXPECT_EQ(row->isComplete, e.met);
        EXPECT_EQ(Touchable(*row), e.met);
        EXPECT_EQ(row->claimTag->activeSelf(), e.met);
        EXPECT_EQ(row->bgTexture->color, e.met ? QuestItemController::kCompleteColor
                                               : QuestItemController::kIncompleteColor);
        EXPECT_EQ(Text(row->starValueLabel), e.star);
        EXPECT_EQ(Text(row->gemValueLabel), e.gem);
        EXPECT_EQ(row->iconTexture->picture, std::string("Textures/Quests/quest_icon_") + e.id);
    }
    // The tap itself succeeds even on an unmet row, so the proof lies in the unchanged stars and
    // the missing notice.
    ASSERT_TRUE(TapObject(Row("02")->gameObject()));
    Run(0.2);
    EXPECT_EQ(stats_->Star(), 0) << "an unmet row takes no touch";
    EXPECT_EQ(TopDialog<GotRewardDialog>(), nullptr);
}

TEST_F(QuestPanelTest, EachTouchClaimsOneStepOnceEvenWhenTappedTwiceOrFedRightAfter) {
    // Quest "01": targets 50, 65, 84; rewards 80/2, 96/2, 115/2 stars/gems.
    quests_->SetProgressValue("01", 70);
    Open();
    // Held through a Ref, so the test can ask after the claim whether this row still exists.
    Ref<QuestItemController> first(Row("01"));
    ASSERT_TRUE(first && TapObject(first->gameObject()));
    EXPECT_EQ(stats_->Star(), 80);
    EXPECT_EQ(stats_->Gem(), 2);
    EXPECT_EQ(QuestDataController::GetCurrentStep("01"), 1);
    auto* notice = TopDialog<GotRewardDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Text(notice->gemValueLabel), "2");
    EXPECT_EQ(Text(notice->starValueLabel), "80");

    // A second tap lands on the notice's touch block; the old row, told again while it still
    // stands (the rebuild may already have removed it), pays nothing.
    if (QuestItemController* old = first.Get()) old->OnTouchIn();
    Run(0.3);
    ASSERT_NE(Row("01"), nullptr);
    // The notice is still open and takes this tap, so stars and step stay put although 70 already
    // meets the next target of 65.
    ASSERT_TRUE(TapObject(Row("01")->gameObject()));
    EXPECT_EQ(stats_->Star(), 80);
    EXPECT_EQ(QuestDataController::GetCurrentStep("01"), 1);
    EXPECT_EQ(Text(Row("01")->progressValueLabel), "70/65") << "still met: claimable again";
    CloseRewardDialog();

    // A kill right after the claim counts toward the same running total.
    quests_->IncreaseProgressValue("01", 1, true);
    // With the notice closed the tap reaches the row: 71 meets 65, so the second step pays 96
    // stars and 2 gems, 176 and 4 in total.
    ASSERT_TRUE(TapObject(Row("01")->gameObject()));
    EXPECT_EQ(stats_->Star(), 80 + 96);
    EXPECT_EQ(stats_->Gem(), 2 + 2);
    EXPECT_EQ(QuestDataController::GetCurrentStep("01"), 2);
    Run(0.1);
    QuestItemController* third = Row("01");
    // The count carries over to the third step, where 71 falls short of 84, so the row is no
    // longer claimable.
    EXPECT_EQ(Text(third->progressValueLabel), "71/84");
    EXPECT_FALSE(third->isComplete);
    EXPECT_EQ(Text(third->starValueLabel), "115");
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("01"), 71) << "claims never reset it";
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("09"), 80 + 96)
        << "claimed stars count as stars earned";
}

TEST_F(QuestPanelTest, ListsWhatADocumentWithoutSomeQuestsLoaded) {
    std::string text = *Resources::LoadText("Data/Quests/QuestData");
    // The closing bracket is part of the search, so a longer tag that merely begins with "Quest"
    // does not match. The end position lies just past the closing tag, so one whole entry is cut
    // out.
    const size_t from = text.find("<Quest>");
    const size_t to = text.find("</Quest>", from) + std::string("</Quest>").size();
    res_.dir.Write("Data/Quests/QuestData.xml", text.erase(from, to - from));
    quests_->SetProgressValue("01", 12);
    Open();
    EXPECT_EQ(Rows().size(), 9u);
    EXPECT_EQ(Row("01"), nullptr);
    // Progress is stored by quest id, so the 12 survives although no row shows it.
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("01"), 12);
}

TEST_F(QuestPanelTest, PanelOverTheMenuForReview) {
    if (!std::getenv("HOLDLINE_TEST_SHOTS"))
        GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the pictures";
    const int counters[] = {70, 3, 12, 5, 0, 9, 1, 25, 340, 10};
    for (int i = 0; i < 10; ++i) {
        // Pads to two digits: index 8 gives "09" and index 9 gives "10".
        std::string id = (i < 9 ? "0" : "") + std::to_string(i + 1);
        quests_->SetProgressValue(id, counters[i]);
    }
    // Puts one quest on its second step, so the picture also shows a row that has moved on.
    quests_->SetStep("09", 1);
    if (Label* title = menu_->titlePanel.Get()) title->text = "Quests";  // as the menu shows it
    Open();
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    Shot("quest_panel");
    ASSERT_TRUE(TapObject(Row("01")->gameObject()));
    // Gives the reward notice time to arrive before the second picture.
    Run(0.6);
    Shot("quest_panel_claimed");
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
