#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "battle/BulletController.h"
#include "battle/EnemyController.h"
#include "core/Master.h"
#include "platform/PlatformComponents.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

namespace hl::test {

// An enemy that only records its hits: the enemy's own steps (walking, timers, overlay) are cut
// off, so a bullet test sees nothing but what the bullet delivered.
class StandInEnemy : public EnemyController {
  public:
    struct Hit {
        float damage;
        bool isCrit;
    };
    std::vector<Hit> hits;

    void Awake() override {}
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void OnDestroy() override {}
    void GetHit(float damage, bool isCrit) override { hits.push_back({damage, isCrit}); }
};

// The battle frame without a battle: "Gameplay Root" at world (-6.4, -3.6) with scale 0.01, so
// its local units are design pixels across the 1280 x 720 field.
class BulletFixture : public ::testing::Test {
  protected:
    static constexpr float kLaneY = 300;

    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        Master::ResetForTests();
        Time::Reset();
        root_ = engine_.CreateObject("Gameplay Root");
        root_->SetLayerByName("Gameplay");
        root_->transform().localPosition = {-6.4f, -3.6f, 0};
        root_->transform().localScale = {0.01f, 0.01f, 0.01f};
    }
    void TearDown() override {
        Master::ResetForTests();
        Time::Reset();
    }

    // A body on the battle layer at root-local `at` with a box of `size` design pixels.
    StandInEnemy* AddEnemy(Vec2 at, Vec2 size = {60, 120}, const std::string& tag = "Enemy") {
        GameObject* o = engine_.CreateObject(tag, root_);
        o->tag = tag;
        o->SetLayerByName("Gameplay");
        o->transform().localPosition = {at.x, at.y, 0};
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = size;
        return o->AddComponent<StandInEnemy>();
    }

    // Creates the bullet template "Bullets/<name>" under the root at `at`, as a unit fires it.
    GameObject* Fire(const std::string& name, Vec2 at, float damage = 10, bool isCrit = false) {
        TemplatePtr tpl = Master::GetGameObjectInPrefabs("Bullets/" + name);
        EXPECT_TRUE(tpl) << name;
        if (!tpl) return nullptr;
        GameObject* b = engine_.Instantiate(tpl, root_);
        EXPECT_TRUE(b) << name;
        if (!b) return nullptr;
        b->transform().localPosition = {at.x, at.y, 0};
        if (auto* c = b->GetComponent<BulletController>()) {
            c->damage = damage;
            c->isCrit = isCrit;
        }
        return b;
    }

    static float RootX(const Ref<GameObject>& b) { return b->transform().localPosition.x; }
    static int TotalHits(const std::vector<StandInEnemy*>& enemies) {
        int n = 0;
        for (auto* e : enemies) n += static_cast<int>(e->hits.size());
        return n;
    }

    void Run(double seconds, double frame = kFrame) { engine_.RunSeconds(seconds, frame); }
    void Frames(int n, double frame = kFrame) { engine_.RunFrames(n, frame); }

    Engine engine_;
    GameObject* root_ = nullptr;
};

// Every bullet template the units fire.
inline std::vector<std::string> AllBulletTemplates() {
    std::vector<std::string> out;
    for (int id = 1; id <= 8; ++id) {
        std::string base = "Bullet_0" + std::to_string(id);
        out.push_back(base);
        out.push_back(base + "_Upgrade");
    }
    return out;
}

}  // namespace hl::test
