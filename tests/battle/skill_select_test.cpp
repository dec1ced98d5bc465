// The skill bar: one card per catalogue skill, locked until its level, pressed and dragged like
// the unit cards, resting TimeCountdown / 2 seconds of game time after each use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/SkillFixture.h"
#include "battle/Skills.h"
#include "core/TouchController.h"
#include "data/SkillDataController.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

std::string SkillRecord(const std::string& id, float countdown, int unlockAtLevel) {
    // std::to_string writes a float with six decimals, so a countdown of 5 is stored as 5.000000.
    return "<Skill><SkillID>" + id + "</SkillID><SkillName>S" + id + "</SkillName><TimeCountdown>" +
           std::to_string(countdown) + "</TimeCountdown><UnlockAtLevel>" +
           std::to_string(unlockAtLevel) + "</UnlockAtLevel></Skill>";
}

class SkillSelectTest : public test::SkillFixture {
  protected:
    // Replaces the whole catalogue and drops the cached copy. It has to come before StartBattle,
    // because the cards are built from the catalogue that is current then.
    void UseSkills(const std::vector<std::string>& records) {
        std::string doc = "<SkillDataCollection><Skills>";
        for (const std::string& r : records) doc += r;
        res_.dir.Write("Data/Skills/SkillData.xml", doc + "</Skills></SkillDataCollection>");
        Resources::ClearCache();
    }
    // Somewhere over the battlefield that holds no unit position.
    Vec2 OpenField() const { return ScreenOfLocal(640, 690); }
};

TEST_F(SkillSelectTest, OneCardPerSkillInOrderLockedUntilItsLevel) {
    Prefs::SetInt("LastLevel", 4);  // level 5 is next: "01" and "02" open, "03" (level 9) not
    StartBattle(1);
    auto cards = Gameplay()->gameplayRoot->GetComponentsInChildren<SkillSelect>();
    ASSERT_EQ(cards.size(), 3u);
    TouchController* touch = Master::Touch.Get();
    const std::vector<std::pair<std::string, bool>> expected = {
        {"01", false}, {"02", false}, {"03", true}};
    // The order of the cards is checked along with their number, as card i is matched with
    // expected[i].
    for (size_t i = 0; i < cards.size(); ++i) {
        SkillSelect* card = cards[i];
        SCOPED_TRACE(card->skillData.SkillID);
        EXPECT_EQ(card->skillData.SkillID, expected[i].first);
        EXPECT_EQ(card->isLock, expected[i].second);
        // A locked card is not registered for touches at all, while an open one listens for the
        // finger lifting.
        EXPECT_EQ(touch->HasTouchEvent(TouchType::TouchUp, card), !card->isLock);
        EXPECT_FALSE(card->countdown->gameObject().activeSelf());
        auto* icon = Master::GetChildByName(&card->gameObject(), "Icon")->GetComponent<Picture>();
        const std::string id = card->skillData.SkillID;
        EXPECT_EQ(icon->picture, card->isLock
                                     ? std::string("Textures/Skills/skill_locked")
                                     : "Textures/Skills/Skill_" + id + "/Skill_" + id + "_Icon");
        if (card->isLock) {
            EXPECT_FLOAT_EQ(icon->color.a, 0.7f);
            EXPECT_EQ(icon->gameObject().GetComponent<Button>(), nullptr);
        }
    }
    // The locked card does nothing when pressed.
    Use("03", OpenField());
    EXPECT_EQ(SkillObjects(), 0u);
}

TEST_F(SkillSelectTest, APressBeforeTheBattleRunsOrDuringTheCooldownDoesNothing) {
    LoadBattle(1);
    ASSERT_FALSE(Master::isGameStart);
    // The scene is loaded but its title is still running, so the card has to ignore the press and
    // must not begin a cooldown either.
    Use("02", OpenField());
    EXPECT_EQ(SkillObjects(), 0u);
    EXPECT_FALSE(Card("02")->isCountingdown);

    Run(kTitleSeconds);
    ASSERT_TRUE(Master::isGameStart);
    Use("02", OpenField());  // a freeze over nobody still counts as a use
    EXPECT_TRUE(Card("02")->isCountingdown);
    EXPECT_TRUE(Card("02")->countdown->gameObject().activeSelf());
    // The finger stays down here, so a card that had accepted the press would still be selected
    // when the checks below run.
    engine_.input().PressAt(ScreenOf(&Card("02")->gameObject()));
    engine_.Tick(test::kFrame);
    EXPECT_EQ(SkillObjects(), 0u);
    EXPECT_FALSE(Card("02")->isSelected);
}

