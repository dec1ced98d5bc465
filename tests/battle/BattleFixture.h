#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/LevelController.h"
#include "core/Master.h"
#include "data/LevelDataController.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "screens/ScreenFixture.h"
#include "screens/UIControllerGameplay.h"

namespace hl::test {

// A level record written for a test. A wave is a list of sequences; a sequence waits `time`
// seconds, then spawns its (enemy id, lane) entries.
struct TestSequence {
    float time = 0;
    std::vector<std::pair<std::string, int>> enemies;
};
struct TestLevel {
    int lanes = 3;
    int positions = 7;
    int allowedDead = 3;
    int gold = 100;
    std::vector<std::vector<TestSequence>> waves;
};

// The level document "Data/Levels/LevelData" holding these levels (numbered from 1 in order).
inline std::string LevelDocument(const std::vector<TestLevel>& normal,
                                 const std::vector<TestLevel>& hard = {}) {
    auto level = [](const TestLevel& l, const char* tag) {
        std::string x = std::string("<") + tag + "><LevelIndex>0</LevelIndex>";
        x += "<NumberOfLanes>" + std::to_string(l.lanes) + "</NumberOfLanes>";
        x += "<NumberOfPositionsCanBuildUnitInLane>" + std::to_string(l.positions) +
             "</NumberOfPositionsCanBuildUnitInLane>";
        x += "<NumberOfUnitsAllowedDead>" + std::to_string(l.allowedDead) +
             "</NumberOfUnitsAllowedDead>";
        x += "<InitialGold>" + std::to_string(l.gold) + "</InitialGold><Waves>";
        for (const auto& wave : l.waves) {
            x += "<Wave><Sequences>";
            for (const TestSequence& s : wave) {
                x += "<Sequence><Time>" + std::to_string(s.time) + "</Time><Enemies>";
                for (const auto& [id, lane] : s.enemies)
                    x += "<Enemy><EnemyID>" + id + "</EnemyID><Lane>" + std::to_string(lane) +
                         "</Lane></Enemy>";
                x += "</Enemies></Sequence>";
            }
            x += "</Sequences></Wave>";
        }
        return x + "</Waves></" + tag + ">";
    };
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?><LevelDataCollection><Levels>";
    for (const TestLevel& l : normal) doc += level(l, "Level");
    doc += "</Levels><ListLevelDataHard>";
    for (const TestLevel& l : hard) doc += level(l, "LevelData");
    return doc + "</ListLevelDataHard></LevelDataCollection>";
}

// The battle scene "Play" headless, on the screens' fixture (every component type registered,
// class-wide state cleared, a fresh in-memory store), with a seeded random generator and fixed
// 1/60 s frames. Tests may replace the
// level document and the enemy templates with their own (written to a scratch resource folder
// that is searched first), then load the battle for a level and difficulty and step time.
class BattleFixture : public ScreenFixture {
  protected:
    // Seconds from the first frame until the level title is done and the battle runs.
    static constexpr double kTitleSeconds = 1.78;

    void SetUp() override {
        ScreenFixture::SetUp();
        Random::Seed(1);
    }

    // The battle reads these levels instead of the shipped ones.
    void UseLevels(const std::vector<TestLevel>& normal, const std::vector<TestLevel>& hard = {}) {
        res_.dir.Write("Data/Levels/LevelData.xml", LevelDocument(normal, hard));
        Resources::ClearCache();
    }
    // A template for the enemy id that is only a tagged object ("Enemy", layer "Gameplay"), so
    // the timetable can be watched without enemy behaviour.
    void UsePlainEnemy(const std::string& id) {
        res_.dir.Write(
            "Prefabs/Characters/Enemies/Enemy_" + id + ".json",
            "{\"name\": \"Enemy_" + id + "\", \"tag\": \"Enemy\", \"layer\": \"Gameplay\"}");
        Resources::ClearCache();
    }

    // Loads "Play" for the level (from 1) and difficulty and runs its first frame: the lanes are
    // built, the gold is set and the level title starts.
    void LoadBattle(int level = 1, bool hard = false) {
        Master::isHardMode = hard;
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Play", &error)) << error;
        ASSERT_NE(Master::LevelData.Get(), nullptr);
        Master::LevelData->currentLevel = level;
        engine_.Tick(kFrame);
        ASSERT_NE(Gameplay(), nullptr);
        ASSERT_NE(Level(), nullptr);
        ASSERT_NE(Lanes(), nullptr);
    }
    // LoadBattle, then runs until the title is over and the first wave is scheduled.
    void StartBattle(int level = 1, bool hard = false) {
        LoadBattle(level, hard);
        Run(kTitleSeconds);
        ASSERT_TRUE(Master::isGameStart) << "the battle did not start after the title";
    }

    void Run(double seconds) { engine_.RunSeconds(seconds, kFrame); }
    void Frames(int frames) { engine_.RunFrames(frames, kFrame); }

    GameplayController* Gameplay() const { return Master::Gameplay.Get(); }
    LevelController* Level() const { return Master::Level.Get(); }
    LaneController* Lanes() const { return Master::Lane.Get(); }
    UIControllerGameplay* Screen() const { return Master::UIGameplay.Get(); }

    // A plain character (tag "Enemy" under the enemies root, anything else under the units root)
    // registered on the lane's list.
    GameObject* AddToLane(int lane, const std::string& tag) {
        GameplayController* gameplay = Gameplay();
        GameObject* parent = nullptr;
        if (gameplay) parent = (tag == "Enemy" ? gameplay->enemiesRoot : gameplay->unitsRoot).Get();
        GameObject* obj = engine_.CreateObject(tag, parent);
        obj->tag = tag;
        obj->SetLayerByName("Gameplay");
        if (LaneController* lanes = Lanes()) lanes->SetCharacterAtLane(obj, lane);
        return obj;
    }
    // Enemies of the lane that still exist.
    size_t EnemiesOn(int lane) const {
        LaneController* lanes = Lanes();
        return lanes ? lanes->GetCharactersInLaneByTag(lane, "Enemy").size() : 0;
    }
};

}  // namespace hl::test
