// The menu's enemy library and the enemy information dialog it opens, over the shipped menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EnemyDataController.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "screens/EnemyInfoDialog.h"
#include "screens/LibraryPanelController.h"
#include "screens/PanelFixture.h"
#include "screens/UIController.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;

class LibraryPanelTest : public test::PanelFixture {
  protected:
    GameObject* Grid() { return Child(nullptr, "ListZombies"); }
    // Names in child order, so comparing the result checks the order of the cards as well as their
    // number. Cards already marked for destruction can still hang under the grid after a rebuild
    // and are skipped; counting them would list names twice.
    std::vector<std::string> CardNames() {
        std::vector<std::string> names;
        for (const auto& card : Grid()->children())
            if (!card->destroyRequested()) names.push_back(card->name);
        return names;
    }
    GameObject* Card(const std::string& id) { return Child(Grid(), "EnemyCard_" + id); }
    // The card must exist, since the result of Card is used unchecked.
    std::string Picture_(const std::string& id) {
        return Card(id)->GetComponent<Picture>()->picture;
    }
    bool Touchable(const std::string& id) {
        return Child(Card(id), "Touch")->GetComponent<Button>()->isEnabled;
    }
    // The dialog opened last is at the back of the list. The result is null when nothing is open
    // or when that dialog is of another kind.
    EnemyInfoDialog* TopInfo() {
        return Dialog::listDialogShowing.empty()
                   ? nullptr
                   : Dialog::listDialogShowing.back()->GetComponent<EnemyInfoDialog>();
    }
};

// One card per kind in catalogue order, met kinds with their picture and touchable, the others
// locked, and the extra locked card last; a kind met later shows unlocked at the next opening.
TEST_F(LibraryPanelTest, MetKindsShowTheirCardOthersAndTheLastCardAreLocked) {
    // Unlocked before the panel opens, because the cards take their state at the opening.
    EnemyDataController::UnlockEnemy("03");
    ASSERT_NE(Open("LibraryPanel"), nullptr);
    // The catalogue has no 08, so the kinds are 01 to 07 and 09, and 10 is the extra card.
    const std::vector<std::string> expected = {"EnemyCard_01", "EnemyCard_02", "EnemyCard_03",
                                               "EnemyCard_04", "EnemyCard_05", "EnemyCard_06",
                                               "EnemyCard_07", "EnemyCard_09", "EnemyCard_10"};
    EXPECT_EQ(CardNames(), expected);
    EXPECT_EQ(Picture_("03"), "Textures/Characters/Enemies/Enemy_03/Card");
    EXPECT_TRUE(Touchable("03"));
    EXPECT_EQ(Text(Card("03"), "NameLabel"), "Frostbitten");
    for (const char* id : {"01", "02", "04", "05", "06", "07", "09"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Picture_(id),
                  std::string("Textures/Characters/Enemies/Enemy_") + id + "/Card_Lock");
        EXPECT_FALSE(Touchable(id));
    }
    // The extra card has no Enemy_10 folder in its path, so it is checked apart from the loop
    // above.
    EXPECT_EQ(Picture_("10"), "Textures/Characters/Enemies/Card_Lock_10");
    EXPECT_FALSE(Touchable("10"));

    // Tap may report either result for a disabled button; this fails only if the tap landed and a
    // dialog is showing. The list is read after the tap because && evaluates left to right.
    ASSERT_FALSE(Tap(Child(Card("01"), "Touch")) && !Dialog::listDialogShowing.empty())
        << "a locked card opens nothing";
    EXPECT_TRUE(Dialog::listDialogShowing.empty());

    EnemyDataController::UnlockEnemy("01");
    Reopen();
    EXPECT_EQ(CardNames(), expected) << "the cards are rebuilt, not added";
    EXPECT_TRUE(Touchable("01"));
    EXPECT_FALSE(Touchable("10"));
}