TEST_F(SkillSelectTest, TheCardRestsHalfItsCountdownInGameTime) {
    // The same countdown of 5 for all three, so a card rests 5 / 2 = 2.5 s of game time, which
    // double speed shortens to 1.25 real seconds.
    UseSkills({SkillRecord("01", 5, 1), SkillRecord("02", 5, 1), SkillRecord("03", 5, 1)});
    struct Case {
        float timeScale;
        double realSeconds;  // until the card is usable again
    };
    for (const Case& c : std::vector<Case>{{1, 2.5}, {2, 1.25}}) {
        SCOPED_TRACE(c.timeScale);
        StartBattle(1);
        Use("02", OpenField());
        SkillSelect* card = Card("02");
        ASSERT_TRUE(card->isCountingdown);
        Time::timeScale = 0;  // paused: the cooldown stands still
        // Twice the longest rest expected, so a cooldown that ran on real time would be over by
        // now.
        Run(5);
        EXPECT_TRUE(card->isCountingdown);
        Time::timeScale = c.timeScale;
        // The end is bracketed by 0.1 s on either side: at normal speed the card still rests at
        // 2.4 s and is usable at 2.6 s.
        Run(c.realSeconds - 0.1);
        EXPECT_TRUE(card->isCountingdown);
        Run(0.2);
        EXPECT_FALSE(card->isCountingdown);
        EXPECT_FALSE(card->countdown->gameObject().activeSelf());
        // The countdown picture is hidden by now, yet its fill reads full rather than run down.
        EXPECT_FLOAT_EQ(card->countdown->fillAmount, 1);
        Use("02", OpenField());
        EXPECT_TRUE(card->isCountingdown) << "usable again";
        // The scale is static and would otherwise carry over into the next case's StartBattle.
        Time::timeScale = 1;
    }
}

TEST_F(SkillSelectTest, AMineDroppedOffEveryFreePositionIsGoneWithoutACooldown) {
    StartBattle(1);
    SkillSelect* card = Card("01");
    engine_.input().PressAt(ScreenOf(&card->gameObject()));
    engine_.Tick(test::kFrame);
    ASSERT_EQ(SkillObjects(), 1u);  // the mine follows the finger
    EXPECT_TRUE(Position(1, 0)->activeSelf()) << "the free positions show";
    // The move gets a frame of its own before the release, so the mine is dragged off the card
    // first and dropped afterwards.
    engine_.input().MoveTo(OpenField());
    engine_.Tick(test::kFrame);
    engine_.input().ReleaseAt(OpenField());
    Frames(2);
    EXPECT_EQ(SkillObjects(), 0u);
    // A drop that places nothing is not a use. The card stays ready, and the second attempt below
    // depends on that.
    EXPECT_FALSE(card->isCountingdown);
    EXPECT_FALSE(Position(1, 0)->activeSelf());

    Use("01", ScreenOf(Position(2, 3)));
    EXPECT_EQ(SkillObjects(), 1u);
    EXPECT_TRUE(card->isCountingdown);
}

TEST_F(SkillSelectTest, AShortDocumentIsOneErrorAndBuildsOnlyTheCardsItHolds) {
    UseSkills({SkillRecord("01", 5, 1), SkillRecord("02", 5, 1)});
    // Capturing starts before the battle is built, because the error is expected while StartBattle
    // runs.
    test::LogCapture log;
    StartBattle(1);
    int named = 0;
    // Counts only the errors that name the document, each comparison adding 0 or 1, so an
    // unrelated error does not disturb the result.
    for (const std::string& line : log.Lines("error"))
        named += line.find("Data/Skills/SkillData") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_NE(Card("01"), nullptr);
    EXPECT_NE(Card("02"), nullptr);
    // The missing record leaves no card behind, and the cards that were built go on working, as
    // the use of "02" shows.
    EXPECT_EQ(Card("03"), nullptr);
    Use("02", OpenField());
    EXPECT_TRUE(Card("02")->isCountingdown);
    Run(1);
    EXPECT_TRUE(Master::isGameStart);
}

}  // namespace
}  // namespace hl
