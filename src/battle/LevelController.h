#pragma once
#include "data/LevelData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// The enemy timetable of one battle: reads the level record, sizes the lanes, sets the starting
// gold, and spawns the waves sequence by sequence. Publishes itself in Master::Level.
class LevelController : public Component {
  public:
    LevelData currentLevelData;
    int totalWaves = 0;
    int totalSequences = 0;
    int totalSequenceIndex = 0;  // sequences whose spawn has begun
    bool isCheckingEnemyExistToStartNewWave = false;

    void SetLevelInfo();
    void InitEnemy(int waveIndex, int sequenceIndexOfWave);
    void StartInitEnenmy() { InitEnemy(0, 0); }
    void CheckEnemyExistAndStartNewWave(int waveIndex, int sequenceIndex);

    void Awake() override;
    void Start() override;
};

void RegisterLevelComponents();

}  // namespace hl
