/*
 * Tests how the skill component joins three sources: the skill document, the upgrade levels stored
 * in Prefs, and the last level won. A test usually stores levels, then starts the component
 * through the fixture, which writes a document and runs one frame, and then reads the effect
 * records, prices or availability. Records are matched to skills by position as well as
 * identifier, so the order within the document matters. Tests that start the component several
 * times destroy the old one and clear its global reference in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/SkillDataController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/store/Prefs.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using test::LogCapture;

std::string SkillXml(const std::string& id, int unlockAtLevel, float countdown = 20) {
    return "<Skill><SkillID>" + id + "</SkillID><SkillName>Skill " + id +
           "</SkillName><TimeCountdown>" + std::to_string(countdown) +
           "</TimeCountdown><UnlockAtLevel>" + std::to_string(unlockAtLevel) +
           "</UnlockAtLevel></Skill>";
}
// Keeps the given order, which lets a test build documents with skills missing or in the wrong
// place.
std::string SkillDocument(const std::vector<std::string>& skills) {
    std::string doc = "<SkillDataCollection><Skills>";
    for (const std::string& s : skills) doc += s;
    return doc + "</Skills></SkillDataCollection>";
}
// The countdowns differ so that a record filled from the wrong position shows up. Skills 02 and 03
// share unlock level 5 to make two of them open together.
const std::string kSkills =
    SkillDocument({SkillXml("01", 1, 10), SkillXml("02", 5, 30), SkillXml("03", 5, 50)});

// Uses a store on disk in a temporary folder, and creates the level component up front because
// availability depends on its lastLevel.
class SkillDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Master::ResetForTests();
        // The hook is static and outlives a test. It is cleared before and after, since a test may
        // leave in it a lambda that refers to its own local variables.
        SkillDataController::newSkillUnlockDialogHook = nullptr;
        Prefs::Open(dir_.path() / "prefs.db");
        levels_ = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
    }
    void TearDown() override {
        SkillDataController::newSkillUnlockDialogHook = nullptr;
        // The store is closed here, while its folder still exists; the folder goes away only when
        // the fixture's members are destroyed.
        Prefs::Close();
        Master::ResetForTests();
    }
    // Stored upgrade levels and lastLevel must be set before this call to take part in the start.
    // The returned component has already run one frame.
    SkillDataController* StartSkills(const std::string& document = kSkills) {
        scratch_.dir.Write("Data/Skills/SkillData.xml", document);
        // Repeated starts write to the same resource path. Without clearing the cache, a later
        // start could be given the document of an earlier one.
        Resources::ClearCache();
        auto* skills = engine_.CreateObject("Skills")->AddComponent<SkillDataController>();
        engine_.Tick(test::kFrame);
        return skills;
    }
    static void StoreLevel(const std::string& id, int level) {
        Prefs::SetInt(SkillDataController::UpgradeKey(id), level);
        Prefs::Save();
    }

    test::TempDir dir_;
    test::ScratchResources scratch_;
    Engine engine_;
    LevelDataController* levels_ = nullptr;
};

TEST_F(SkillDataTest, EffectValuesGrowByTwentyPercentPerBoughtLevel) {
    struct Case {
        int level;
        float mineDamage, freezeTime, radius, strike;
    };
    // The growth is 1.2 to the power of the level, rounded to one decimal: 30 at level 5 is 30 *
    // 2.48832 = 74.65, given as 74.6, and a freeze time of 2 becomes 4.98, given as 5.
    for (const Case& c : std::vector<Case>{{0, 30, 2, 25, 40},
                                           {1, 36, 2.4f, 30, 48},
                                           {5, 74.6f, 5, 62.2f, 99.5f},
                                           {10, 185.8f, 12.4f, 154.8f, 247.7f},
                                           {15, 462.2f, 30.8f, 385.2f, 616.3f}}) {
        SCOPED_TRACE(c.level);
        for (const char* id : {"01", "02", "03"}) StoreLevel(id, c.level);
        SkillDataController* skills = StartSkills();
        EXPECT_FLOAT_EQ(skills->skill_01_data.Damage, c.mineDamage);
        EXPECT_FLOAT_EQ(skills->skill_02_data.FreezeTime, c.freezeTime);
        EXPECT_FLOAT_EQ(skills->skill_02_data.Raridus, c.radius);
        EXPECT_FLOAT_EQ(skills->skill_03_data.Damage, c.strike);
        EXPECT_FLOAT_EQ(skills->skill_03_data.Range, c.strike);
        skills->SetSkillWithUpgrade();  // never compounds on its own result
        EXPECT_FLOAT_EQ(skills->skill_01_data.Damage, c.mineDamage);
        EXPECT_FLOAT_EQ(skills->skill_02_data.Raridus, c.radius);
        engine_.Destroy(&skills->gameObject());
        engine_.Tick(test::kFrame);
        // Clears the global reference to the destroyed component, so the next pass starts with
        // none registered.
        Master::SkillData.Reset();
    }
}

TEST_F(SkillDataTest, TheEffectRecordsTakeTheCatalogueFieldsByPosition) {
    SkillDataController* skills = StartSkills();
    ASSERT_EQ(skills->totalSkill, 3);
    EXPECT_EQ(skills->skill_02_data.SkillID, "02");
    EXPECT_EQ(skills->skill_02_data.SkillName, "Skill 02");
    EXPECT_FLOAT_EQ(skills->skill_02_data.TimeCountdown, 30);
    EXPECT_EQ(skills->skill_03_data.UnlockAtLevel, 5);
    // Compares addresses: the lookup returns the element inside the collection, not a copy.
    // Identifiers are matched as text, so "3" does not find "03".
    EXPECT_EQ(skills->GetSkillDataByID("03"), &skills->skillDataCollection->ListSkillsData[2]);
    EXPECT_EQ(skills->GetSkillDataByID("3"), nullptr);
}

TEST_F(SkillDataTest, GemPricesGrowByNinetyPercentOfTheUnroundedPrice) {
    // Each price is 20 * 1.9 to the power of the level, cut to a whole number only at the end.
    // Level 3 shows the difference: 137.18 gives 137, while 72 * 1.9 = 136.8 would give 136.
    const std::vector<int> prices = {20, 38, 72, 137, 260, 495, 940};
    for (int level = 0; level < static_cast<int>(prices.size()); ++level) {
        // The stored value is the number of levels already bought, so the price read back is that
        // of the next one.
        StoreLevel("01", level);
        SkillDataController* skills = StartSkills();
        EXPECT_EQ(skills->GetGemRequireUpgrade("01"), prices[level]) << "bought " << level;
        engine_.Destroy(&skills->gameObject());
        engine_.Tick(test::kFrame);
        Master::SkillData.Reset();
    }
}

TEST_F(SkillDataTest, BuyingALevelPaysItsPriceStoresItAndAppliesItAtOnce) {
    auto* stats = engine_.CreateObject("Stats")->AddComponent<StatsController>();
    SkillDataController* skills = StartSkills();
    stats->SetGem(100);
    // The first level costs 20, which leaves 80 of 100 gems. The new level has to be in Prefs, in
    // the getter and in the effect values without a reload or another frame.
    skills->doUpgradeSkill("02");
    EXPECT_EQ(stats->Gem(), 80);
    EXPECT_EQ(Prefs::GetInt("UpgradeSkill_02", 0), 1);
    EXPECT_EQ(skills->GetUpgradeSkillByID("02"), 1);
    EXPECT_FLOAT_EQ(skills->skill_02_data.FreezeTime, 2.4f);
    EXPECT_FLOAT_EQ(skills->skill_02_data.Raridus, 30);
    EXPECT_FLOAT_EQ(skills->skill_01_data.Damage, 30);  // the others keep theirs
    skills->doUpgradeSkill("02");
    EXPECT_EQ(stats->Gem(), 42);  // the second level costs 38
}

TEST_F(SkillDataTest, AvailabilityAndTheUnlockAnnouncementFollowTheLastLevel) {
    // With level 3 won, the player is about to enter level 4. Only skill 01, which opens at level
    // 1, is available by then.
    levels_->lastLevel = 3;
    SkillDataController* skills = StartSkills();
    ASSERT_EQ(skills->listSkillsAvaiable.size(), 1u);
    std::vector<std::string> announced;
    bool continued = false;
    // The continuation is handed to the hook, which has to call it for the game to go on. While
    // there is nothing to announce, the hook isn't called and CheckSkillUnlock runs the
    // continuation itself.
    SkillDataController::newSkillUnlockDialogHook = [&](const std::string& ids,
                                                        std::function<void()> after) {
        announced.push_back(ids);
        after();
    };
    skills->CheckSkillUnlock([&] { continued = true; });  // level 4 opens nothing
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(continued);

    // Level 5 comes next and opens 02 and 03 together. They arrive in one call, each identifier
    // followed by a dash, and skill 01 is not announced again.
    levels_->lastLevel = 4;
    skills->LoadSkillsAvaiable();
    ASSERT_EQ(skills->listSkillsAvaiable.size(), 3u);
    EXPECT_EQ(skills->listSkillsAvaiable[1].SkillID, "02");
    // The earlier check left the flag true, so it must be cleared for the second check to prove
    // anything.
    continued = false;
    skills->CheckSkillUnlock([&] { continued = true; });
    EXPECT_EQ(announced, std::vector<std::string>{"02-03-"});
    EXPECT_TRUE(continued);
}

TEST_F(SkillDataTest, ADocumentWithoutTheThreeSkillsInOrderIsOneErrorNamingIt) {
    struct Case {
        const char* what;
        std::vector<std::string> skills;
        std::vector<std::string> inPlace;  // effect records that got their catalogue fields
    };
    // In the second document 01 and 02 have swapped places, so neither sits at its own position
    // and neither record is filled; 03 still stands third and is. A short document leaves just the
    // record without a counterpart unfilled.
    for (const Case& c : std::vector<Case>{
             {"two records", {SkillXml("01", 1), SkillXml("02", 2)}, {"01", "02"}},
             {"out of order", {SkillXml("02", 1), SkillXml("01", 2), SkillXml("03", 3)}, {"03"}}}) {
        SCOPED_TRACE(c.what);
        // Created anew for each row and before the start, so the count of one error covers exactly
        // one document.
        LogCapture log;
        SkillDataController* skills = StartSkills(SkillDocument(c.skills));
        std::vector<std::string> errors = log.Lines("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Data/Skills/SkillData"), std::string::npos) << errors[0];
        for (int i = 0; i < 3; ++i) {
            const SkillData* effect = skills->EffectRecord(i);
            // The name comes from the document alone, so an empty one marks a record that did not
            // receive its catalogue fields.
            const bool filled = !effect->SkillName.empty();
            const bool expected =
                std::find(c.inPlace.begin(), c.inPlace.end(), effect->SkillID) != c.inPlace.end();
            EXPECT_EQ(filled, expected) << effect->SkillID;
        }
        EXPECT_FLOAT_EQ(skills->skill_01_data.Damage, 30);  // the effect values stand
        engine_.Destroy(&skills->gameObject());
        engine_.Tick(test::kFrame);
        Master::SkillData.Reset();
    }
}

TEST_F(SkillDataTest, TheShippedDocumentHoldsTheThreeSkillsInOrderOpeningOneByOne) {
    LogCapture log;
    // Created directly instead of through StartSkills, which would write the test document and
    // hide the shipped one.
    auto* skills = engine_.CreateObject("Skills")->AddComponent<SkillDataController>();
    engine_.Tick(test::kFrame);
    ASSERT_NE(skills->listSkillsData, nullptr);
    ASSERT_EQ(skills->totalSkill, 3);
    EXPECT_TRUE(log.Lines("error").empty());
    // Starting at 1 forces the first skill to open at level 2 or later, and the strict comparison
    // rules out two skills opening at the same level.
    int previous = 1;
    for (int i = 0; i < 3; ++i) {
        const SkillData& s = (*skills->listSkillsData)[i];
        EXPECT_EQ(s.SkillID, std::string("0") + std::to_string(i + 1));
        EXPECT_FALSE(s.SkillName.empty());
        EXPECT_GT(s.TimeCountdown, 0);
        EXPECT_GT(s.UnlockAtLevel, previous);  // none on the first level, one at a time
        previous = s.UnlockAtLevel;
    }
}

}  // namespace
}  // namespace hl
