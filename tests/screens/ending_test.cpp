// The ending: it plays after the last level only (the last of the document when that is shorter
// than totalLevel), its pages fade in one at a time and the last one leads to the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"
#include "screens/EndingController.h"

namespace hl {
namespace {

using test::TestLevel;

// Plays short battles to their end and watches for an object named "Ending", then taps through its
// pages until the title scene loads. Each test writes a small level document with UseShortLevels,
// starts a battle on it, and reaches the ending by clearing the enemies, by GoToNextLevel or by
// calling StartEnding directly. Ending() and PageShown() search the scene again on each call, so
// they follow scene changes. The waits passed to Run are matched to the fades, so a changed fade
// length means changed waits here.
class EndingTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
    }
    void UseShortLevels(int count) {
        TestLevel level;
        level.waves = {{{0.5f, {{"01", 1}}}}};
        UseLevels(std::vector<TestLevel>(count, level));
    }
    // Only enemies standing at the moment of the call are removed, so the level's single enemy
    // must already have spawned. The loop walks children() while calling Destroy, and so relies on
    // Destroy not taking the child out of that list at once.
    void DestroyEnemies() {
        for (auto& child : Gameplay()->enemiesRoot->children()) engine_.Destroy(child.get());
    }
    EndingController* Ending() const {
        GameObject* obj = engine_.Find("Ending");
        return obj ? obj->GetComponent<EndingController>() : nullptr;
    }
    // A page counts as shown only when active and above 0.99 alpha, so one in mid-fade does not. A
    // missing ending, an index past the list and an unbound page also give false, so check that
    // Ending() is not null before trusting a false result.
    bool PageShown(int index) const {
        EndingController* ending = Ending();
        if (!ending || index >= static_cast<int>(ending->listSequences.size())) return false;
        Panel* page = ending->listSequences[index].Get();
        return page && page->gameObject().activeSelf() && page->alpha > 0.99f;
    }

    Driver driver_{engine_};
};

TEST_F(EndingTest, TheEndingPlaysOnlyAfterTheLastLevel) {
    struct Case {
        const char* what;
        int levels, totalLevel, won;
        bool ending;
    };
    // The last level is the smaller of the document's count and totalLevel. In the third row
    // min(2, 40) is 2, so winning level 2 ends the game, though totalLevel alone would wait for
    // 40; the fourth row shows that a short document does not end on an earlier win.
    const Case cases[] = {
        {"the last level", 3, 3, 3, true},
        {"a level before the last", 3, 3, 2, false},
        {"the last level of a short document", 2, 40, 2, true},
        {"the first of a short document", 2, 40, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so SetUp does not run between them. Without the new store,
        // the LastLevel of 3 written by the first case would still be there when the third expects
        // 2.
        ResetClassState();
        Prefs::OpenInMemory();
        UseShortLevels(c.levels);
        LoadBattle(c.won);
        // Set after LoadBattle, because the reset above emptied the registry, and before the
        // enemies go, because the win decides between ending and result.
        Master::LevelData->totalLevel = c.totalLevel;
        Run(test::BattleFixture::kTitleSeconds);
        // The extra 0.6 s lets the wave's enemy appear before DestroyEnemies looks for it.
        Run(0.6);
        DestroyEnemies();
        Run(3.1);
        EXPECT_EQ(Ending() != nullptr, c.ending);
        EXPECT_EQ(UIController::Dialog::listDialogShowing.empty(), c.ending)
            << "the result dialog or the ending, never both";
        if (c.ending) {
            EXPECT_EQ(Master::LevelData->lastLevel, c.won) << "the last level is recorded";
            EXPECT_EQ(Prefs::GetInt("LastLevel", 0), c.won);
        }
    }
}

// Next on the last level (after a development auto-win, say) has no level 41 to load.
TEST_F(EndingTest, NextAfterTheLastLevelLeadsToTheEnding) {
    // Level 1 is the control: the same call on the same two-level document must load level 2 and
    // show no ending.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        ResetClassState();
        UseShortLevels(2);
        StartBattle(level);
        GameplayController* battle = Gameplay();
        battle->GoToNextLevel();
        Run(1.5);
        // Both branches stay in "Play", so the scene name cannot tell them apart. The battle
        // pointer can, and it is only compared, not followed, since loading the next level
        // replaces the controller.
        EXPECT_EQ(engine_.ActiveSceneName(), "Play");
        if (level == 2) {
            EXPECT_NE(Ending(), nullptr);
            EXPECT_EQ(LevelDataController::currentLevel, 2);
            EXPECT_EQ(Gameplay(), battle) << "the ending plays over the won battle";
        } else {
            EXPECT_EQ(Ending(), nullptr);
            EXPECT_EQ(LevelDataController::currentLevel, 2);
            EXPECT_NE(Gameplay(), battle) << "the next level was loaded";
        }
    }
}

