#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/GameComponents.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "data/EnemyDataController.h"
#include "data/QuestDataController.h"
#include "platform/PlatformComponents.h"
#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "support/TestEnv.h"

namespace hl::test {

// A battlefield for enemies: the registry with audio and effects, an enemy catalogue of one test
// kind per template, quests, the battle root (scale 0.01, local x 0..1280) with "Enemies" and
// "Units", the lanes and the "OutOfScreenLeft" edge. Coins are bare objects named "GoldDrop".
class EnemyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        Master::ResetForTests();
        Prefs::OpenInMemory();
        Random::Seed(7);
        res_.dir.Write("Prefabs/GoldDrop.json", R"({"name": "GoldDrop", "layer": "Gameplay"})");
        std::string kinds;
        for (const char* id : {"01", "02", "03", "04", "05", "06", "07", "09"})
            kinds += "<Enemy><EnemyID>" + std::string(id) + "</EnemyID><EnemyName>Kind " + id +
                     "</EnemyName><Health>100</Health><Damage>10</Damage><MoveSpeed>30</MoveSpeed>"
                     "<AttackSpeed>20</AttackSpeed><Range>50</Range><Ability>-</Ability>"
                     "<CoinDrop>1,5</CoinDrop></Enemy>";
        res_.dir.Write("Data/Characters/EnemyData.xml", "<EnemyDataCollection><Enemies>" + kinds +
                                                            "</Enemies></EnemyDataCollection>");
    }
    void TearDown() override {
        Master::ResetForTests();
        Prefs::Close();
        Time::Reset();
    }

    // Everything but the enemies.
    void MakeBattle() {
        GameObject* master = engine_.CreateObject("Master");
        master->AddComponent<Master>();
        master->AddComponent<AudioSource>();
        master->AddComponent<AudioSource>();
        master->AddComponent<AudioController>();
        master->AddComponent<EffectController>();
        engine_.CreateObject("EnemyData")->AddComponent<EnemyDataController>();
        quests_ = engine_.CreateObject("QuestData")->AddComponent<QuestDataController>();

        root_ = engine_.CreateObject("Gameplay Root");
        root_->SetLayerByName("Gameplay");
        root_->transform().localPosition = {-6.4f, -3.6f, 0};
        root_->transform().localScale = {0.01f, 0.01f, 1};
        enemies_ = engine_.CreateObject("Enemies", root_);
        units_ = engine_.CreateObject("Units", root_);
        GameObject* edge = engine_.CreateObject("OutOfScreenLeft", root_);
        edge->SetLayerByName("Gameplay");
        edge->transform().localPosition = {-60, 360, 0};
        edge->AddComponent<BoxCollider2D>()->size = {40, 720};

        // The battle and lane controllers sit on an inactive object: the enemies only read and
        // call them, and their own start-up (level, bars, lane building) stays out of the way.
        GameObject* controllers = engine_.CreateObject("Battle", root_);
        controllers->SetActive(false);
        battle_ = controllers->AddComponent<GameplayController>();
        battle_->gameplayRoot = Ref<GameObject>(root_);
        Master::Gameplay = Ref<GameplayController>(battle_);
        lanes_ = controllers->AddComponent<LaneController>();
        Master::Lane = Ref<LaneController>(lanes_);
    }

    // An enemy of the kind's template on a lane at a local position of the battle root (at the
    // scene's top without a battle).
    template <class T = EnemyController>
    T* Spawn(const std::string& id, int lane = 1, float x = 900, float y = 200) {
        GameObject* obj = engine_.Instantiate(Master::GetEnemyPrefabByID(id), enemies_);
        if (!obj) return nullptr;
        obj->transform().localPosition = {x, y, 0};
        T* enemy = obj->GetComponent<T>();
        if (!enemy) return nullptr;
        enemy->status.CurrentLane = lane;
        if (lanes_) lanes_->SetCharacterAtLane(obj, lane);
        return enemy;
    }
    // A stand-in unit: an object tagged "Unit" registered on the lane.
    GameObject* PlaceUnit(int lane, float x, float y = 200) {
        GameObject* unit = engine_.CreateObject("Unit", units_);
        unit->tag = "Unit";
        unit->SetLayerByName("Gameplay");
        unit->transform().localPosition = {x, y, 0};
        lanes_->SetCharacterAtLane(unit, lane);
        return unit;
    }
    int Coins() const {
        int n = 0;
        for (auto& child : root_->children()) n += child->name == "GoldDrop";
        return n;
    }
    // The kill quest's counter.
    int Kills() const { return quests_ ? QuestDataController::GetCurrentProgressValue("01") : 0; }
    void Run(double seconds) { engine_.RunSeconds(seconds, kFrame); }

    ScratchResources res_;
    Engine engine_;
    GameObject* root_ = nullptr;
    GameObject* enemies_ = nullptr;
    GameObject* units_ = nullptr;
    GameplayController* battle_ = nullptr;
    LaneController* lanes_ = nullptr;
    QuestDataController* quests_ = nullptr;
};

}  // namespace hl::test
