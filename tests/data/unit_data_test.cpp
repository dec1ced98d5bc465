/*
 * Exercises the unit catalogue controller from its XML document through upgrades, purchases and
 * unlocks, and then checks the catalogue that ships with the game. The fixture writes a four-unit
 * document into scratch resources, opens Prefs in a temporary directory and ticks the engine,
 * because the controller reads its data on its first frame and not at creation. A level written
 * straight to Prefs after that reaches the controller through LoadUnitUpgradeData, and a changed
 * last level reaches the available list through LoadUnitAvaiable. Components find each other
 * through Master, which is static state and is therefore reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using test::LogCapture;
using Kind = UnitUpgradeType;

// Only the id, name and unlock level vary. The expected values in the upgrade tests are worked out
// from the fixed numbers here (health 100, damage 50, attack speed 20, range 100, critical 10), so
// changing one of them means recalculating those tables.
std::string UnitXml(const std::string& id, const std::string& name, int unlockAtLevel) {
    return "<Unit><UnitID>" + id + "</UnitID><UnitName>" + name +
           "</UnitName><Health>100</Health><Damage>50</Damage><AttackSpeed>20</AttackSpeed>"
           "<Range>100</Range><Critical>10</Critical><NumberOfAmmoToReload>6"
           "</NumberOfAmmoToReload><NumberOfShootToUpgrade>9</NumberOfShootToUpgrade>"
           "<Price>120</Price><TimeCountdownSelect>7.5</TimeCountdownSelect><UnlockAtLevel>" +
           std::to_string(unlockAtLevel) + "</UnlockAtLevel></Unit>";
}

// The same base numbers under a name with top-level values ("01") and one without ("02").
const std::string kUnits = "<UnitDataCollection><Units>" + UnitXml("01", "Daxos", 1) +
                           UnitXml("02", "Mercenary", 3) + UnitXml("03", "Stelios", 5) +
                           UnitXml("04", "Dilios", 5) + "</Units></UnitDataCollection>";

// Members are destroyed in reverse order, so the engine and its components go before the scratch
// resources and the temporary directory. TearDown runs earlier still, which closes Prefs while its
// directory exists.
class UnitDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Master::ResetForTests();
        UnitDataController::newUnitUnlockDialogHook = nullptr;
        Prefs::Open(dir_.path() / "prefs.db");
        // Unit availability depends on this component's lastLevel, so it is created before any
        // unit controller. Tests change progress through the kept pointer.
        levels_ = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
    }
    void TearDown() override {
        // The hook is static and may hold a lambda that captures locals of the test body by
        // reference. Those locals are gone by now, so the hook must not survive into the next
        // test.
        UnitDataController::newUnitUnlockDialogHook = nullptr;
        Prefs::Close();
        Master::ResetForTests();
    }

    // Created and through its first frame, reading `document` as the unit catalogue.
    UnitDataController* StartUnits(const std::string& document = kUnits) {
        // The document has to be in place before the tick, since the first frame is when the
        // controller reads it.
        scratch_.dir.Write("Data/Characters/UnitData.xml", document);
        auto* units = engine_.CreateObject("Units")->AddComponent<UnitDataController>();
        engine_.Tick(test::kFrame);
        return units;
    }
    // The stars are set after the first frame, so the amount the test asks for is the last one
    // written before the test goes on.
    StatsController* StartStats(int stars) {
        auto* stats = engine_.CreateObject("Stats")->AddComponent<StatsController>();
        engine_.Tick(test::kFrame);
        stats->SetStar(stars);
        return stats;
    }
    // Writes the level behind the controller's back. Call it before the controller's first frame,
    // or follow it with LoadUnitUpgradeData, otherwise the controller keeps working with the
    // levels it read earlier.
    static void StoreLevel(const std::string& id, const std::string& kind, int level) {
        Prefs::SetInt(UnitDataController::UpgradeKey(id, kind), level);
        Prefs::Save();
    }

    test::TempDir dir_;
    test::ScratchResources scratch_;
    Engine engine_;
    LevelDataController* levels_ = nullptr;
};

// Any kind that matches none of the four comparisons yields Critical, so callers must pass one of
// the five known kinds. A misspelt kind would not be noticed here.
float Stat(const UnitData& unit, const std::string& kind) {
    if (kind == Kind::Health) return unit.Health;
    if (kind == Kind::Damage) return unit.Damage;
    if (kind == Kind::AttackSpeed) return unit.AttackSpeed;
    if (kind == Kind::Range) return unit.Range;
    return unit.Critical;
}

TEST_F(UnitDataTest, FirstFrameLoadsCatalogueLevelsAndAvailability) {
    StoreLevel("02", Kind::Range, 4);
    auto* units = engine_.CreateObject("Units")->AddComponent<UnitDataController>();
    // Written after the component was created and still found, which shows that creation reads
    // nothing. The component is already registered with Master at that point.
    scratch_.dir.Write("Data/Characters/UnitData.xml", kUnits);
    EXPECT_EQ(Master::UnitData.Get(), units);
    EXPECT_EQ(units->totalUnit, 0) << "nothing is read at creation";

    engine_.Tick(test::kFrame);
    ASSERT_TRUE(units->unitDataCollection);
    EXPECT_EQ(units->listUnitData, &units->unitDataCollection->ListUnitsData);
    EXPECT_EQ(units->totalUnit, 4);
    ASSERT_EQ(units->listUnitUpgradeData.size(), 4u);
    // The stored 4 must land in the range place of unit "02" alone. Kinds without a stored level
    // read as 0.
    EXPECT_EQ(units->listUnitUpgradeData[1], (UnitUpgradeData{"02", 0, 0, 0, 4, 0}));
    // The lookup hands out a pointer into the loaded list, not a copy. Ids are compared as text,
    // so "3" does not find "03".
    EXPECT_EQ(units->GetUnitDataByID("03"), &(*units->listUnitData)[2]) << "the catalogue's own";
    EXPECT_EQ(units->GetUnitDataByID("3"), nullptr);
    EXPECT_EQ(units->GetUnitDataWithUpgradeByID("09"), std::nullopt);
}

TEST_F(UnitDataTest, PermanentUpgradesGrowEachKindAndTopLevelValuesReplaceFromTen) {
    struct Case {
        const char* unit;
        const std::string& kind;
        int storedLevel;
        float expected;
    };
    // Damage at level 3 is 50 × 1.2³ = 86.4, and range at level 2 is 100 × 1.08² = 116.64,
    // expected as 116.6. Attack speed instead covers a tenth of the distance to 70 per level: 20 +
    // 5 × 5 = 45 at level 5. At level 10 "01" jumps from the computed 258 of level 9 to its fixed
    // 1050, while "02" has no fixed value and simply computes 309.6. A stored level below 0 counts
    // as 0.
    const Case cases[] = {
        {"01", Kind::Damage, 0, 50},       {"01", Kind::Damage, 3, 86.4f},
        {"01", Kind::AttackSpeed, 5, 45},  {"01", Kind::Health, 1, 120},
        {"01", Kind::Range, 2, 116.6f},    {"01", Kind::Critical, 1, 11},
        {"01", Kind::Damage, 9, 258},      {"01", Kind::Damage, 10, 1050},
        {"01", Kind::Health, 10, 2450},    {"01", Kind::AttackSpeed, 10, 70},
        {"01", Kind::Range, 10, 611},      {"01", Kind::Critical, 10, 49},
        {"02", Kind::Damage, 10, 309.6f},  {"02", Kind::Range, 10, 215.9f},
        {"01", Kind::Damage, 11, 1050},    {"02", Kind::Damage, 11, 309.6f},  // held at 10
        {"01", Kind::AttackSpeed, -4, 20},
    };
    UnitDataController* units = StartUnits();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.kind << " " << c.storedLevel);
        // Clears the level left by the previous case. The check that all other kinds still equal
        // the base relies on a single kind being raised.
        Prefs::DeleteAll();
        StoreLevel(c.unit, c.kind, c.storedLevel);
        units->LoadUnitUpgradeData();
        std::optional<UnitData> upgraded = units->GetUnitDataWithUpgradeByID(c.unit);
        ASSERT_TRUE(upgraded);
        EXPECT_FLOAT_EQ(Stat(*upgraded, c.kind), c.expected);
        UnitData base = *units->GetUnitDataByID(c.unit);
        for (const std::string& other : units->listStatsItem) {
            if (other != c.kind) {
                EXPECT_FLOAT_EQ(Stat(*upgraded, other), Stat(base, other));
            }
        }
        EXPECT_EQ(upgraded->Price, 120);
        EXPECT_EQ(upgraded->NumberOfShootToUpgrade, 9);
        EXPECT_FLOAT_EQ(upgraded->TimeCountdownSelect, 7.5f);
    }
}

TEST_F(UnitDataTest, InBattleUpgradeGrowsTheRecordInPlacePerStep) {
    UnitDataController* units = StartUnits();
    // A copy, because the in-battle upgrade writes into the record it is given. Passing the
    // catalogue's own record would change the base values for every later lookup.
    UnitData record = *units->GetUnitDataByID("01");
    UnitData& same = units->GetUnitDataAfterUpgradeInGameplay(record, 1);
    EXPECT_EQ(&same, &record);
    // One step adds 12% to health and damage, 8% to range and 10% to critical. Attack speed gains
    // (70 − 20) / 10 = 5. Health and damage grow more slowly here than with a permanent level,
    // which adds 20%.
    EXPECT_FLOAT_EQ(record.Health, 112);
    EXPECT_FLOAT_EQ(record.Damage, 56);
    EXPECT_FLOAT_EQ(record.AttackSpeed, 25);
    EXPECT_FLOAT_EQ(record.Range, 108);
    EXPECT_FLOAT_EQ(record.Critical, 11);
    EXPECT_EQ(units->GetUnitDataByID("01")->Damage, 50) << "the catalogue is untouched";

    units->GetUnitDataAfterUpgradeInGameplay(record, 1);
    // The distance is measured afresh on each step: 25 + (70 − 25) / 10 = 29.5, not 30. A single
    // call with two steps must compound in the same way, and zero steps must leave the record
    // equal to the base.
    EXPECT_FLOAT_EQ(record.AttackSpeed, 29.5f) << "a tenth of the distance to 70 per call";

    UnitData twice = *units->GetUnitDataByID("01");
    units->GetUnitDataAfterUpgradeInGameplay(twice, 2);
    EXPECT_FLOAT_EQ(twice.AttackSpeed, 29.5f);
    UnitData none = *units->GetUnitDataByID("01");
    units->GetUnitDataAfterUpgradeInGameplay(none, 0);
    EXPECT_EQ(none, *units->GetUnitDataByID("01"));
}

TEST_F(UnitDataTest, StarPriceDoublesFrom150PerBoughtLevel) {
    UnitDataController* units = StartUnits();
    for (int level = 0; level <= 9; ++level) {
        StoreLevel("01", Kind::Critical, level);
        units->LoadUnitUpgradeData();
        // The shift doubles the price once per level already bought: 150 at level 0, 1200 at level
        // 3 and 76800 at level 9, the last level from which a step can be bought.
        EXPECT_EQ(units->GetStarRequireUpgrade("01", Kind::Critical), 150 << level) << level;
    }
    EXPECT_EQ(units->GetStarRequireUpgrade("01", Kind::Damage), 150) << "kinds count apart";
}

TEST_F(UnitDataTest, BuyingAStepStoresItChargesItsPriceAndReturnsTheNewRecord) {
    UnitDataController* units = StartUnits();
    StatsController* stats = StartStats(1000);

    // The price comes from the level before the purchase, so the first step costs 150 and leaves
    // 850, and the second costs 300 and leaves 550. The controller's own levels follow without a
    // reload, as the returned damage of 50 × 1.2 = 60 shows.
    std::optional<UnitData> first = units->doUpgradeUnitData("01", Kind::Damage);
    EXPECT_EQ(Prefs::GetInt("Unit_01_Upgrade_Damage", -1), 1);
    EXPECT_EQ(stats->Star(), 850);
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->Damage, 60);
    EXPECT_EQ(units->GetCurrentUpgradedStats("01", Kind::Damage), 1);

    std::optional<UnitData> second = units->doUpgradeUnitData("01", Kind::Damage);
    EXPECT_EQ(stats->Star(), 550);
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->Damage, 72);
    // Reopening the file makes the next read come from what was stored on disk, not from values
    // held in memory.
    Prefs::Open(dir_.path() / "prefs.db");
    EXPECT_EQ(Prefs::GetInt("Unit_01_Upgrade_Damage", -1), 2) << "saved at once";
}

TEST_F(UnitDataTest, APurchaseThatCannotBePaidOrIsAtTheTopBuysNothing) {
    struct Case {
        const char* name;
        const char* unit;
        const char* kind;
        int levelBefore;
        int stars;
        bool withStats;
        bool givesRecord;
    };
    // Each case breaks one condition. "One star short" stands at level 2, where the step costs 150
    // × 4 = 600. Only the unknown unit yields no record; the other refusals return the record as
    // it already was.
    const Case cases[] = {
        {"at level 10", "01", "Health", 10, 1000000, true, true},
        {"one star short", "01", "Health", 2, 599, true, true},
        {"no stats service", "01", "Health", 0, 0, false, true},
        {"unknown kind", "01", "Speed", 0, 1000, true, true},
        {"unknown unit", "07", "Health", 0, 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the registrations of the previous case. Without this, the case that runs without
        // a stats service could still find the StatsController created earlier, since the old
        // objects stay in the same engine.
        Master::ResetForTests();
        Prefs::DeleteAll();
        StoreLevel(c.unit, c.kind, c.levelBefore);
        UnitDataController* units = StartUnits();
        StatsController* stats = c.withStats ? StartStats(c.stars) : nullptr;
        std::optional<UnitData> before = units->GetUnitDataWithUpgradeByID(c.unit);

        std::optional<UnitData> result = units->doUpgradeUnitData(c.unit, c.kind);
        EXPECT_EQ(result.has_value(), c.givesRecord);
        EXPECT_EQ(result, before);
        // The level is stored even when it is 0, so the -1 default would reveal a deleted key, and
        // any other number a purchase that was recorded despite the refusal.
        EXPECT_EQ(Prefs::GetInt(UnitDataController::UpgradeKey(c.unit, c.kind), -1), c.levelBefore);
        if (stats) {
            EXPECT_EQ(stats->Star(), c.stars);
        }
    }
}

TEST_F(UnitDataTest, UnitsOpenTheLevelAfterTheLastCompletedOne) {
    struct Case {
        int lastLevel;
        std::vector<std::string> available;
    };
    // A unit is available when its unlock level is at most lastLevel + 1. The catalogue unlocks at
    // 1, 3, 5 and 5, so lastLevel 2 opens level 3 and adds "02", lastLevel 3 adds nothing, and
    // lastLevel 4 adds both remaining units together.
    const Case cases[] = {{0, {"01"}},
                          {1, {"01"}},
                          {2, {"01", "02"}},
                          {3, {"01", "02"}},
                          {4, {"01", "02", "03", "04"}}};
    UnitDataController* units = StartUnits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLevel);
        levels_->lastLevel = c.lastLevel;
        units->LoadUnitAvaiable();
        std::vector<std::string> ids;
        for (const UnitData& unit : units->listUnitAvailable) ids.push_back(unit.UnitID);
        EXPECT_EQ(ids, c.available);
    }
}

TEST_F(UnitDataTest, UnlockCheckAnnouncesTheUnitsOfTheNextLevelThenContinues) {
    UnitDataController* units = StartUnits();
    std::vector<std::string> shown;
    std::function<void()> pendingClose;
    // Stands in for the dialog and keeps the close callback instead of running it, so the test can
    // look at the state while the dialog would still be open.
    UnitDataController::newUnitUnlockDialogHook = [&](const std::string& ids,
                                                      std::function<void()> onClose) {
        shown.push_back(ids);
        pendingClose = std::move(onClose);
    };
    int continued = 0;

    levels_->lastLevel = 4;
    units->CheckUnitUnlock([&] { ++continued; });
    // Completing level 4 opens level 5, where two units unlock. They are announced in one call,
    // with a dash after each id, including the last.
    EXPECT_EQ(shown, std::vector<std::string>{"03-04-"});
    EXPECT_EQ(continued, 0) << "the chain waits for the dialog to close";
    pendingClose();
    EXPECT_EQ(continued, 1);

    levels_->lastLevel = 5;  // level 6 opens nothing
    units->CheckUnitUnlock([&] { ++continued; });
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(continued, 2);
    EXPECT_TRUE(units->GetUnlockUnitAtLevel(6).empty());
    // An empty continuation is allowed, so it must be checked before it is called.
    units->CheckUnitUnlock(nullptr);

    UnitDataController::newUnitUnlockDialogHook = nullptr;
    levels_->lastLevel = 2;
    units->CheckUnitUnlock([&] { ++continued; });
    EXPECT_EQ(continued, 3) << "without a dialog service the chain goes on at once";
}

TEST_F(UnitDataTest, MissingDocumentLeavesAnEmptyCatalogueAndIsLogged) {
    LogCapture log;
    auto* units = engine_.CreateObject("Units")->AddComponent<UnitDataController>();
    // The document exists but has another root element. The controller must then keep a null list
    // and zero units, and every lookup has to cope with that.
    scratch_.dir.Write("Data/Characters/UnitData.xml", "<EnemyDataCollection/>");
    engine_.Tick(test::kFrame);
    EXPECT_FALSE(units->unitDataCollection);
    EXPECT_EQ(units->listUnitData, nullptr);
    EXPECT_EQ(units->totalUnit, 0);
    EXPECT_TRUE(units->listUnitAvailable.empty());
    EXPECT_TRUE(units->listUnitUpgradeData.empty());
    EXPECT_EQ(units->GetUnitDataWithUpgradeByID("01"), std::nullopt);
    ASSERT_EQ(log.Lines("error").size(), 1u);
    EXPECT_NE(log.Lines("error")[0].find("Data/Characters/UnitData"), std::string::npos);
}

TEST(ShippedUnits, EightNamedUnitsWhoseTopLevelIsAlwaysARise) {
    test::TempDir dir;
    Master::ResetForTests();
    Prefs::Open(dir.path() / "prefs.db");
    Engine engine;
    // No scratch resources are set up here, so the controller reads the shipped document. The test
    // has no fixture either, which is why it opens and closes Prefs and resets Master itself.
    auto* units = engine.CreateObject("Units")->AddComponent<UnitDataController>();
    engine.Tick(test::kFrame);
    ASSERT_TRUE(units->listUnitData) << "Resources/Data/Characters/UnitData.xml";
    const std::vector<std::string> names = {"Eurotas", "Astinos",         "Stelios",
                                            "Dilios",  "Captain Artemis", "Plesitarchose",
                                            "Daxos",   "Leonidas"};
    const std::vector<std::string> ids = {"01", "02", "03", "04", "05", "06", "07", "08"};
    ASSERT_EQ(units->listUnitData->size(), names.size());
    EXPECT_EQ(units->listUnitAvailable.size(), 1u) << "a new player starts with one unit";

    int previousUnlock = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const UnitData& unit = (*units->listUnitData)[i];
        SCOPED_TRACE(unit.UnitID);
        EXPECT_EQ(unit.UnitID, ids[i]);
        EXPECT_EQ(unit.UnitName, names[i]);
        // Strictly rising unlock levels mean that each shipped unit opens at a level of its own,
        // and that the catalogue is sorted by unlock level.
        EXPECT_GT(unit.UnlockAtLevel, previousUnlock);
        EXPECT_LE(unit.UnlockAtLevel, 40);
        previousUnlock = unit.UnlockAtLevel;
        EXPECT_GT(unit.Price, 0);
        EXPECT_GT(unit.TimeCountdownSelect, 0);
        EXPECT_GT(unit.NumberOfShootToUpgrade, 0);
        EXPECT_TRUE(unit.NumberOfAmmoToReload > 0 || unit.NumberOfAmmoToReload == -1);
        // Attack speed grows by closing the distance to 70, so a base of 70 or more would gain
        // nothing from an upgrade.
        EXPECT_LT(unit.AttackSpeed, 70);

        // Computed level 10 stays at or below the top-level value, which therefore always adds.
        for (const std::string& kind : units->listStatsItem) {
            if (kind == Kind::AttackSpeed) continue;
            SCOPED_TRACE(kind);
            // Runs the percentage growth to level 10 by hand and compares it with what the
            // controller returns at level 10. Attack speed is skipped because it does not grow by
            // a percentage. Levels stored for earlier kinds may stay, since each kind is read on
            // its own.
            float computed = Master::IncreaseValues(Stat(unit, kind), 10,
                                                    units->increaseValuePercentPerUpgrade[kind]);
            Prefs::SetInt(UnitDataController::UpgradeKey(unit.UnitID, kind), 10);
            units->LoadUnitUpgradeData();
            EXPECT_LE(computed, Stat(*units->GetUnitDataWithUpgradeByID(unit.UnitID), kind));
        }
    }
    EXPECT_EQ((*units->listUnitData)[0].UnlockAtLevel, 1);
    Prefs::Close();
    Master::ResetForTests();
}

}  // namespace
}  // namespace hl
