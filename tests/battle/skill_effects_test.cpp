// What the three skills do on the battlefield: the mine on its position blowing up the first
// enemy, the freeze circle's reach and the immune kind, the air strike's plane and rockets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/SkillFixture.h"
#include "battle/Skills.h"
#include "data/QuestDataController.h"
#include "data/SkillDataController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hl {
namespace {

class SkillEffectsTest : public test::SkillFixture {
  protected:
    void StartWithQuests() {
        StartBattle(1);
        quests_ = engine_.CreateObject("Quests")->AddComponent<QuestDataController>();
        for (const char* id : {"03", "04", "05"}) quests_->SetProgressValue(id, 0);
        engine_.Tick(test::kFrame);
    }
    int QuestReports(const std::string& id) const {
        return QuestDataController::GetCurrentProgressValue(id);
    }
    // An enemy whose body box is centred on a point of the design frame (its box is 50 x 110
    // above its feet, 45 to the right of its origin).
    EnemyController* SpawnCentred(const std::string& id, int lane, float x, float y) {
        return Spawn(id, lane, x - 45, y - 55);
    }

    QuestDataController* quests_ = nullptr;
};

TEST_F(SkillEffectsTest, TheMineArmsOnItsPositionAndBlowsUpTheFirstEnemyOnly) {
    StartWithQuests();
    GameObject* position = Position(2, 3);
    Use("01", ScreenOf(position));
    Run(0.4);
    ASSERT_EQ(SkillObjects(), 1u);
    auto* mine = Gameplay()->skillsRoot->GetComponentInChildren<Skill_01>();
    ASSERT_TRUE(mine->isBuildInPosition);
    EXPECT_NEAR(mine->transform().position().x, position->transform().position().x, 1e-4f);
    EXPECT_NEAR(mine->transform().position().y, position->transform().position().y, 1e-4f);
    EXPECT_EQ(QuestReports("03"), 1);
    Lanes()->ShowUnitPositionsAvailable();  // the mine holds its position
    EXPECT_FALSE(position->activeSelf());
    Lanes()->HideUnitPosition();

    const Vec3 at = Gameplay()->gameplayRoot->transform().InverseTransformPoint(
        position->transform().position());
    // Two brutes, started off to the side, step onto the mine together.
    EnemyController* first = Spawn("04", 2, at.x + 300, at.y);
    EnemyController* second = Spawn("04", 2, at.x + 300, at.y);
    Frames(2);
    const float health = first->status.CurrentHealth;
    ASSERT_GT(health, 30);
    for (EnemyController* e : {first, second}) e->transform().localPosition = {at.x - 30, at.y, 0};
    Frames(3);
    const float lost1 = health - first->status.CurrentHealth;
    const float lost2 = health - second->status.CurrentHealth;
    EXPECT_FLOAT_EQ(lost1 + lost2, 30) << "one blast of the mine's damage, on one enemy";
    EXPECT_TRUE(lost1 == 0 || lost2 == 0);
    EXPECT_EQ(mine->boxCollider.Get(), nullptr);
    Run(0.6);
    EXPECT_EQ(SkillObjects(), 1u) << "the blast plays out first";
    Run(0.6);  // 13 blast frames of 0.06 s, each at least a whole frame
    EXPECT_EQ(SkillObjects(), 0u);
    Lanes()->ShowUnitPositionsAvailable();
    EXPECT_TRUE(position->activeSelf()) << "free again";
}

TEST_F(SkillEffectsTest, TheFreezeCircleReachesItsRadiusLessEightHundredths) {
    EXPECT_NEAR(Skill_02::FreezeRadius(25), 0.17f, 1e-6f);
    StartWithQuests();
    // Distance from the circle's centre to the near edge of an enemy's body box when it comes
    // in, in design px; the enemies walk some 4 px closer before the circle is let go.
    struct Case {
        float gap;
        bool frozen;
    };
    const float cx = 600, cy = 400;
    std::vector<Case> cases = {{0, true}, {10, true}, {24, false}, {40, false}};
    std::vector<EnemyController*> enemies;
    for (const Case& c : cases)  // each to the right of the centre, far enough from the others
        enemies.push_back(SpawnCentred("01", 2, cx + 25 + c.gap, cy));
    // Two more at the centre freeze together; the frostbitten kind shows its marker instead.
    EnemyController* also = SpawnCentred("01", 2, cx, cy);
    EnemyController* immune = SpawnCentred("03", 2, cx, cy);
    Frames(1);
    Use("02", ScreenOfLocal(cx, cy));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(enemies[i]->status.IsFreezing, cases[i].frozen) << "gap " << cases[i].gap;
    EXPECT_TRUE(also->status.IsFreezing);
    EXPECT_FALSE(immune->status.IsFreezing);
    EXPECT_TRUE(Master::GetChildByName(&immune->gameObject(), "CanNotEffectSkill2")->activeSelf());
    EXPECT_EQ(SkillObjects(), 0u);
    EXPECT_EQ(QuestReports("04"), 1);
    Run(Master::SkillData->skill_02_data.FreezeTime + 0.1);
    EXPECT_FALSE(also->status.IsFreezing);
}

TEST_F(SkillEffectsTest, ARocketBlastHitsEachEnemyEnteringItOnce) {
    StartBattle(1);
    auto strike = Master::GetSkillPrefabByID("03_Rocket");
    GameObject* obj = engine_.Instantiate(strike, Gameplay()->skillsRoot.Get());
    auto* rocket = obj->GetComponentInChildren<Skill_03_Rocket>();
    rocket->SetAttribute({500, 300, 0}, {500, 260, 0}, 40);
    EnemyController* inside = SpawnCentred("04", 2, 500, 280);
    EnemyController* alsoInside = SpawnCentred("04", 2, 520, 280);
    EnemyController* outside = SpawnCentred("04", 2, 800, 280);
    Frames(1);
    const float health = inside->status.CurrentHealth;
    Ref<Skill_03_Rocket> falling(rocket);
    Frames(20);  // falls, explodes, lingers for its blast and is gone
    EXPECT_TRUE(!falling || !falling->isCanMove);
    EXPECT_FLOAT_EQ(health - inside->status.CurrentHealth, 40);
    EXPECT_FLOAT_EQ(health - alsoInside->status.CurrentHealth, 40);
    EXPECT_FLOAT_EQ(health - outside->status.CurrentHealth, 0);
    EXPECT_EQ(SkillObjects(), 0u);
}

TEST_F(SkillEffectsTest, ThePlaneCrossesAtTheMarkersHeightDroppingMoreRocketsForAWiderZone) {
    std::vector<size_t> rocketsByLevel;
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        Prefs::SetInt("UpgradeSkill_03", level);
        StartWithQuests();
        Master::SkillData->LoadAllSkillData();
        Use("03", ScreenOfLocal(640, 300));
        EXPECT_EQ(QuestReports("05"), 1);
        auto* plane = Gameplay()->skillsRoot->GetComponentInChildren<Skill_03_Ariplane>();
        ASSERT_NE(plane, nullptr);
        auto* marker = Gameplay()->skillsRoot->GetComponentInChildren<Skill_03>();
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->spriteRenderer->enabled) << "the marker hides its picture";
        EXPECT_FLOAT_EQ(marker->SkillObject()->transform().localScale.x,
                        Master::SkillData->skill_03_data.Range);
        GameObject* planeObject = plane->SkillObject();
        EXPECT_NEAR(planeObject->transform().localPosition.y,
                    marker->SkillObject()->transform().localPosition.y, 1e-3f);
        EXPECT_NEAR(planeObject->transform().localPosition.x, -60, 10);
        std::set<const GameObject*> rockets;
        Ref<GameObject> flying(planeObject);
        Ref<GameObject> markerObject(marker->SkillObject());
        for (int frame = 0; frame < 600 && flying; ++frame) {
            Frames(1);
            for (const auto& child : Gameplay()->skillsRoot->children())
                if (child->name == "Skill_03_Rocket") rockets.insert(child.get());
        }
        EXPECT_FALSE(flying) << "gone past the right edge";
        EXPECT_FALSE(markerObject) << "the marker leaves with the plane";
        rocketsByLevel.push_back(rockets.size());
        Run(2);
        EXPECT_EQ(SkillObjects(), 0u) << "every rocket has landed and gone";
    }
    EXPECT_GE(rocketsByLevel[0], 4u);
    EXPECT_GT(rocketsByLevel[1], rocketsByLevel[0]);
}

}  // namespace
}  // namespace hl
