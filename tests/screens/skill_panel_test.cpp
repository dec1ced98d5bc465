// The menu's skill panel over the shipped menu and skill catalogue ("01" opens at level 2, "02" at
// 5, "03" at 9), driven through the touch path.
#include <gtest/gtest.h>

#include <string>

#include "data/SkillDataController.h"
#include "screens/PanelFixture.h"
#include "screens/SkillPanelController.h"
#include "screens/UpgradeParts.h"

namespace hl {
namespace {

// Checks what the player can buy at a given progress and gem count, and what a purchase stores and
// shows. A test stores LastLevel through OpenPanel, sets the gems through Stats(), then calls
// Reopen() before it reads labels and buttons that depend on them. The helpers find widgets by
// name on each call and keep no pointer, so they work before and after a reopen or a purchase.
class SkillPanelTest : public test::PanelFixture {
  protected:
    SkillPanelController* OpenPanel(int lastLevel) {
        // Stored before Open because the locks depend on it. The level that counts is one above
        // LastLevel: 1 opens skill "01" at level 2, while 3 leaves "02" locked until level 5.
        Prefs::SetInt("LastLevel", lastLevel);
        GameObject* p = Open("SkillPanel");
        return p ? p->GetComponent<SkillPanelController>() : nullptr;
    }
    GameObject* Skill(const std::string& id) { return Child(nullptr, "Skill_" + id); }
    bool Usable(const std::string& id) {
        return upgrade_parts::IsUsable(Child(Skill(id), "UpgradeButton"));
    }
    GameObject* BuyButton(const std::string& id) {
        return Child(Child(Skill(id), "UpgradeButton"), "Button");
    }
    int OnSteps(const std::string& id) {
        // Each comparison below adds 0 or 1, so the sum is the number of lit steps, which equals
        // the skill's level.
        int on = 0;
        for (const auto& step : Child(Skill(id), "UpgradeProgress")->children())
            on += step->GetComponent<Picture>()->picture == upgrade_parts::kStepOn;
        return on;
    }
};

// Whether a skill's button is usable: unlocked, below level 15 and affordable.
TEST_F(SkillPanelTest, TheBuyButtonNeedsTheSkillTheGemsAndALevelBelowFifteen) {
    struct Case {
        const char* what;
        int lastLevel;
        const char* id;
        int level;
        int gems;
        bool usable;
        const char* price;
    };
    const Case cases[] = {
        {"19 gems for 20", 1, "01", 0, 19, false, "20"},
        {"20 gems for 20", 1, "01", 0, 20, true, "20"},
        {"level 2 costs 72", 8, "03", 2, 72, true, "72"},
        {"locked, whatever the gems", 3, "02", 0, 999999, false, "0"},
        {"at level 15 the price still shows", 8, "02", 15, 999999999, false, "303622"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Class state and preferences start afresh for each row, so a level bought in the row
        // before does not carry over.
        ResetClassState();
        Prefs::OpenInMemory();
        Prefs::SetInt(SkillDataController::UpgradeKey(c.id), c.level);
        ASSERT_NE(OpenPanel(c.lastLevel), nullptr);
        Stats().SetGem(c.gems);
        Reopen();
        EXPECT_EQ(Usable(c.id), c.usable);
        EXPECT_EQ(Text(Skill(c.id), "GemRequireValueLabel"), c.price);
        EXPECT_EQ(OnSteps(c.id), c.level);
        // The result of the tap is ignored because rows with an unusable button run through here
        // too; the stored level decides. With 20 gems it goes from 0 to 1, with 19 it stays 0.
        Tap(BuyButton(c.id));
        EXPECT_EQ(Prefs::GetInt(SkillDataController::UpgradeKey(c.id)),
                  c.level + (c.usable ? 1 : 0))
            << "only a usable button buys";
    }
}

TEST_F(SkillPanelTest, ALockedSkillShowsTheLockAndItsLevel) {
    ASSERT_NE(OpenPanel(1), nullptr);
    EXPECT_TRUE(Shown(Skill("01"), "SkillInfo"));
    EXPECT_FALSE(Shown(Skill("01"), "UnlockAtLevel"));
    EXPECT_EQ(Child(Skill("01"), "Icon")->GetComponent<Picture>()->picture,
              "Textures/Skills/Skill_01/Skill_01_Icon");
    for (const char* id : {"02", "03"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Child(Skill(id), "Icon")->GetComponent<Picture>()->picture,
                  "Textures/Skills/skill_locked");
        EXPECT_FALSE(Shown(Skill(id), "SkillInfo"));
        EXPECT_TRUE(Shown(Skill(id), "UnlockAtLevel"));
    }
    EXPECT_EQ(Text(Skill("02"), "UnlockAtLevel"), "Unlock at level 5");
    EXPECT_EQ(Text(Skill("03"), "UnlockAtLevel"), "Unlock at level 9");
    EXPECT_EQ(Text(Skill("01"), "TimeCountdownValueLabel"), "30");
}

// Buying the first level of the freeze circle spends the 20 gems and shows the grown values and
// the next price, with every button disabled for want of gems.
TEST_F(SkillPanelTest, APurchaseShowsTheGrownValuesAndTheNextPrice) {
    // LastLevel 8 opens all three skills, so the buttons found disabled at the end lack gems and
    // are not merely locked.
    ASSERT_NE(OpenPanel(8), nullptr);
    Stats().SetGem(20);
    Reopen();
    // The values at level 0; one purchase raises both by a fifth, 2 to 2.4 and 25 to 30.
    EXPECT_EQ(Text(Skill("02"), "FreezeTimeValueLabel"), "2");
    EXPECT_EQ(Text(Skill("02"), "RadiusEffectValueLabel"), "25");
    ASSERT_TRUE(Tap(BuyButton("02")));
    EXPECT_EQ(Stats().Gem(), 0);
    EXPECT_EQ(Text(Skill("02"), "FreezeTimeValueLabel"), "2.4");
    EXPECT_EQ(Text(Skill("02"), "RadiusEffectValueLabel"), "30");
    EXPECT_EQ(Text(Skill("02"), "GemRequireValueLabel"), "38");
    EXPECT_EQ(OnSteps("02"), 1);
    for (const char* id : {"01", "02", "03"}) EXPECT_FALSE(Usable(id)) << id;
}

TEST_F(SkillPanelTest, PanelForReview) {
    if (!std::getenv("HOLDLINE_TEST_SHOTS")) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS";
    // With LastLevel 6 the picture holds both states: "01" and "02" are open, "03" is still
    // locked.
    Prefs::SetInt("UpgradeSkill_01", 6);
    ASSERT_NE(OpenPanel(6), nullptr);
    Stats().SetGem(200);
    Reopen();
    Shot("skill_panel");
}

}  // namespace
}  // namespace hl