// The bars are each statistic as a share of the strongest kind's: with move speeds 30 and 60 the
// slower kind's bar is half full.
TEST_F(LibraryPanelTest, TheBarsAreSharesOfTheStrongestKind) {
    // Replaces the catalogue with two kinds, neither strongest in everything, so each bar needs
    // the maximum of its own statistic. Health 100 and 50 give 1.0 and 0.5, attack speed 40 and 10
    // give 1.0 and 0.25, and the equal damage of 20 fills both bars.
    res_.dir.Write("Data/Characters/EnemyData.xml",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?><EnemyDataCollection><Enemies>"
                   "<Enemy><EnemyID>01</EnemyID><EnemyName>Slow</EnemyName><Health>100</Health>"
                   "<Damage>20</Damage><MoveSpeed>30</MoveSpeed><AttackSpeed>40</AttackSpeed>"
                   "<Range>12</Range><Ability>Walks.</Ability><CoinDrop>1</CoinDrop></Enemy>"
                   "<Enemy><EnemyID>02</EnemyID><EnemyName>Fast</EnemyName><Health>50</Health>"
                   "<Damage>20</Damage><MoveSpeed>60</MoveSpeed><AttackSpeed>10</AttackSpeed>"
                   "<Range>12</Range><Ability>Runs.</Ability><CoinDrop>1</CoinDrop></Enemy>"
                   "</Enemies></EnemyDataCollection>");
    // Without this, a catalogue cached earlier could be used in place of the one just written.
    Resources::ClearCache();
    // Both kinds have to be met, or their cards would not react to the tap in the loop.
    EnemyDataController::UnlockEnemy("01");
    EnemyDataController::UnlockEnemy("02");
    ASSERT_NE(Open("LibraryPanel"), nullptr);
    struct Case {
        const char* id;
        const char* name;
        float health, damage, moveSpeed, attackSpeed;
    };
    for (const Case& c : {Case{"01", "Slow", 1.0f, 1.0f, 0.5f, 1.0f},
                          Case{"02", "Fast", 0.5f, 1.0f, 1.0f, 0.25f}}) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Tap(Child(Card(c.id), "Touch")));
        EnemyInfoDialog* info = TopInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->enemyID, c.id);
        EXPECT_FALSE(info->isOpenInGameplay);
        EXPECT_EQ(Time::timeScale, 1.0f) << "the library leaves game time alone";
        EXPECT_EQ(info->enemyName->text, c.name);
        EXPECT_FLOAT_EQ(info->healthValueSlider->value, c.health);
        EXPECT_FLOAT_EQ(info->damageValueSlider->value, c.damage);
        EXPECT_FLOAT_EQ(info->moveSpeedValueSlider->value, c.moveSpeed);
        EXPECT_FLOAT_EQ(info->attackSpeedValueSlider->value, c.attackSpeed);
        driver_.Seconds(1.0);
        EXPECT_TRUE(info->enemyInfo->activeSelf()) << "the details show once it has arrived";
        // The dialog has to leave the list before the next pass, which taps another card and takes
        // the last entry as its own dialog.
        info->Close();
        driver_.Seconds(0.6);
        EXPECT_TRUE(Dialog::listDialogShowing.empty());
    }
}

// Saves pictures for a person to look at and compares nothing in them; it is skipped unless the
// environment variable is set.
TEST_F(LibraryPanelTest, PanelAndDialogForReview) {
    if (!std::getenv("HOLDLINE_TEST_SHOTS")) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS";
    // Leaves 03, 06 and 07 locked so that the panel picture shows both sorts of card; 05 must be
    // among the unlocked because it is tapped below.
    for (const char* id : {"01", "02", "04", "05", "09"}) EnemyDataController::UnlockEnemy(id);
    ASSERT_NE(Open("LibraryPanel"), nullptr);
    Shot("library_panel");
    ASSERT_TRUE(Tap(Child(Card("05"), "Touch")));
    // Short enough to catch the dialog on its way in; the further second below lets it arrive and
    // show its details.
    driver_.Seconds(0.2);
    Shot("enemy_info_arriving");
    driver_.Seconds(1.0);
    Shot("enemy_info");
}

}  // namespace
}  // namespace hl
