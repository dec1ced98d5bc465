/*
 * Exercises the enemy catalogue from XML document to the values other code asks for: base records,
 * records grown by level, unlock flags, library percentages and coin drops. The fixture gives each
 * test its own preference file and scratch resources, and creates a level controller because
 * growth reads its currentLevel. Controllers register themselves in the global Master and load on
 * creation, so Master is reset around each test and a document has to be written before its
 * controller is made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Master.h"
#include "data/EnemyDataController.h"
#include "data/LevelDataController.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using test::LogCapture;

// AttackSpeed, Ability and the name pattern are fixed here so that tests can expect 40, "Bites."
// and, for ID 01, "Kind 01".
std::string EnemyXml(const std::string& id, float health, float damage, float moveSpeed,
                     float range, const std::string& coinDrop) {
    auto num = [](float v) { return std::to_string(v); };
    return "<Enemy><EnemyID>" + id + "</EnemyID><EnemyName>Kind " + id + "</EnemyName><Health>" +
           num(health) + "</Health><Damage>" + num(damage) + "</Damage><MoveSpeed>" +
           num(moveSpeed) +
           "</MoveSpeed><AttackSpeed>40</AttackSpeed>"
           "<Range>" +
           num(range) + "</Range><Ability>Bites.</Ability><CoinDrop>" + coinDrop +
           "</CoinDrop></Enemy>";
}

// The maxima are split between the two kinds: 01 has the highest damage, 20, while 02 leads in
// health, move speed and range. A percentage taken from one record's values alone would therefore
// fail.
const std::string kEnemies =
    "<EnemyDataCollection><Enemies>" + EnemyXml("01", 10, 20, 30, 12, "1,2") +
    EnemyXml("02", 40, 5, 60, 200, "3") + "</Enemies></EnemyDataCollection>";

class EnemyDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears any controller an earlier test registered; otherwise the new one would count as a
        // later copy and destroy its own object.
        Master::ResetForTests();
        Prefs::Open(prefsFile_);
        levels_ = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
    }
    // Runs before the members are destroyed, so the preference store is closed while its temporary
    // folder still exists.
    void TearDown() override {
        Prefs::Close();
        Master::ResetForTests();
    }
    // Writes the document before adding the component, because the load happens during
    // AddComponent. The returned pointer belongs to the engine's object, not to the caller.
    EnemyDataController* MakeEnemies(const std::string& document = kEnemies) {
        scratch_.dir.Write("Data/Characters/EnemyData.xml", document);
        return engine_.CreateObject("Enemies")->AddComponent<EnemyDataController>();
    }

    // Order matters here: prefsFile_ is initialised from dir_, and reverse destruction takes the
    // engine down before the folders its components were loaded from.
    test::TempDir dir_;
    std::filesystem::path prefsFile_ = dir_.path() / "prefs.db";
    test::ScratchResources scratch_;
    Engine engine_;
    LevelDataController* levels_ = nullptr;
};

TEST_F(EnemyDataTest, LoadsWhenCreatedAndTheFirstCopyStays) {
    EnemyDataController* enemies = MakeEnemies();
    EXPECT_EQ(Master::EnemyData.Get(), enemies);
    ASSERT_TRUE(enemies->enemyDataCollection);
    EXPECT_EQ(enemies->listEnemyData, &enemies->enemyDataCollection->ListEnemiesData);
    // The lookup returns the address of the catalogue's own record, not a copy.
    EXPECT_EQ(enemies->GetEnemyDataByID("02"), &(*enemies->listEnemyData)[1]);
    // IDs are matched as text, so "2" does not find "02".
    EXPECT_EQ(enemies->GetEnemyDataByID("2"), nullptr);

    // Held through a Ref so that the object's destruction can be observed after the tick; a raw
    // pointer could not tell.
    Ref<GameObject> second(engine_.CreateObject("Enemies 2"));
    second->AddComponent<EnemyDataController>();
    engine_.Tick(test::kFrame);
    EXPECT_FALSE(second) << "a later copy destroys its own object";
    EXPECT_EQ(Master::EnemyData.Get(), enemies);
}

// At level 1 the base values come back unchanged; at level 5 health 10 becomes 12.2, and at level
// 10 it becomes 15.5. Range, coin drop and name do not grow.
TEST_F(EnemyDataTest, StatisticsGrowWithTheLevelPlayedIntoASeparateRecord) {
    struct Case {
        int level;
        float health, damage, moveSpeed, attackSpeed;
    };
    const Case cases[] = {
        {1, 10, 20, 30, 40},
        {5, 12.2f, 21.2f, 30.1f, 40.2f},
        {10, 15.5f, 22.9f, 30.3f, 40.4f},
    };
    EnemyDataController* enemies = MakeEnemies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        levels_->currentLevel = c.level;
        Master::isHardMode = c.level == 10;  // the difficulty does not change the growth
        std::optional<EnemyData> grown = enemies->GetEnemyDataWithUpgradeByID("01");
        ASSERT_TRUE(grown);
        EXPECT_FLOAT_EQ(grown->Health, c.health);
        EXPECT_FLOAT_EQ(grown->Damage, c.damage);
        EXPECT_FLOAT_EQ(grown->MoveSpeed, c.moveSpeed);
        EXPECT_FLOAT_EQ(grown->AttackSpeed, c.attackSpeed);
        EXPECT_FLOAT_EQ(grown->Range, 12);
        EXPECT_EQ(grown->CoinDrop, "1,2");
        EXPECT_EQ(grown->EnemyName, "Kind 01");
        // The grown record leaves Ability empty although the document says "Bites.", so
        // descriptions have to be read from the base record.
        EXPECT_EQ(grown->Ability, "");
        // Damaging the grown record must not touch the catalogue, or later lookups of the same
        // kind would start from the reduced health.
        grown->Health = -5;
        EXPECT_FLOAT_EQ(enemies->GetEnemyDataByID("01")->Health, 10);
    }
    LogCapture log;
    // An unknown ID gives no record and logs one error naming the ID, so a caller must test the
    // optional before using it.
    EXPECT_EQ(enemies->GetEnemyDataWithUpgradeByID("08"), std::nullopt);
    ASSERT_EQ(log.Lines("error").size(), 1u);
    EXPECT_NE(log.Lines("error")[0].find("'08'"), std::string::npos);
}

// CheckAndUnlockEnemy returns true just for the call that changes the state, which lets a caller
// treat true as "new". The functions are static and work here without an enemy controller.
TEST_F(EnemyDataTest, AKindUnlocksOnceAndStaysUnlockedAfterARestart) {
    EXPECT_FALSE(EnemyDataController::IsEnemyUnlock("03"));
    EXPECT_TRUE(EnemyDataController::CheckAndUnlockEnemy("03"));
    EXPECT_FALSE(EnemyDataController::CheckAndUnlockEnemy("03"));
    Prefs::Open(prefsFile_);  // what the next process reads
    EXPECT_EQ(Prefs::GetInt("EnemyUnlock_03", 0), 1);
    EXPECT_FALSE(EnemyDataController::CheckAndUnlockEnemy("03"));
    EXPECT_FALSE(EnemyDataController::IsEnemyUnlock("04"));
}

TEST_F(EnemyDataTest, LibraryPercentagesAreOfTheStrongestBaseValue) {
    EnemyDataController* enemies = MakeEnemies();
    levels_->currentLevel = 30;  // grown values never count
    // The highest move speed is 60, so 30 / 60 gives 50. Likewise damage 5 / 20 gives 25 and range
    // 12 / 200 gives 6.
    EXPECT_FLOAT_EQ(enemies->CalcPercentStatsValue(StatsType::MoveSpeed, 30), 50);
    EXPECT_FLOAT_EQ(enemies->CalcPercentStatsValue(StatsType::Health, 40), 100);
    EXPECT_FLOAT_EQ(enemies->CalcPercentStatsValue(StatsType::Damage, 5), 25);
    EXPECT_FLOAT_EQ(enemies->GetBiggestValueStats(StatsType::Range), 200);
    EXPECT_FLOAT_EQ(enemies->CalcPercentStatsValue(StatsType::Range, 12), 6);

    // Built directly rather than through AddComponent, so no document has been loaded and the
    // maximum is 0.
    EnemyDataController empty;  // no catalogue: no division by zero
    EXPECT_EQ(empty.GetBiggestValueStats(StatsType::Health), 0);
    EXPECT_EQ(empty.CalcPercentStatsValue(StatsType::Health, 10), 0);
}

// A bad entry becomes 0 but keeps its place, so "1,,2" gives three entries. Blanks around a number
// are accepted, a negative number counts as whole, and a value too large for int is treated as
// bad. Empty text yields one zero entry, not an empty list.
TEST(CoinDrop, EntriesThatAreNotWholeNumbersCountAsZero) {
    struct Case {
        const char* text;
        std::vector<int> entries;
        bool allWhole;
    };
    const Case cases[] = {
        {"2", {2}, true},           {"1,2,3", {1, 2, 3}, true},
        {" 1, 5 ", {1, 5}, true},   {"0", {0}, true},
        {"-1", {-1}, true},         {"", {0}, false},
        {"1,,2", {1, 0, 2}, false}, {"1.5,2", {0, 2}, false},
        {"two", {0}, false},        {"99999999999", {0}, false},
        {"3x", {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // the flag unwritten.
        bool allWhole = !c.allWhole;
        EXPECT_EQ(CoinDropEntries(c.text, &allWhole), c.entries);
        EXPECT_EQ(allWhole, c.allWhole);
    }
}

TEST_F(EnemyDataTest, ABadCoinDropWarnsOnceNamingTheEnemy) {
    LogCapture log;
    // The capture has to exist already, since the warning is logged during the load. Enemy 04 has
    // two bad entries, x and 2.5, yet one warning covers both and quotes the full text.
    MakeEnemies("<EnemyDataCollection><Enemies>" + EnemyXml("01", 10, 1, 1, 1, "1,2") +
                EnemyXml("04", 10, 1, 1, 1, "1,x,2.5") + "</Enemies></EnemyDataCollection>");
    std::vector<std::string> warnings = log.Lines("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'04'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("1,x,2.5"), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Lines("error").empty());
}

TEST_F(EnemyDataTest, MissingDocumentLeavesAnEmptyCatalogueAndIsLogged) {
    LogCapture log;
    // The elements are never closed, so parsing fails and the controller is left with no
    // collection and a null list. Lookups must still answer with nullptr.
    EnemyDataController* enemies = MakeEnemies("<EnemyDataCollection><Enemies>");
    EXPECT_FALSE(enemies->enemyDataCollection);
    EXPECT_EQ(enemies->listEnemyData, nullptr);
    EXPECT_EQ(enemies->GetEnemyDataByID("01"), nullptr);
    ASSERT_EQ(log.Lines("error").size(), 1u);
    EXPECT_NE(log.Lines("error")[0].find("Data/Characters/EnemyData"), std::string::npos);
}

TEST_F(EnemyDataTest, ShippedDocumentHoldsEveryKindTheLevelsSend) {
    LogCapture log;
    auto* enemies = engine_.CreateObject("Enemies")->AddComponent<EnemyDataController>();
    ASSERT_TRUE(enemies->listEnemyData) << "Resources/Data/Characters/EnemyData.xml";
    std::vector<std::string> ids;
    for (const EnemyData& enemy : *enemies->listEnemyData) {
        SCOPED_TRACE(enemy.EnemyID);
        ids.push_back(enemy.EnemyID);
        EXPECT_FALSE(enemy.EnemyName.empty());
        EXPECT_FALSE(enemy.Ability.empty());
        EXPECT_GT(enemy.Health, 0);
        EXPECT_GT(enemy.MoveSpeed, 0);
        // Unparsable entries come back as 0, so this rejects them along with drops of zero or
        // less.
        for (int coins : CoinDropEntries(enemy.CoinDrop)) EXPECT_GT(coins, 0);
    }
    // Fixes both the set of IDs and their order. There is no "08", so IDs cannot be turned into
    // list positions.
    EXPECT_EQ(ids, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "09"}));
    EXPECT_TRUE(log.Lines("warning").empty());

    ASSERT_TRUE(levels_->levelDataCollection);
    // Walks both difficulty lists, as a kind sent by hard levels alone must be in the catalogue
    // too. An absent ID is looked up as empty text.
    for (const auto* list : {&levels_->levelDataCollection->ListLevelData,
                             &levels_->levelDataCollection->ListLevelDataHard})
        for (const LevelData& level : *list)
            for (const Waves& wave : level.ListWaves)
                for (const Sequences& sequence : wave.ListSequences)
                    for (const EnemyAtSequence& enemy : sequence.ListEnemyAtSequence)
                        EXPECT_NE(enemies->GetEnemyDataByID(enemy.EnemyID.value_or("")), nullptr)
                            << "level " << level.LevelIndex << " sends " << *enemy.EnemyID;
}

}  // namespace
}  // namespace hl
