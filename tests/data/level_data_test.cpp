/*
 * Checks how level progress, stars and the level catalogue are loaded, changed and stored.
 * LevelDataController reads the saved progress and the XML document as soon as it is added to an
 * object, so a test first prepares preferences and resources and then calls MakeLevels. Progress
 * goes to a preferences file in a temporary directory, which SavedInt reopens to see what was
 * stored. Rises of the last level are also reported to the quest controller from SetUp. The last
 * test reads the shipped level document and checks the rules a playable level must meet.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Master.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using test::LogCapture;

// A level element with a distinct gold amount and a LevelIndex the loader must overwrite.
std::string LevelXml(const char* element, int fileIndex, int gold) {
    return std::string("<") + element + "><LevelIndex>" + std::to_string(fileIndex) +
           "</LevelIndex><NumberOfLanes>3</NumberOfLanes><InitialGold>" + std::to_string(gold) +
           "</InitialGold></" + element + ">";
}

class LevelDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Master::ResetForTests();
        // Opened before any controller exists, because the level controller reads its saved
        // progress while it is being created.
        Prefs::Open(prefsFile_);
        quests_ = engine_.CreateObject("Quests")->AddComponent<QuestDataController>();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the store is closed while its
        // temporary directory still exists.
        Prefs::Close();
        Master::ResetForTests();
    }

    // Not part of SetUp, since values and documents written after this call would come too late
    // for the initial load.
    LevelDataController* MakeLevels() {
        return engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
    }
    // Opens the file anew instead of asking the controller. The unlikely default tells a missing
    // key from a stored 0.
    int SavedInt(const std::string& key) {
        Prefs::Open(prefsFile_);
        return Prefs::GetInt(key, -12345);
    }

    test::TempDir dir_;
    // Initialised from dir_, so it has to be declared after it.
    std::filesystem::path prefsFile_ = dir_.path() / "prefs.db";
    Engine engine_;
    QuestDataController* quests_ = nullptr;
};

TEST_F(LevelDataTest, NewPlayerHasNoProgress) {
    LevelDataController* levels = MakeLevels();
    EXPECT_EQ(Master::LevelData.Get(), levels);
    EXPECT_EQ(levels->lastLevel, 0);
    EXPECT_EQ(levels->currentLevel, 1);
    EXPECT_EQ(levels->totalLevel, 40);
    EXPECT_EQ(levels->GetTotalStarAtLevelsGot(), 0);
    EXPECT_EQ(levels->GetStarAtLevel(1), 0);
}

TEST_F(LevelDataTest, LastLevelNeverGoesDownAndReportsEachRise) {
    Prefs::SetInt("LastLevel", 7);
    // Written to the file before the controller is made, as if left by an earlier session.
    Prefs::Save();
    LevelDataController* levels = MakeLevels();
    ASSERT_EQ(levels->lastLevel, 7);

    // Covers a lower and an equal level; neither counts as a rise, so the quest key checked below
    // must not even exist.
    for (int level : {5, 7}) {
        levels->SetLastLevel(level);
        EXPECT_EQ(levels->lastLevel, 7);
    }
    EXPECT_FALSE(Prefs::HasKey("CurrentProgressValueQuest_02"));

    levels->SetLastLevel(8);
    EXPECT_EQ(levels->lastLevel, 8);
    EXPECT_EQ(SavedInt("LastLevel"), 8);
    // The progress is the level reached, 8, and not the number of rises, which would be 1.
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("02"), 8);

    // Empties the global reference while the quest object itself lives on; saving must not depend
    // on that reference.
    Master::QuestData.Reset();
    levels->SetLastLevel(9);
    EXPECT_EQ(SavedInt("LastLevel"), 9) << "stored also without a quest service";
}

TEST_F(LevelDataTest, StarsAreReplacedSharedAcrossDifficultiesAndSummedUpToLastLevel) {
    LevelDataController* levels = MakeLevels();
    levels->SetStarAtLevel(3, 3);
    // A worse result overwrites a better one here, unlike the last level, which never falls.
    levels->SetStarAtLevel(3, 1);
    EXPECT_EQ(levels->GetStarAtLevel(3), 1);
    EXPECT_EQ(SavedInt("StarAtLevel_3"), 1);

    Master::isHardMode = true;
    levels->SetStarAtLevel(4, 2);
    // The value written in hard mode is read back in normal mode, so both modes share one key per
    // level.
    Master::isHardMode = false;
    EXPECT_EQ(levels->GetStarAtLevel(4), 2);

    levels->SetStarAtLevel(1, 3);
    levels->SetStarAtLevel(12, 3);
    EXPECT_EQ(SavedInt("StarAtLevel_12"), 3);
    levels->SetLastLevel(4);
    // Adds levels 1 to 4, with 0 for the unplayed level 2, which makes 6. The stars of level 12
    // are stored but stay out of the sum.
    EXPECT_EQ(levels->GetTotalStarAtLevelsGot(), 3 + 0 + 1 + 2) << "level 12 is not reached yet";
}

TEST_F(LevelDataTest, HardModeSelectsTheHardListRenumberedFromPosition) {
    test::ScratchResources scratch;
    // The index values in the document are deliberately wrong: 9, 9 and 0 must become 1, 2 and 3,
    // and the hard list starts again at 1.
    scratch.dir.Write("Data/Levels/LevelData.xml",
                      "<LevelDataCollection><Levels>" + LevelXml("Level", 9, 100) +
                          LevelXml("Level", 9, 110) + LevelXml("Level", 0, 120) +
                          "</Levels><ListLevelDataHard>" + LevelXml("LevelData", 5, 200) +
                          LevelXml("LevelData", -1, 210) +
                          "</ListLevelDataHard></LevelDataCollection>");
    LevelDataController* levels = MakeLevels();
    ASSERT_TRUE(levels->levelDataCollection);

    struct Case {
        bool hard;
        int level;
        int gold;  // 0: no record
    };
    // Levels count from 1, so 0, -1 and one past the end of each list have no record. Level 3
    // exists in normal mode but not in hard mode.
    const Case cases[] = {{false, 1, 100}, {false, 2, 110}, {false, 3, 120},
                          {true, 1, 200},  {true, 2, 210},  {false, 0, 0},
                          {false, 4, 0},   {true, 3, 0},    {true, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.hard ? "hard " : "normal ") << c.level);
        Master::isHardMode = c.hard;
        // Created anew in each round, so the error count covers this one lookup.
        LogCapture log;
        LevelData* record = levels->GetLevelDataByIndex(c.level);
        if (c.gold == 0) {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(log.Lines("error").size(), 1u);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->InitialGold, c.gold);
        EXPECT_EQ(record->LevelIndex, c.level);
        const auto& list = c.hard ? levels->levelDataCollection->ListLevelDataHard
                                  : levels->levelDataCollection->ListLevelData;
        // Comparing addresses shows that no copy is returned: level 2 must be the element at index
        // 1 of the chosen list.
        EXPECT_EQ(record, &list[static_cast<size_t>(c.level) - 1]) << "the catalogue's own record";
    }
}

TEST_F(LevelDataTest, UnreadableDocumentLeavesAnEmptyCatalogueButKeepsProgress) {
    test::ScratchResources scratch;
    // The document breaks off with its elements still open, so it cannot be parsed.
    scratch.dir.Write("Data/Levels/LevelData.xml", "<LevelDataCollection><Levels>");
    Prefs::SetInt("LastLevel", 3);
    Prefs::Save();
    // Has to exist before the controller, because the error is logged during the load.
    LogCapture log;
    LevelDataController* levels = MakeLevels();
    EXPECT_FALSE(levels->levelDataCollection);
    EXPECT_EQ(levels->lastLevel, 3);
    // Counted before the lookup below, so the one error comes from loading.
    EXPECT_EQ(log.Lines("error").size(), 1u);
    EXPECT_EQ(levels->GetLevelDataByIndex(1), nullptr);
}

TEST_F(LevelDataTest, ShippedDocumentIsPlayable) {
    // No scratch resources are set up here, so the controller finds the real document.
    LevelDataController* levels = MakeLevels();
    ASSERT_TRUE(levels->levelDataCollection) << "Resources/Data/Levels/LevelData.xml";
    const LevelDataCollection& data = *levels->levelDataCollection;
    ASSERT_FALSE(data.ListLevelData.empty());
    // An assertion that ends the test, because the last loop uses one index for both lists.
    ASSERT_EQ(data.ListLevelDataHard.size(), data.ListLevelData.size())
        << "every level needs its hard variant";

    for (bool hard : {false, true}) {
        const auto& list = hard ? data.ListLevelDataHard : data.ListLevelData;
        for (const LevelData& level : list) {
            SCOPED_TRACE(testing::Message() << (hard ? "hard " : "normal ") << level.LevelIndex);
            EXPECT_GE(level.NumberOfLanes, 1);
            EXPECT_GE(level.NumberOfPositionsCanBuildUnitInLane, 1);
            EXPECT_GT(level.NumberOfUnitsAllowedDead, 0);
            EXPECT_GT(level.InitialGold, 0);
            ASSERT_FALSE(level.ListWaves.empty());
            for (const Waves& wave : level.ListWaves) {
                // An empty wave would stall the timetable and the battle could never be won.
                ASSERT_FALSE(wave.ListSequences.empty());
                for (const Sequences& sequence : wave.ListSequences) {
                    EXPECT_GE(sequence.Time, 0.0f);
                    EXPECT_FALSE(sequence.ListEnemyAtSequence.empty());
                    for (const EnemyAtSequence& enemy : sequence.ListEnemyAtSequence) {
                        // Has to stop the test when the identifier is missing, since the next line
                        // dereferences it.
                        ASSERT_TRUE(enemy.EnemyID);
                        EXPECT_EQ(enemy.EnemyID->size(), 2u) << *enemy.EnemyID;
                        // Lanes count from 1, so a level with 3 lanes accepts 1, 2 and 3; an enemy
                        // in lane 4 would fail.
                        EXPECT_GE(enemy.Lane, 1);
                        EXPECT_LE(enemy.Lane, level.NumberOfLanes);
                    }
                }
            }
        }
    }
    for (size_t i = 0; i < data.ListLevelData.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const LevelData& normal = data.ListLevelData[i];
        const LevelData& hard = data.ListLevelDataHard[i];
        // Hard mode may match the normal level but must not be more generous in allowed losses or
        // starting gold.
        EXPECT_LE(hard.NumberOfUnitsAllowedDead, normal.NumberOfUnitsAllowedDead);
        EXPECT_LE(hard.InitialGold, normal.InitialGold);
    }
}

}  // namespace
}  // namespace hl
