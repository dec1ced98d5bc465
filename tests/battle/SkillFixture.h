#pragma once
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleFixture.h"
#include "battle/EnemyController.h"
#include "battle/SkillSelect.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"

namespace hl::test {

// The real battle with the three skill cards open (nine levels done) and a quiet timetable, so a
// test brings its own enemies. Touches go through the input queue as a finger would.
class SkillFixture : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Prefs::SetInt("LastLevel", 10);
        UseLevels({TestLevel{3, 7, 3, 300, {{TestSequence{120, {{"01", 1}}}}}}});
    }

    SkillSelect* Card(const std::string& id) const {
        for (SkillSelect* card : Gameplay()->gameplayRoot->GetComponentsInChildren<SkillSelect>())
            if (card->skillData.SkillID == id) return card;
        return nullptr;
    }
    Vec2 ScreenOf(Vec3 world) const { return Gameplay()->camera->WorldToScreenPoint(world).xy(); }
    Vec2 ScreenOf(GameObject* o) const { return ScreenOf(o->transform().position()); }
    // A point of the battle root's design frame (x 0..1280 left to right, y 0..720 upward).
    Vec2 ScreenOfLocal(float x, float y) const {
        return ScreenOf(Gameplay()->gameplayRoot->transform().TransformPoint({x, y, 0}));
    }
    // The unit position `index` (0-based, left to right) of lane `lane`.
    GameObject* Position(int lane, int index) const {
        GameObject* row = Lanes()->positionOfLane.at(lane).Get();
        for (const auto& child : row->children())
            if (child->CompareTag("UnitPosition") && index-- == 0) return child.get();
        return nullptr;
    }
    // Presses the card, moves the finger to `to` over a few frames and lets go there.
    void Use(const std::string& id, Vec2 to, int moveFrames = 10) {
        SkillSelect* card = Card(id);
        ASSERT_NE(card, nullptr) << id;
        const Vec2 from = ScreenOf(&card->gameObject());
        engine_.input().PressAt(from);
        engine_.Tick(kFrame);
        for (int i = 1; i <= moveFrames; ++i) {
            engine_.input().MoveTo(from + (to - from) * (static_cast<float>(i) / moveFrames));
            engine_.Tick(kFrame);
        }
        engine_.input().ReleaseAt(to);
        engine_.Tick(kFrame);
    }
    // A real enemy of the kind standing at a point of the design frame.
    EnemyController* Spawn(const std::string& id, int lane, float x, float y) {
        GameObject* obj =
            engine_.Instantiate(Master::GetEnemyPrefabByID(id), Gameplay()->enemiesRoot.Get());
        if (!obj) return nullptr;
        obj->transform().localPosition = {x, y, 0};
        auto* enemy = obj->GetComponent<EnemyController>();
        if (enemy) enemy->status.CurrentLane = lane;
        Lanes()->SetCharacterAtLane(obj, lane);
        return enemy;
    }
    size_t SkillObjects() const { return Gameplay()->skillsRoot->children().size(); }
};

}  // namespace hl::test
