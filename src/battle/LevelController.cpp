/*
 * Runs a battle's enemies as a chain of delayed steps: InitEnemy waits out a sequence's time,
 * SpawnSequence builds its enemies and then schedules the next sequence. After a wave's last
 * sequence the chain turns into a poll that waits until no lane holds an enemy and then asks for
 * the next wave. Start loads the level record and builds the lanes, which spawning relies on, but
 * the first wave waits for a separate call of StartInitEnenmy. Wave and sequence indexes count
 * from 0, lane numbers from 1.
 */
#include "battle/LevelController.h"

#include <spdlog/spdlog.h>

#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "core/Master.h"
#include "data/EnemyDataController.h"
#include "data/LevelDataController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"

namespace hl {

namespace {

// Enemies stand this far below their lane's line.
constexpr float kEnemyBelowLane = 30.0f;
// Delay between two looks at the lanes while a wave's enemies are still alive.
constexpr float kWavePollPeriod = 0.5f;

}  // namespace

void LevelController::Awake() { registry::PublishFillIfEmpty(Master::Level, this); }

void LevelController::Start() {
    // Repeats Awake's step, for a slot that was taken then and has come free since.
    registry::PublishFillIfEmpty(Master::Level, this);
    SetLevelInfo();
}

void LevelController::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

std::string LevelController::LevelName() const {
    const LevelDataController* levels = Master::LevelData.Get();
    std::string name = "level " + std::to_string(levels ? levels->currentLevel : 0);
    if (Master::isHardMode) name += " (hard)";
    return name;
}

// Works on a copy of the record, so later steps read currentLevelData and not the catalogue.
// Without a record it returns before touching the lanes, the gold or the totals, and hasLevelData
// stays false.
void LevelController::SetLevelInfo() {
    hasLevelData = false;
    LevelDataController* levels = Master::LevelData.Get();
    LevelData* record = levels ? levels->GetLevelDataByIndex(levels->currentLevel) : nullptr;
    if (!record) {
        spdlog::error("wave spawner: {} has no level record; the battle cannot start", LevelName());
        return;
    }
    currentLevelData = *record;
    hasLevelData = true;
    totalWaves = static_cast<int>(currentLevelData.ListWaves.size());
    // Two waves of 3 and 2 sequences give 5, the number totalSequenceIndex reaches when the last
    // spawn has begun.
    totalSequences = 0;
    for (const Waves& wave : currentLevelData.ListWaves)
        totalSequences += static_cast<int>(wave.ListSequences.size());
    totalSequenceIndex = 0;

    // SpawnEnemy looks its lane up in positionOfLane, so the lanes have to be built before the
    // first wave. Without them it rejects each entry.
    if (LaneController* lane = Master::Lane.Get())
        lane->SetLane(currentLevelData.NumberOfLanes,
                      currentLevelData.NumberOfPositionsCanBuildUnitInLane);
    else
        spdlog::error("wave spawner: no lane controller; {} has no lanes", LevelName());
    if (GameplayController* gameplay = Master::Gameplay.Get())
        gameplay->gold = currentLevelData.InitialGold;
}

void LevelController::InitEnemy(int waveIndex, int sequenceIndexOfWave) {
    // This is also how the timetable ends: with 3 waves, the poll after the last one asks for
    // InitEnemy(3, 0), which returns here and schedules nothing more.
    if (waveIndex < 0 || waveIndex >= static_cast<int>(currentLevelData.ListWaves.size())) return;
    const Waves& wave = currentLevelData.ListWaves[waveIndex];
    if (sequenceIndexOfWave < 0 ||
        sequenceIndexOfWave >= static_cast<int>(wave.ListSequences.size()))
        return;
    // Cleared so that SpawnSequence may start a new poll once this wave has run out of sequences.
    isCheckingEnemyExistToStartNewWave = false;
    const Sequences& sequence = wave.ListSequences[sequenceIndexOfWave];
    // The step runs later, when the controller may be gone, so it holds a reference it can test
    // instead of a bare pointer. The lambda also copies the wave and the sequence, which keeps
    // them valid if currentLevelData is replaced during the wait.
    Ref<LevelController> self(this);
    Master::WaitAndDo(
        sequence.Time,
        [self, waveIndex, sequenceIndexOfWave, wave, sequence] {
            if (LevelController* level = self.Get())
                level->SpawnSequence(waveIndex, sequenceIndexOfWave, wave, sequence);
        },
        this);
}

void LevelController::SpawnSequence(int waveIndex, int sequenceIndex, const Waves& wave,
                                    const Sequences& sequence) {
    // Counts the sequence even if its entries are all rejected.
    ++totalSequenceIndex;
    LaneController* lanes = Master::Lane.Get();
    for (const EnemyAtSequence& entry : sequence.ListEnemyAtSequence) {
        // A rejected entry gives null and is not put on a lane; the entries after it still spawn.
        GameObject* enemy = SpawnEnemy(entry, waveIndex, sequenceIndex);
        if (enemy && lanes) lanes->SetCharacterAtLane(enemy, entry.Lane);
    }
    // The next wait begins at this spawn, not at the start of the wave: times of 2 and 5 bring
    // enemies at 2 and 7. The flag tested below keeps a second poll from starting beside a running
    // one.
    if (sequenceIndex + 1 < static_cast<int>(wave.ListSequences.size()))
        InitEnemy(waveIndex, sequenceIndex + 1);
    else if (!isCheckingEnemyExistToStartNewWave)
        CheckEnemyExistAndStartNewWave(waveIndex, sequenceIndex + 1);
}

GameObject* LevelController::SpawnEnemy(const EnemyAtSequence& entry, int waveIndex,
                                        int sequenceIndex) {
    const std::string id = entry.EnemyID.value_or("");
    // The log counts from 1, so wave index 0 reads as wave 1.
    auto reject = [&](const std::string& why) {
        spdlog::error("wave spawner: {}, wave {}, sequence {}: {}; the entry is skipped",
                      LevelName(), waveIndex + 1, sequenceIndex + 1, why);
        return nullptr;
    };
    LaneController* lanes = Master::Lane.Get();
    GameObject* lane = nullptr;
    // Lane 0 fails here, and so does lane 6 of a level with 5 lanes. A lane object that has been
    // destroyed gives null as well and ends in the same rejection.
    if (entry.Lane >= 1 && entry.Lane <= currentLevelData.NumberOfLanes && lanes) {
        auto it = lanes->positionOfLane.find(entry.Lane);
        if (it != lanes->positionOfLane.end()) lane = it->second.Get();
    }
    if (!lane)
        return reject("lane " + std::to_string(entry.Lane) + " is not one of lanes 1.." +
                      std::to_string(currentLevelData.NumberOfLanes));
    EnemyDataController* catalogue = Master::EnemyData.Get();
    // With no catalogue the id goes unchecked here, and the template lookup below decides alone.
    if (catalogue && !catalogue->GetEnemyDataByID(id))
        return reject("enemy id \"" + id + "\" has no record in the enemy catalogue");
    const std::string templatePath = "Prefabs/Characters/Enemies/Enemy_" + id;
    TemplatePtr tpl = Resources::LoadTemplate(templatePath);
    if (!tpl) return reject("enemy id \"" + id + "\" has no template \"" + templatePath + "\"");

    GameplayController* gameplay = Master::Gameplay.Get();
    GameObject* enemiesRoot = gameplay ? gameplay->enemiesRoot.Get() : nullptr;
    GameObject* rightEdge = gameplay ? gameplay->outOfScreenPos[2].Get() : nullptr;
    // Tested before the enemy is built, so a rejection leaves no unplaced object in the scene.
    if (!enemiesRoot || !rightEdge)
        return reject("the battle has no enemies root or no \"OutOfScreenRight\" marker");

    GameObject* enemy = Engine::Get().Instantiate(tpl, enemiesRoot);
    if (!enemy) return reject("enemy template \"" + templatePath + "\" could not be built");
    Transform& t = enemy->transform();
    // Clears whatever rotation and scale the template brought along.
    t.localEulerAngles = Vec3();
    t.localScale = Vec3(1, 1, 1);
    enemy->layer = enemiesRoot->layer;
    // The marker, the lane and the enemy hang under different parents of one frame; going
    // through the world keeps them in line even if a parent is moved.
    const Transform& frame = enemiesRoot->transform();
    const float x = frame.InverseTransformPoint(rightEdge->transform().position()).x;
    const float y = frame.InverseTransformPoint(lane->transform().position()).y;
    // A lane line at y 100 puts the enemy at y 70.
    t.localPosition = Vec3(x, y - kEnemyBelowLane, 0);
    if (EnemyController* controller = enemy->GetComponent<EnemyController>())
        controller->status.CurrentLane = entry.Lane;
    return enemy;
}

// Waits one period before the first look, then calls itself again for as long as an enemy is
// found. A missing lane controller counts as no enemies, so the next wave is started.
void LevelController::CheckEnemyExistAndStartNewWave(int waveIndex, int sequenceIndex) {
    isCheckingEnemyExistToStartNewWave = true;
    Ref<LevelController> self(this);
    Master::WaitAndDo(
        kWavePollPeriod,
        [self, waveIndex, sequenceIndex] {
            LevelController* level = self.Get();
            if (!level) return;
            LaneController* lanes = Master::Lane.Get();
            if (lanes && lanes->isExistCharacterByTagInAllLane("Enemy"))
                level->CheckEnemyExistAndStartNewWave(waveIndex, sequenceIndex);
            else
                level->InitEnemy(waveIndex + 1, 0);
        },
        this);
}

void RegisterLevelComponents() {
    ComponentRegistry::Get().Register<LevelController>("LevelController");
}

}  // namespace hl