TEST_F(EndingTest, PagesFadeInOneAtATimeAndTheLastLeadsToTheTitle) {
    UseShortLevels(1);
    StartBattle(1);
    ASSERT_NE(EndingController::StartEnding(), nullptr);
    Run(0.05);
    EndingController* ending = Ending();
    ASSERT_NE(ending, nullptr);
    const int pages = static_cast<int>(ending->listSequences.size());
    ASSERT_GE(pages, 4) << "the ending tells its story in at least four pages";
    // About 4.95 s have now passed, just short of the 5 s black, so the press below falls inside a
    // fade.
    Run(4.9);
    EXPECT_FALSE(PageShown(0)) << "the screen fades to black first (5 s)";
    ASSERT_TRUE(driver_.Tap("NextSequenceButton"));
    // At about 7.75 s the first page is fully in. Had the early press been counted or queued, the
    // index would have moved on from 0.
    Run(2.8);
    EXPECT_TRUE(PageShown(0));
    EXPECT_EQ(ending->currentSequenceIndex, 0) << "a press during a fade is ignored";
    for (int i = 1; i < pages; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(driver_.Tap("NextSequenceButton"));
        // If this second press counted, the ending would run one page ahead and the index check
        // below would fail.
        ASSERT_TRUE(driver_.Tap("NextSequenceButton"));  // still fading: ignored
        Run(0.7);
        EXPECT_FALSE(PageShown(i - 1)) << "the page before has faded out";
        Run(2.0);
        EXPECT_TRUE(PageShown(i));
        EXPECT_EQ(ending->currentSequenceIndex, i);
    }
    ASSERT_TRUE(driver_.Tap("NextSequenceButton"));
    // Checking at 0.5 s and then waiting at most 0.2 s brackets the 0.6 s departure from both
    // sides.
    Run(0.5);
    EXPECT_EQ(engine_.ActiveSceneName(), "Play");
    EXPECT_TRUE(driver_.WaitForScene("FirstMenu", 0.2)) << "0.6 s after the last press";
}

TEST_F(EndingTest, AnEndingWithoutPagesGoesToTheTitleAfterTheBlack) {
    res_.dir.Write("Prefabs/UI/Ending.json", R"({"name": "Ending", "layer": "Ending",
        "components": [{"type": "EndingController"}, {"type": "Panel"}],
        "children": [
          {"name": "BlackPanel", "layer": "Ending", "components": [{"type": "Panel"}]},
          {"name": "NextSequenceButton", "layer": "Ending"},
          {"name": "Sequences", "layer": "Ending"}]})");
    // Drops any template already loaded, so that StartEnding reads the document just written. Its
    // "Sequences" object has no children, which leaves the page list empty.
    Resources::ClearCache();
    UseShortLevels(1);
    StartBattle(1);
    ASSERT_NE(EndingController::StartEnding(), nullptr);
    // The 5 s black and the 0.6 s departure add up to 5.6 s: still in "Play" at 5.5 s, at the
    // title by 5.8 s.
    Run(5.5);
    EXPECT_EQ(engine_.ActiveSceneName(), "Play");
    EXPECT_TRUE(driver_.WaitForScene("FirstMenu", 0.3));
}

TEST_F(EndingTest, EndingPagesForReview) {
    const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
    if (!keep) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the pictures";
    std::string error;
    UseShortLevels(1);
    // 16:9, a 19.5:9 phone, a 4:3 tablet and a 16:10 window.
    for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}, {2048, 1536}, {1280, 800}}) {
        const std::string size = "_" + std::to_string(w) + "x" + std::to_string(h);
        ASSERT_TRUE(Renderer::Instance().AttachOffscreen(w, h));
        // An ASSERT in here leaves only the lambda, so a failed picture marks the test as failed
        // but the remaining ones are still tried.
        auto shot = [&](const std::string& name) {
            engine_.Tick(test::kFrame);
            ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
                std::filesystem::path(keep) / (name + size + ".png"), &error))
                << error;
        };
        StartBattle(1);
        ASSERT_NE(EndingController::StartEnding(), nullptr);
        // The pictures fall at about 2.5 s, halfway into the black, at 6.1 s, with page one partly
        // in, and at 7.7 s, when it is complete.
        Run(2.5);
        shot("ending_fading_to_black");
        Run(3.6);
        shot("ending_page_1_fading_in");
        Run(1.6);
        // Read once before the loop, because the tap after the last picture leads to the title and
        // the ending goes with the battle scene.
        const int pages = static_cast<int>(Ending()->listSequences.size());
        for (int i = 0; i < pages; ++i) {
            shot("ending_page_" + std::to_string(i + 1));
            ASSERT_TRUE(driver_.Tap("NextSequenceButton"));
            Run(2.7);
        }
        Renderer::Instance().Detach();
    }
}

}  // namespace
}  // namespace hl
