// The menu's unit panel over the shipped menu and unit catalogue, driven through the touch path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/UnitDataController.h"
#include "screens/PanelFixture.h"
#include "screens/UnitPanelController.h"
#include "screens/UpgradeParts.h"

namespace hl {
namespace {

// Checks which unit is picked, which upgrade rows can be bought and how a purchase changes the
// stored level, the labels and the unit's data. A test opens the panel, sets the stars through
// Stats(), then reopens it or picks another unit so that the rows are drawn with that count. Row()
// finds a row by the name of its stat, and the other helpers start from it. Stored levels sit in
// Prefs under a key made of unit and stat, so they have to be written before the panel opens.
class UnitPanelTest : public test::PanelFixture {
  protected:
    UnitPanelController* OpenPanel() {
        GameObject* p = Open("UnitPanel");
        return p ? p->GetComponent<UnitPanelController>() : nullptr;
    }
    GameObject* Row(const std::string& kind) { return Child(Child(nullptr, "Stats"), kind); }
    GameObject* BuyButton(const std::string& kind) {
        return Child(Child(Row(kind), "UpgradeButton"), "Button");
    }
    bool Usable(const std::string& kind) {
        return upgrade_parts::IsUsable(Child(Row(kind), "UpgradeButton"));
    }
    float Alpha(const std::string& kind) {
        return Child(Row(kind), "UpgradeButton")->GetComponent<Panel>()->alpha;
    }
    int OnSteps(const std::string& kind) {
        // Counts the lit steps by adding 0 or 1 for each child; a row at level 1 gives 1.
        int on = 0;
        for (const auto& step : Child(Row(kind), "UpgradeProgress")->children())
            on += step->GetComponent<Picture>()->picture == upgrade_parts::kStepOn;
        return on;
    }
};

// A new player sees the first unit picked, every other one locked with its unlock level, every
// bar empty and every price 150.
TEST_F(UnitPanelTest, ANewPlayerSeesTheFirstUnitPickedAndTheRestLocked) {
    // Nothing is stored beforehand, so the panel shows the state of a player without any progress.
    UnitPanelController* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->unitSelectedID, "01");
    EXPECT_EQ(Text(nullptr, "UnitNameLabel"), "Eurotas");
    EXPECT_EQ(Text(nullptr, "UnitAmmoLabel"), "8");
    // Only unlocked units get a select button, while the grid below has an entry for each of the
    // eight units.
    ASSERT_EQ(panel->listUnitSelectButton.size(), 1u);

    GameObject* grid = panel->unitSelectPanel.Get();
    ASSERT_EQ(grid->children().size(), 8u);
    EXPECT_EQ(grid->children()[0]->name, "Unit_01_Unlocked");
    for (size_t i = 1; i < 8; ++i) {
        GameObject* button = grid->children()[i].get();
        SCOPED_TRACE(button->name);
        // Entries follow the unit numbers, so index 1 is Unit_02. The fixed "0" in front works
        // because the numbers stay below 10.
        EXPECT_EQ(button->name, "Unit_0" + std::to_string(i + 1) + "_Lock");
        EXPECT_EQ(Child(button, "Icon")->GetComponent<Picture>()->picture,
                  "Textures/Characters/Units/unit_lock");
        EXPECT_TRUE(Shown(button, "UnlockAtLevelValue")) << "the lock tells when it opens";
    }
    EXPECT_EQ(Text(grid->children()[1].get(), "UnlockAtLevelValue"), "Lv 3");
    ASSERT_TRUE(panel->unitShow) << "the picked unit stands in the preview";
    Picture* shown = panel->unitShow->GetComponent<Picture>();
    // A copy, because the animation replaces the picture's path while the test runs.
    const std::string first = shown->picture;
    // rfind with position 0 can match only at the very start, so the result 0 means that the path
    // begins with this folder.
    EXPECT_EQ(first.rfind("Textures/Characters/Units/Unit_01/Normal/Idle/", 0), 0u) << first;
    driver_.Seconds(0.6);
    EXPECT_NE(shown->picture, first) << "it plays its idle animation";

    for (const char* kind : {"Damage", "Health", "AttackSpeed", "Range", "Critical"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Text(Row(kind), "StarRequireValueLabel"), "150");
        EXPECT_EQ(OnSteps(kind), 0);
    }
    EXPECT_EQ(Text(Row("Damage"), "StatsValueLabel"), "50");

