/*
 * Builds small levels as records, plays them frame by frame and checks when, where and whether
 * their enemies appear. A test describes its waves in a TestLevel and hands it to UseLevels before
 * the battle is loaded; from then on it advances frames and counts the children of the battle's
 * enemiesRoot. The state of a battle sits partly in statics such as Master::isGameStart and
 * Time::timeScale, so a test that loads several battles calls ResetClassState before each load.
 * Spawn times are real seconds since a mark, which has to be set before the waiting begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/EnemyController.h"
#include "data/EnemyDataController.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using test::TestLevel;
using test::TestSequence;

class SpawnerTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
        UsePlainEnemy("02");
    }
    // Gives -1 when there is no battle or no enemies root, which keeps that apart from a battle
    // that has no enemies yet (0).
    int Spawned() const {
        GameObject* root = Gameplay() ? Gameplay()->enemiesRoot.Get() : nullptr;
        return root ? static_cast<int>(root->children().size()) : -1;
    }
    // Runs frames until `count` enemies exist; then the real seconds since the mark (-1 when
    // `limit` seconds pass first).
    double RealSecondsUntilSpawned(int count, double limit) {
        // The limit becomes a number of frames at 60 per second, so 10 gives 600. A frame runs
        // before the count is read, so one frame passes even when enough enemies already exist.
        for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
            Frames(1);
            if (Spawned() >= count) return Time::realtimeSinceStartup - mark_;
        }
        return -1;
    }
    void Mark() { mark_ = Time::realtimeSinceStartup; }
    // Runs until the battle starts; timings count from there.
    void RunToBattleStart() {
        // Gives up after 600 frames, ten seconds. The assertion below returns from this helper
        // only, not from the test that called it.
        for (int frame = 0; !Master::isGameStart && frame < 600; ++frame) Frames(1);
        ASSERT_TRUE(Master::isGameStart);
        Mark();
    }
    // Callers run at least one frame afterwards before they look at the field again.
    void DestroyEnemies() {
        for (auto& child : Gameplay()->enemiesRoot->children()) engine_.Destroy(child.get());
    }

    // Real time goes on while timeScale is 0, so a pause counts towards the time measured from
    // here.
    double mark_ = 0;
};

TEST_F(SpawnerTest, SequencesWaitTheirTimesInGameTimeAndThenTheWavePollStarts) {
    TestLevel level;
    // Each sequence is its wait followed by pairs of enemy and lane. The first wave waits 2 for
    // one enemy and then 3 for two more on lane 2; the second wave waits 1 for a single enemy.
    level.waves = {{{2, {{"01", 1}}}, {3, {{"02", 2}, {"01", 2}}}}, {{1, {{"01", 3}}}}};
    UseLevels({level});
    struct Case {
        const char* what;
        float scale;
        double pauseFirst;  // real seconds frozen at the start of the battle
        // Real seconds until one enemy and until all three exist. The waits add up to 2 and 2 + 3
        // = 5; a pause of 3 s moves these to 5 and 8, and double speed halves them to 1 and 2.5.
        double first, second;
    };
    const Case cases[] = {
        {"normal speed", 1, 0, 2, 5},
        {"paused for 3 s first", 1, 3, 5, 8},
        {"double speed", 2, 0, 1, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetClassState();
        LoadBattle();
        RunToBattleStart();
        Time::timeScale = c.pauseFirst > 0 ? 0.0f : c.scale;
        if (c.pauseFirst > 0) {
            Run(c.pauseFirst);
            EXPECT_EQ(Spawned(), 0) << "the timetable is frozen";
            Time::timeScale = c.scale;
        }
        // The tolerance is two and a half frames, about 0.04 s.
        EXPECT_NEAR(RealSecondsUntilSpawned(1, 10), c.first, 2.5 / 60);
        EXPECT_EQ(Level()->totalSequenceIndex, 1);
        // The wave still has a sequence to come, so nothing asks yet whether the field is clear.
        EXPECT_FALSE(Level()->isCheckingEnemyExistToStartNewWave);
        EXPECT_NEAR(RealSecondsUntilSpawned(3, 10), c.second, 2.5 / 60);
        EXPECT_EQ(Spawned(), 3) << "both entries of the second sequence at once";
        EXPECT_EQ(Level()->totalSequenceIndex, 2);
        EXPECT_TRUE(Level()->isCheckingEnemyExistToStartNewWave) << "polls right after";

        // Enemies left: the next wave waits. Cleared between two polls: it starts at the next
        // poll, and its sequence waits its own second.
        const double poll = 0.5 / c.scale;
        // Two and a half periods end midway between two polls, so the moment of clearing is known
        // relative to the next one.
        Run(poll * 2.5);
        EXPECT_EQ(Spawned(), 3);
        DestroyEnemies();
        Frames(1);
        EXPECT_EQ(Spawned(), 0);
        // Half a period is left, less the frame just run. At normal speed that is 0.25 - 0.017 =
        // 0.233 s, and the new wave's wait of 1 makes it 1.233 s; at double speed it is 0.108 +
        // 0.5 = 0.608 s.
        const double untilNextPoll = poll * 0.5 - 1.0 / 60;
        const double expected = untilNextPoll + 1.0 / c.scale;
        Mark();
        EXPECT_NEAR(RealSecondsUntilSpawned(1, 10), expected, 2.5 / 60);
        EXPECT_EQ(Level()->totalSequenceIndex, Level()->totalSequences);
        EXPECT_EQ(Level()->totalSequences, 3);
        Time::timeScale = 1;
    }
}

TEST_F(SpawnerTest, EnemiesStartOffTheRightEdgeOnTheirLanesFeetLine) {
    // An enemy component without behaviour of its own, to read the lane the spawner gives it.
    ComponentRegistry::Get().Register<EnemyController>("LaneOnlyEnemy");
    res_.dir.Write(
        "Prefabs/Characters/Enemies/Enemy_02.json",
        R"({"name": "Enemy_02", "tag": "Enemy", "components": [{"type": "LaneOnlyEnemy"}]})");
    // Drops what was loaded earlier, so that the prefab just written is the one read.
    Resources::ClearCache();
    TestLevel level;
    level.lanes = 4;
    level.waves = {{{0.5f, {{"01", 1}, {"02", 4}}}}};
    UseLevels({level});
    StartBattle();
    Run(0.6);
    ASSERT_EQ(Spawned(), 2);
    const float rightEdge = Gameplay()->outOfScreenPos[2]->transform().localPosition.x;
    for (int lane : {1, 4}) {
        std::vector<GameObject*> enemies = Lanes()->GetCharactersInLaneByTag(lane, "Enemy");
        ASSERT_EQ(enemies.size(), 1u) << lane;
        GameObject* enemy = enemies[0];
        EXPECT_EQ(enemy->parent(), Gameplay()->enemiesRoot.Get());
        EXPECT_EQ(enemy->layer, Layers::Index("Gameplay"));
        const Vec3 p = enemy->transform().localPosition;
        EXPECT_FLOAT_EQ(p.x, rightEdge);
        EXPECT_FLOAT_EQ(p.y, Lanes()->positionOfLane.at(lane)->transform().localPosition.y - 30);
        // A unit placed on this lane stands where the enemy's feet are.
        GameObject* position =
            Master::GetChildByName(Lanes()->positionOfLane.at(lane).Get(), "Position");
        ASSERT_NE(position, nullptr);
        // World positions, because the marker hangs under its lane and the enemy under
        // enemiesRoot, so their local values have different origins.
        EXPECT_NEAR(position->transform().position().y, enemy->transform().position().y, 1e-4);
    }
    GameObject* onLane4 = Lanes()->GetCharactersInLaneByTag(4, "Enemy").at(0);
    ASSERT_NE(onLane4->GetComponent<EnemyController>(), nullptr);
    EXPECT_EQ(onLane4->GetComponent<EnemyController>()->status.CurrentLane, 4);
}

TEST_F(SpawnerTest, HardModeReadsTheHardRecord) {
    TestLevel normal;
    normal.lanes = 3;
    normal.gold = 150;
    TestLevel hard;
    hard.lanes = 5;
    hard.positions = 9;
    hard.gold = 90;
    // The two records differ in lanes and in gold, so reading the wrong one fails.
    UseLevels({normal}, {hard});
    for (bool isHard : {false, true}) {
        ResetClassState();
        LoadBattle(1, isHard);
        const TestLevel& expected = isHard ? hard : normal;
        EXPECT_EQ(Lanes()->positionOfLane.size(), static_cast<size_t>(expected.lanes));
        // One entry for each position of each lane: 5 x 9 = 45 in the hard record.
        EXPECT_EQ(Lanes()->listUnitAtPosition.size(),
                  static_cast<size_t>(expected.lanes * expected.positions));
        EXPECT_EQ(Gameplay()->gold, expected.gold);
    }
}

TEST_F(SpawnerTest, ABadEntryIsSkippedWithOneErrorNamingItAndTheSequenceStillCounts) {
    TestLevel level;
    level.lanes = 3;
    // "77" is in neither the catalogue nor the templates; "88" is given a record only.
    level.waves = {{{1, {{"01", 2}, {"77", 1}, {"88", 1}, {"01", 0}, {"01", 4}}}}};
    UseLevels({level});
    StartBattle();
    ASSERT_NE(Master::EnemyData->listEnemyData, nullptr);
    // A copy of a working record with only its ID changed, added before the sequence falls due at
    // 1 s.
    EnemyData record = Master::EnemyData->listEnemyData->front();
    record.EnemyID = "88";
    Master::EnemyData->listEnemyData->push_back(record);
    test::LogCapture log;
    Run(1.1);
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(EnemiesOn(2), 1u);
    EXPECT_EQ(Level()->totalSequenceIndex, 1);
    const std::vector<std::string> errors = log.Lines("error");
    ASSERT_EQ(errors.size(), 4u);
    // In the order of the entries, since values[i] is looked for in errors[i].
    const char* values[] = {"\"77\"", "\"88\"", "lane 0", "lane 4"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(errors[i].find("level 1"), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find("wave 1"), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find("sequence 1"), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find(values[i]), std::string::npos) << errors[i];
    }
    DestroyEnemies();
    Run(1.1);
    EXPECT_TRUE(Master::isLevelComplete) << "the level still ends once its enemies are gone";
}

TEST_F(SpawnerTest, AMissingLevelRecordStopsTheBattleBeforeItStarts) {
    UseLevels({TestLevel{}});
    test::LogCapture log;
    // Level 5 is asked for while UseLevels supplied a single record.
    LoadBattle(5);
    Run(5);
    EXPECT_FALSE(Level()->hasLevelData);
    EXPECT_FALSE(Master::isGameStart);
    EXPECT_FALSE(Master::isLevelComplete);
    EXPECT_TRUE(Lanes()->positionOfLane.empty());
    // 0 and not -1: the enemies root exists even though no level was read.
    EXPECT_EQ(Spawned(), 0);
    EXPECT_FALSE(log.Lines("error").empty());
}

}  // namespace
}  // namespace hl
