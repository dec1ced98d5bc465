#pragma once
// A small battle for unit tests: the battle root in its frame (scale 0.01, local units are design
// pixels), the battle camera, one lane list, the battle controller's gold and counters, the touch
// router, the audio service and a unit catalogue written for the test. Bullets are stand-in
// templates named after the unit and skin they come from.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/BulletController.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/UnitController.h"
#include "core/EffectController.h"
#include "core/TouchController.h"
#include "data/EnemyDataController.h"
#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/ScreenFixture.h"

namespace hl::test {

struct UnitRecord {
    float health = 100, damage = 40, attackSpeed = 30, range = 150, critical = 10;
    int ammo = 3, shotsToUpgrade = 2, price = 50;
};

class UnitFixture : public ScreenFixture {
  protected:
    static constexpr int kLane = 1;

    void SetUp() override {
        ScreenFixture::SetUp();
        if (!ComponentRegistry::Get().Has("BulletController"))
            ComponentRegistry::Get().Register<BulletController>("BulletController");
        for (int i = 1; i <= 8; ++i) {
            const std::string id = Id(i);
            for (const char* skin : {"", "_Upgrade"})
                res_.dir.Write(
                    "Prefabs/Bullets/Bullet_" + id + skin + ".json",
                    R"({"name": "Bullet_)" + id + skin +
                        R"(", "layer": "Gameplay", "components": [{"type": "BulletController"}]})");
        }
    }

    static std::string Id(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

    // The catalogue: every unit with `base`, some with their own numbers.
    void WriteCatalogue(const UnitRecord& base = {},
                        const std::map<std::string, UnitRecord>& own = {}) {
        std::string xml = "<UnitDataCollection><Units>";
        for (int i = 1; i <= 8; ++i) {
            const std::string id = Id(i);
            auto it = own.find(id);
            const UnitRecord& r = it != own.end() ? it->second : base;
            xml += "<Unit><UnitID>" + id + "</UnitID><UnitName>Test" + id + "</UnitName><Health>" +
                   std::to_string(r.health) + "</Health><Damage>" + std::to_string(r.damage) +
                   "</Damage><AttackSpeed>" + std::to_string(r.attackSpeed) +
                   "</AttackSpeed><Range>" + std::to_string(r.range) + "</Range><Critical>" +
                   std::to_string(r.critical) + "</Critical><NumberOfAmmoToReload>" +
                   std::to_string(r.ammo) + "</NumberOfAmmoToReload><NumberOfShootToUpgrade>" +
                   std::to_string(r.shotsToUpgrade) + "</NumberOfShootToUpgrade><Price>" +
                   std::to_string(r.price) +
                   "</Price><TimeCountdownSelect>5</TimeCountdownSelect><UnlockAtLevel>1"
                   "</UnlockAtLevel></Unit>";
        }
        res_.dir.Write("Data/Characters/UnitData.xml", xml + "</Units></UnitDataCollection>");
    }

    // Everything a battle offers the units, through its first frame.
    void MakeBattle(const UnitRecord& base = {},
                    const std::map<std::string, UnitRecord>& own = {}) {
        WriteCatalogue(base, own);
        MakeAudio();
        Master::Effect = Ref<EffectController>(
            engine_.CreateObject("Effects")->AddComponent<EffectController>());
        engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
        Master::UnitData = Ref<UnitDataController>(
            engine_.CreateObject("UnitData")->AddComponent<UnitDataController>());
        touch = engine_.CreateObject("Touch")->AddComponent<TouchController>();
        Master::Touch = Ref<TouchController>(touch);

        root = engine_.CreateObject("Gameplay Root");
        root->SetLayerByName("Gameplay");
        root->transform().localPosition = {-6.4f, -3.6f, 0};
        root->transform().localScale = {0.01f, 0.01f, 1};
        // The battle camera looks at world (0, 0) from the root's middle.
        GameObject* cam = engine_.CreateObject("Camera", root);
        cam->transform().localPosition = {640, 360, -10};
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 3.6f;
        unitsRoot = engine_.CreateObject("Units", root);
        for (const char* part : {"Enemies", "Skills"}) engine_.CreateObject(part, root);
        // Only its gold, counters and root serve here; the battle itself does not run.
        battle = root->AddComponent<GameplayController>();
        battle->enabled = false;
        battle->gameplayRoot = Ref<GameObject>(root);
        Master::Gameplay = Ref<GameplayController>(battle);
        TouchController::battleCamera = Ref<Camera>(camera);
        lanes = engine_.CreateObject("Lanes", root)->AddComponent<LaneController>();
        lanes->listLanes[kLane];
        Master::Lane = Ref<LaneController>(lanes);
        engine_.Tick(kFrame);
    }

    // A unit from its template at a local point of the battle, through its first frame, placed
    // on the lane when `place`.
    template <class T = UnitController>
    T* MakeUnit(const std::string& id, Vec2 at = {300, 300}, bool place = true) {
        GameObject* o = engine_.Instantiate(Master::GetUnitPrefabByID(id), unitsRoot);
        EXPECT_NE(o, nullptr) << id;
        if (!o) return nullptr;
        o->transform().localPosition = Vec3(at);
        T* unit = o->GetComponent<T>();
        EXPECT_NE(unit, nullptr) << id;
        engine_.Tick(kFrame);
        if (place && unit) {
            lanes->listLanes[kLane].emplace_back(o);
            unit->status.CurrentLane = kLane;
            unit->SetActive(true);
        }
        return unit;
    }

    // The enemy catalogue: every kind with these numbers (no coins drop without a template).
    void WriteEnemies(float damage, float range) {
        std::string kinds;
        for (const char* id : {"01", "02", "03", "04", "05", "06", "07", "09"})
            kinds += "<Enemy><EnemyID>" + std::string(id) + "</EnemyID><EnemyName>Kind " + id +
                     "</EnemyName><Health>100</Health><Damage>" + std::to_string(damage) +
                     "</Damage><MoveSpeed>60</MoveSpeed><AttackSpeed>40</AttackSpeed><Range>" +
                     std::to_string(range) +
                     "</Range><Ability>-</Ability><CoinDrop>0,0</CoinDrop>"
                     "</Enemy>";
        res_.dir.Write("Data/Characters/EnemyData.xml", "<EnemyDataCollection><Enemies>" + kinds +
                                                            "</Enemies></EnemyDataCollection>");
        engine_.CreateObject("EnemyData")->AddComponent<EnemyDataController>();
    }
    // A zombie of the kind's template walking the lane from a local point.
    GameObject* SpawnZombie(const std::string& id, Vec2 at) {
        GameObject* o = engine_.Instantiate(Master::GetEnemyPrefabByID(id), root);
        EXPECT_NE(o, nullptr) << id;
        if (!o) return nullptr;
        o->transform().localPosition = Vec3(at);
        if (auto* enemy = o->GetComponent<EnemyController>()) enemy->status.CurrentLane = kLane;
        lanes->listLanes[kLane].emplace_back(o);
        return o;
    }

    GameObject* MakeEnemy(Vec2 at, int lane = kLane) {
        GameObject* o = engine_.CreateObject("Enemy", root);
        o->tag = "Enemy";
        o->SetLayerByName("Gameplay");
        o->transform().localPosition = Vec3(at);
        lanes->listLanes[lane].emplace_back(o);
        return o;
    }

    // Bullets under the battle root, by name.
    std::vector<GameObject*> Bullets(const std::string& name = "") const {
        std::vector<GameObject*> out;
        for (auto& child : root->children())
            if (!child->destroyRequested() && child->name.rfind("Bullet_", 0) == 0 &&
                (name.empty() || child->name == name))
                out.push_back(child.get());
        return out;
    }

    int Played(const std::string& sound) const {
        int n = 0;
        for (auto& shot : AudioSystem::Instance().recordedOneShots())
            if (shot.path == "Audios/Sounds/" + sound) ++n;
        return n;
    }

    // Screen point of a unit's body (screen points equal the battle's local points).
    static Vec2 BodyOf(const UnitController* unit) {
        Vec3 p = unit->transform().localPosition;
        return {p.x, p.y + 55};
    }

    GameObject* root = nullptr;
    GameObject* unitsRoot = nullptr;
    Camera* camera = nullptr;
    GameplayController* battle = nullptr;
    LaneController* lanes = nullptr;
    TouchController* touch = nullptr;
};

}  // namespace hl::test
