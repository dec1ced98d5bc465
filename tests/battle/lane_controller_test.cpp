/*
 * Checks the grid of lanes and unit positions that a level builds, and the lists that record which
 * characters stand in each lane. The set-up loads one battle with three lanes of seven positions,
 * and the tests then work directly on the lane controller. Positions are kept in one flat list,
 * lane after lane, while lanes are numbered from 1. Objects may be destroyed without being taken
 * off these lists, so the tests check that queries and free positions take account of that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "core/TouchController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hl {
namespace {

class LaneTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        test::TestLevel level;
        level.lanes = 3;
        level.positions = 7;
        // The level has to be stored before the battle loads, because the lanes are built from it.
        UseLevels({level});
        LoadBattle();
    }
    // Counts from 0 across all lanes: position j of lane i is at (i - 1) * 7 + j, so 20 is the
    // last position of lane 3. An index past the end throws instead of reading beyond the list.
    GameObject* Position(size_t i) { return Lanes()->listUnitAtPosition.at(i).first.Get(); }
    static Color IconColor(GameObject* position) {
        GameObject* icon = Master::GetChildByName(position, "Icon");
        SpriteRenderer* sprite = icon ? icon->GetComponent<SpriteRenderer>() : nullptr;
        // A colour no icon has, so a missing icon or sprite fails the comparison instead of
        // crashing the test.
        return sprite ? sprite->color : Color{-1, -1, -1, -1};
    }
};

TEST_F(LaneTest, BuildsNamedLanesOfHiddenPositionsStackedFromTheTop) {
    LaneController* lanes = Lanes();
    GameObject* root = lanes->unitsPositionRoot.Get();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(lanes->listUnitAtPosition.size(), 21u);
    ASSERT_EQ(lanes->positionOfLane.size(), 3u);
    float previousY = 0;
    for (int i = 1; i <= 3; ++i) {
        GameObject* lane = lanes->positionOfLane.at(i).Get();
        ASSERT_NE(lane, nullptr);
        EXPECT_EQ(lane->name, "Lane_" + std::to_string(i));
        EXPECT_EQ(lane->parent(), root);
        EXPECT_TRUE(lanes->GetCharactersInLane(i).empty());
        const float y = lane->transform().localPosition.y;
        if (i > 1) {
            EXPECT_NEAR(previousY - y, 96.0f, 1e-3) << "96 px apart, the first on top";
        }
        previousY = y;
        // Positions of this lane: the seven entries that follow the previous lanes' ones.
        float previousX = 0;
        for (size_t j = 0; j < 7; ++j) {
            GameObject* position = Position((i - 1) * 7 + j);
            ASSERT_NE(position, nullptr);
            EXPECT_EQ(position->parent(), lane);
            EXPECT_EQ(position->tag, "UnitPosition");
            EXPECT_FALSE(position->activeSelf());
            EXPECT_FALSE(lanes->listUnitAtPosition[(i - 1) * 7 + j].second);
            const Vec3 p = position->transform().localPosition;
            // The seven positions run from 130 to 130 + 6 * 95 = 700 within the lane.
            EXPECT_NEAR(p.x, 130.0f + 95.0f * static_cast<float>(j), 1e-3);
            EXPECT_GT(p.x, previousX);
            EXPECT_NEAR(p.y, -30.0f, 1e-3) << "the feet line, where enemies walk";
            previousX = p.x;
        }
    }
    // Three lanes centred on the field: the middle one on the field's centre line.
    EXPECT_NEAR(lanes->positionOfLane.at(2)->transform().localPosition.y, 365.0f, 1e-3);

    // A drop lands on one position only: no two touch areas overlap.
    std::vector<Bounds2D> areas;
    for (auto& entry : lanes->listUnitAtPosition) {
        auto* box = entry.first->GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        areas.push_back(box->bounds());
    }
    // Compares each pair once, across lanes as well as within one, which makes 210 pairs for 21
    // positions.
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) {
            // Two boxes are apart if one ends before the other begins on either axis. The small
            // margin lets neighbours share an edge despite rounding.
            const bool apart = areas[i].max.x <= areas[j].min.x + 1e-4f ||
                               areas[j].max.x <= areas[i].min.x + 1e-4f ||
                               areas[i].max.y <= areas[j].min.y + 1e-4f ||
                               areas[j].max.y <= areas[i].min.y + 1e-4f;
            EXPECT_TRUE(apart) << "positions " << i << " and " << j;
        }
}

TEST_F(LaneTest, FreePositionsShowAndAPositionFreesItselfWhenItsUnitIsDestroyed) {
    LaneController* lanes = Lanes();
    GameObject* unit = AddToLane(1, "Unit");
    // A position counts as taken only through this call; adding the unit to the lane list does not
    // mark it.
    lanes->SetUnitAtPosition(Position(0), unit);
    lanes->ShowUnitPositionsAvailable();
    EXPECT_FALSE(Position(0)->activeSelf());
    EXPECT_TRUE(Position(1)->activeSelf());
    EXPECT_TRUE(Position(20)->activeSelf());

    lanes->HideUnitPosition();
    for (size_t i = 0; i < 21; ++i) EXPECT_FALSE(Position(i)->activeSelf()) << i;

    // Nobody frees the position here. The unit is gone after the frame, and the position has to be
    // offered again although its entry was never cleared.
    engine_.Destroy(unit);
    Frames(1);
    lanes->ShowUnitPositionsAvailable();
    EXPECT_TRUE(Position(0)->activeSelf()) << "the entry still names the dead unit";

    GameObject* other = AddToLane(2, "Unit");
    lanes->SetUnitAtPosition(Position(0), other);
    // The other way to free a position: the unit is still alive, so the entry itself has to be
    // cleared.
    lanes->RemoveUnitAtPosition(Position(0));
    EXPECT_FALSE(lanes->listUnitAtPosition[0].second);
}

TEST_F(LaneTest, QueriesByTagSkipDestroyedObjectsAndOnlyCountTheLevelsLanes) {
    LaneController* lanes = Lanes();
    GameObject* deadEnemy = AddToLane(1, "Enemy");
    GameObject* unit = AddToLane(1, "Unit");
    GameObject* dyingEnemy = AddToLane(2, "Enemy");
    // Two stages of being destroyed are covered: this enemy has left after the frame that follows,
    // while the one in lane 2 is only marked and still exists when the queries run.
    engine_.Destroy(deadEnemy);
    Frames(1);
    engine_.Destroy(dyingEnemy);  // leaves at the end of this frame: gone for the queries already

    // The plain list still counts the destroyed enemy beside the unit. Only the queries by tag
    // filter it out, so its size does not tell how many characters are alive.
    EXPECT_EQ(lanes->GetCharactersInLane(1).size(), 2u) << "the list keeps what was not removed";
    EXPECT_TRUE(lanes->GetCharactersInLaneByTag(1, "Enemy").empty());
    EXPECT_EQ(lanes->GetCharactersInLaneByTag(1, "Unit"), std::vector<GameObject*>{unit});
    EXPECT_FALSE(lanes->isExistCharacterByTagInLane(2, "Enemy"));
    EXPECT_FALSE(lanes->isExistCharacterByTagInAllLane("Enemy"));
    EXPECT_TRUE(lanes->isExistCharacterByTagInAllLane("Unit"));

    AddToLane(4, "Enemy");  // past the level's three lanes
    // The enemy in lane 4 is alive, but the search over all lanes stops at the level's third lane.
    EXPECT_FALSE(lanes->isExistCharacterByTagInAllLane("Enemy"));
    GameObject* live = AddToLane(3, "Enemy");
    EXPECT_TRUE(lanes->isExistCharacterByTagInAllLane("Enemy"));

    // Adding to the lane has already listed this enemy once, so it now stands there twice and has
    // to be removed twice before the lane is free of enemies.
    lanes->SetCharacterAtLane(live, 3);
    lanes->RemoveCharacterAtLane(3, live);
    EXPECT_EQ(lanes->GetCharactersInLane(3).size(), 1u) << "only the first occurrence goes";
    lanes->RemoveCharacterAtLane(3, live);
    EXPECT_FALSE(lanes->isExistCharacterByTagInLane(3, "Enemy"));
}

TEST_F(LaneTest, TheLastObjectUnderTheFingerDecidesTheTint) {
    const Color cyan{0, 1, 1, 1};
    const Color white = Color::White();
    TouchController* touch = Master::Touch.Get();
    ASSERT_NE(touch, nullptr);
    GameObject* a = Position(0);
    GameObject* b = Position(1);
    GameObject* elsewhere = AddToLane(1, "Unit");
    struct Case {
        const char* what;
        std::vector<GameObject*> underFinger;
        Color a, b;
    };
    const std::vector<Case> cases{
        {"one position", {a}, cyan, white},
        {"two overlapping, b reported last", {a, b}, white, cyan},
        {"two overlapping, a reported last", {b, a}, cyan, white},
        {"nothing under the finger keeps the tints", {}, cyan, white},
        {"something else last", {a, elsewhere}, white, white},
    };
    // The cases build on each other: the one with nothing under the finger expects the tints left
    // by the case before it, so their order matters.
    for (const Case& c : cases) {
        touch->listGameObjectsAtMousePosition.clear();
        // The order of this list matters, because its last object alone decides which position is
        // tinted.
        for (GameObject* o : c.underFinger) touch->listGameObjectsAtMousePosition.emplace_back(o);
        Lanes()->ChangeColorPosition();
        EXPECT_EQ(IconColor(a), c.a) << c.what;
        EXPECT_EQ(IconColor(b), c.b) << c.what;
        // A position that is never under the finger has to stay white throughout.
        EXPECT_EQ(IconColor(Position(5)), white) << c.what;
    }
}

}  // namespace
}  // namespace hl
