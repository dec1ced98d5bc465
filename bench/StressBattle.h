// The crowded battlefield the battle benchmarks measure, built through the real battle scene and
// the real templates, and the skill cards used on it as a finger uses them.
#pragma once
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/BattleRun.h"
#include "app/GameComponents.h"
#include "battle/BulletController.h"
#include "battle/Enemies.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/SkillSelect.h"
#include "battle/UnitController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/PlatformComponents.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"
#include "support/TestEnv.h"

namespace hl::bench {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLanes = 5;
// Frames after which the enemies are sent back to the right, so walkers and attackers stay mixed.
constexpr int kFramesPerRound = 600;
// Local x of the front positions of the scene's lanes, and of the field's right edge.
constexpr float kFrontX = 615.0f;
constexpr float kFieldWidth = 1280.0f;

inline void FreshProcess() {
    spdlog::set_level(spdlog::level::err);
    RegisterPlatformComponents();
    RegisterGameComponents();
    Master::ResetForTests();
    UIController::Dialog::Reset();
    SceneCameras::Reset();
    SystemBrowser::Reset();
    Time::Reset();
    Prefs::OpenInMemory();
    Random::Seed(1);
}

// A level of five lanes whose only sequence never comes: the battle runs for ever and its gold
// covers anything.
inline void WriteStressLevel(const test::ScratchResources& res) {
    res.dir.Write("Data/Levels/LevelData.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<LevelDataCollection>
  <Levels>
    <Level>
      <LevelIndex>1</LevelIndex>
      <NumberOfLanes>5</NumberOfLanes>
      <NumberOfPositionsCanBuildUnitInLane>6</NumberOfPositionsCanBuildUnitInLane>
      <NumberOfUnitsAllowedDead>1000</NumberOfUnitsAllowedDead>
      <InitialGold>100000</InitialGold>
      <Waves><Wave><Sequences><Sequence><Time>1000000</Time><Enemies>
        <Enemy><EnemyID>01</EnemyID><Lane>1</Lane></Enemy>
      </Enemies></Sequence></Sequences></Wave></Waves>
    </Level>
  </Levels>
  <ListLevelDataHard/>
</LevelDataCollection>
)");
}

inline std::string Id(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The player's progress the battle opens with. The default is a new player: only the first
// unit's card is open and the skill cards are locked.
struct Player {
    int lastLevel = 0;     // last completed level: opens the cards of units and skills
    int skillUpgrade = 0;  // bought level of every skill, 0 to 15
};

// A player past level 10 with every skill bought to the top: all three skill cards open, the
// freeze circle 3.77 world units wide, the air strike's zone wider than the battlefield.
constexpr Player kSeasonedPlayer{10, 15};

// The crowded battlefield: the stress level opened in the battle scene, a unit of every kind in
// turn on every position (placed as a drop places one), `enemies` enemies of the plain, quick,
// frost-proof, armoured and throwing kinds spread over the right half of the lanes (created as
// the spawner creates them). Nobody dies and no unit needs a reload, so the crowd stays as it is.
class StressBattle {
  public:
    explicit StressBattle(int enemies, Player player = {}) {
        FreshProcess();
        WriteStressLevel(res_);
        Prefs::SetInt("LastLevel", player.lastLevel);
        for (const char* skill : {"01", "02", "03"})
            Prefs::SetInt(std::string("UpgradeSkill_") + skill, player.skillUpgrade);
        engine_ = std::make_unique<Engine>();
        std::string error;
        if (!OpenBattle(*engine_, {1, false}, &error)) {
            error_ = error;
            return;
        }
        for (int i = 0; i < 600 && !Master::isGameStart; ++i) engine_->Tick(kFrame);
        GameplayController* battle = Master::Gameplay.Get();
        LaneController* lanes = Master::Lane.Get();
        if (!Master::isGameStart || !battle || !lanes) {
            error_ = "the stress battle did not start";
            return;
        }
        int kind = 0;
        for (auto& [position, unitObject] : lanes->listUnitAtPosition) {
            int lane = std::atoi(position->parent()->name.c_str() + 5);  // "Lane_<n>"
            GameObject* o = engine_->Instantiate(Master::GetUnitPrefabByID(Id(1 + kind++ % 8)),
                                                 battle->unitsRoot.Get());
            o->transform().SetPosition(position->transform().position());
            lanes->SetUnitAtPosition(position.Get(), o);
            lanes->SetCharacterAtLane(o, lane);
            UnitController* unit = o->GetComponent<UnitController>();
            unit->status.CurrentLane = lane;
            unit->SetActive(true);
            units_.push_back(unit);
        }
        const int kinds[] = {1, 2, 3, 4, 5};
        for (int i = 0; i < enemies; ++i) {
            int lane = 1 + i % kLanes;
            GameObject* o = engine_->Instantiate(
                Master::GetEnemyPrefabByID(Id(kinds[(i / kLanes) % 5])), battle->enemiesRoot.Get());
            float y = lanes->positionOfLane[lane]->transform().localPosition.y - 30;
            // From the front unit (the first of each lane attack at once) to the right edge.
            const int perLane = (enemies + kLanes - 1) / kLanes;
            startX_.push_back(kFrontX + (kFieldWidth - kFrontX) * static_cast<float>(i / kLanes) /
                                            static_cast<float>(perLane));
            o->transform().localPosition = {startX_.back(), y, 0};
            EnemyController* enemy = o->GetComponent<EnemyController>();
            enemy->status.CurrentLane = lane;
            lanes->SetCharacterAtLane(o, lane);
            enemies_.push_back(enemy);
        }
        engine_->Tick(kFrame);  // first frames: the records are read
        for (UnitController* u : units_) {
            u->data.Health = u->status.CurrentHealth = 1e9f;
            u->data.NumberOfAmmoToReload = -1;
        }
        for (EnemyController* e : enemies_) e->data.Health = e->status.CurrentHealth = 1e9f;
        for (int i = 0; i < 120; ++i) engine_->Tick(kFrame);  // under fire
    }
    ~StressBattle() {
        if (engine_) engine_->SendApplicationQuit();
        engine_.reset();
        Prefs::Close();
    }
    StressBattle(const StressBattle&) = delete;
    StressBattle& operator=(const StressBattle&) = delete;

    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }
    const std::vector<EnemyController*>& enemies() const { return enemies_; }

    // Back to the right for a new round of walking.
    void Regroup() {
        for (size_t i = 0; i < enemies_.size(); ++i)
            enemies_[i]->transform().localPosition.x = startX_[i];
    }
    int Bullets() {
        return static_cast<int>(
            Master::Gameplay->gameplayRoot->GetComponentsInChildren<BulletController>().size());
    }
    int Attacking() const {
        int n = 0;
        for (EnemyController* e : enemies_) n += e->status.IsAttacking ? 1 : 0;
        return n;
    }
    int Frozen() const {
        int n = 0;
        for (EnemyController* e : enemies_) n += e->status.IsFreezing ? 1 : 0;
        return n;
    }
    int Characters() const { return static_cast<int>(units_.size() + enemies_.size()); }
    GameObject* SkillsRoot() const { return Master::Gameplay->skillsRoot.Get(); }
    int SkillObjects(const std::string& name) const {
        int n = 0;
        for (const auto& child : SkillsRoot()->children()) n += child->name == name ? 1 : 0;
        return n;
    }

    // The world centre of an enemy's body box, where a skill aims at it.
    static Vec2 BodyCentre(const EnemyController* enemy) {
        const Collider2D* body = enemy->gameObject().GetComponent<Collider2D>();
        return body ? body->bounds().center() : enemy->transform().position().xy();
    }

    SkillSelect* Card(const std::string& id) const {
        for (SkillSelect* card :
             Master::Gameplay->gameplayRoot->GetComponentsInChildren<SkillSelect>())
            if (card->skillData.SkillID == id) return card;
        return nullptr;
    }

    // Uses the skill as a finger does: waits for its card to be ready, presses the card, drags
    // to the world point and lets go there. False when the card cannot be used.
    bool Cast(const std::string& id, Vec2 world) {
        SkillSelect* card = Card(id);
        if (!card || card->isLock) return false;
        // The bench leaves the cards no cooldown to speak of, to cast again whenever it needs.
        card->skillData.TimeCountdown = 0;
        for (int i = 0; i < 10 && card->isCountingdown; ++i) engine_->Tick(kFrame);
        Camera* camera = Master::Gameplay->camera.Get();
        const Vec2 from = camera->WorldToScreenPoint(card->transform().position()).xy();
        const Vec2 to = camera->WorldToScreenPoint(Vec3(world.x, world.y, 0)).xy();
        engine_->input().PressAt(from);
        engine_->Tick(kFrame);
        if (!card->isSelected) return false;
        // The finger rests a frame at the point before it lifts: the skill acts where the
        // touch router last saw the finger, on the frame before the release.
        engine_->input().MoveTo(to);
        engine_->Tick(kFrame);
        engine_->input().ReleaseAt(to);
        engine_->Tick(kFrame);
        return card->isCountingdown;
    }

    // Freezes every enemy that can freeze, with as many circles as that takes: the first over
    // the middle of the crowd, each further one over the middle of those still walking. Waits
    // for the last thaw first, since an earlier thaw would end a fresh freeze. Returns the
    // circles cast (0 when a cast failed); firstFreezeAt() is the game time the first one froze.
    int FreezeCrowd() {
        for (int i = 0; i < 3600 && Frozen() > 0; ++i) engine_->Tick(kFrame);
        int circles = 0;
        firstFreezeAt_ = -1;
        while (circles < 10) {
            std::vector<const EnemyController*> walking;
            for (const EnemyController* e : enemies_)
                if (!e->status.IsFreezing && !dynamic_cast<const Enemy03*>(e)) walking.push_back(e);
            if (walking.empty()) break;
            Vec2 middle;
            for (const EnemyController* e : walking) middle = middle + BodyCentre(e);
            middle = middle * (1.0f / static_cast<float>(walking.size()));
            const int before = Frozen();
            if (!Cast("02", middle)) return 0;
            ++circles;
            // A crowd split in two can leave its middle empty; then aim at one of the rest.
            if (Frozen() == before) {
                if (!Cast("02", BodyCentre(walking.front()))) return 0;
                ++circles;
            }
            if (firstFreezeAt_ < 0) firstFreezeAt_ = Time::time;
        }
        return circles;
    }
    double firstFreezeAt() const { return firstFreezeAt_; }
    int Freezable() const {
        int n = 0;
        for (const EnemyController* e : enemies_) n += dynamic_cast<const Enemy03*>(e) ? 0 : 1;
        return n;
    }

  private:
    test::ScratchResources res_;
    std::unique_ptr<Engine> engine_;
    std::vector<UnitController*> units_;
    std::vector<EnemyController*> enemies_;
    std::vector<float> startX_;
    std::string error_;
    double firstFreezeAt_ = -1;
};

}  // namespace hl::bench