    // Touching a locked unit changes nothing.
    ASSERT_TRUE(Tap(Child(grid->children()[2].get(), "Icon")));
    EXPECT_EQ(panel->unitSelectedID, "01");
    EXPECT_EQ(Text(nullptr, "UnitNameLabel"), "Eurotas");
}

// Whether a row's button is usable: stars against the price, the cap, and the units whose range
// has no upgrade.
TEST_F(UnitPanelTest, TheBuyButtonNeedsTheStarsAndALevelBelowTen) {
    struct Case {
        const char* what;
        int lastLevel;
        const char* unit;
        const char* kind;
        int level;
        int stars;
        bool usable;
        const char* price;
    };
    // The prices double with each level: 150 at level 0, 300 at level 1 and 1200 at level 3. At
    // level 10 the price gives way to "Max". LastLevel 2 is enough for unit 02, which opens at
    // level 3.
    const Case cases[] = {
        {"149 stars for 150", 0, "01", "Damage", 0, 149, false, "150"},
        {"150 stars for 150", 0, "01", "Damage", 0, 150, true, "150"},
        {"level 3 costs 1200", 0, "01", "Health", 3, 1199, false, "1200"},
        {"level 3 with 1200", 0, "01", "Health", 3, 1200, true, "1200"},
        {"at the cap", 0, "01", "Critical", 10, 999999, false, "Max"},
        {"a range that cannot grow", 2, "02", "Range", 0, 999999, false, "0"},
        {"its other rows can", 2, "02", "Damage", 0, 999999, true, "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs fresh class state and preferences, or the stars and levels of the row
        // before would still count.
        ResetClassState();
        Prefs::OpenInMemory();
        Prefs::SetInt("LastLevel", c.lastLevel);
        Prefs::SetInt(UnitDataController::UpgradeKey(c.unit, c.kind), c.level);
        UnitPanelController* panel = OpenPanel();
        ASSERT_NE(panel, nullptr);
        Stats().SetStar(c.stars);
        // Picking another unit draws its rows with the new star count. Unit 01 is already picked
        // after opening, so there the panel is reopened instead.
        if (std::string(c.unit) != "01") {
            ASSERT_TRUE(
                Tap(Child(Child(nullptr, std::string("Unit_") + c.unit + "_Unlocked"), "Icon")));
        } else {
            Reopen();
        }
        ASSERT_EQ(panel->unitSelectedID, c.unit);
        EXPECT_EQ(Usable(c.kind), c.usable);
        EXPECT_FLOAT_EQ(Alpha(c.kind), c.usable ? 1.0f : upgrade_parts::kUnusableAlpha);
        EXPECT_EQ(Text(Row(c.kind), "StarRequireValueLabel"), c.price);
        // For a unit with a fixed range the alert stands in place of the progress steps. It is
        // checked in each row, whichever stat the row is about.
        const bool rangeAlert = UnitPanelController::IsRangeFixed(c.unit);
        EXPECT_EQ(Shown(Row("Range"), "AlertLabel"), rangeAlert);
        if (rangeAlert) {
            EXPECT_EQ(Text(Row("Range"), "AlertLabel"), UnitPanelController::kRangeAlert);
            EXPECT_FALSE(Shown(Row("Range"), "UpgradeProgress"));
        }
        // Set once more so that the purchase is decided by exactly the row's star count.
        Stats().SetStar(c.stars);
        const int before = Prefs::GetInt(UnitDataController::UpgradeKey(c.unit, c.kind));
        // The result is ignored because an unusable button is tapped as well; the stored level
        // below tells whether anything was bought.
        Tap(BuyButton(c.kind));
        EXPECT_EQ(Prefs::GetInt(UnitDataController::UpgradeKey(c.unit, c.kind)),
                  before + (c.usable ? 1 : 0))
            << "only a usable button buys";
    }
}

// A purchase spends the stars, and the row shows the new value, the next price, one more step
// and a button that no longer has the stars for that price.
TEST_F(UnitPanelTest, APurchaseRefreshesTheRowAtOnce) {
    UnitPanelController* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    Stats().SetStar(150);
    Reopen();
    ASSERT_TRUE(Usable("Damage"));
    ASSERT_TRUE(Tap(BuyButton("Damage")));
    // The price was 150, exactly what the player had. The same tap raises the damage from 50 to 60
    // and the next price to 300.
    EXPECT_EQ(Stats().Star(), 0);
    EXPECT_EQ(Prefs::GetInt("Unit_01_Upgrade_Damage"), 1);
    EXPECT_EQ(Text(Row("Damage"), "StatsValueLabel"), "60");
    EXPECT_EQ(Text(Row("Damage"), "StarRequireValueLabel"), "300");
    EXPECT_EQ(OnSteps("Damage"), 1);
    for (const char* kind : {"Damage", "Health", "AttackSpeed", "Range", "Critical"})
        EXPECT_FALSE(Usable(kind)) << kind << ": no stars left";
    // The unit's data must follow the purchase too, not just the label.
    ASSERT_TRUE(panel->unitData);
    EXPECT_FLOAT_EQ(panel->unitData->Damage, 60.0f);

    Shot("unit_panel");
}

TEST_F(UnitPanelTest, PanelForReview) {
    // Only draws a picture for a person to look at, so a normal run skips it.
    if (!std::getenv("HOLDLINE_TEST_SHOTS")) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS";
    Prefs::SetInt("LastLevel", 12);
    // Unit 02 with these levels shows a partly filled row, a row at the cap and the fixed range in
    // one picture.
    Prefs::SetInt("Unit_02_Upgrade_Damage", 4);
    Prefs::SetInt("Unit_02_Upgrade_Health", 10);
    UnitPanelController* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Set before the unit is picked, so that its rows are drawn with 700 stars, enough for those
    // still priced at 150.
    Stats().SetStar(700);
    ASSERT_TRUE(Tap(Child(Child(nullptr, "Unit_02_Unlocked"), "Icon")));
    driver_.Seconds(0.6);
    Shot("unit_panel_02");
}

}  // namespace
}  // namespace hl
