#pragma once
#include <string>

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

    // False until SetLevelInfo found the level's record; without one the battle cannot start.
    bool hasLevelData = false;

    void SetLevelInfo();
    void InitEnemy(int waveIndex, int sequenceIndexOfWave);
    void StartInitEnenmy() { InitEnemy(0, 0); }
    void CheckEnemyExistAndStartNewWave(int waveIndex, int sequenceIndex);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // One scheduled step: its own copies of the wave and sequence records.
    void SpawnSequence(int waveIndex, int sequenceIndex, const Waves& wave,
                       const Sequences& sequence);
    // The enemy of one entry, placed off the right edge on its lane; none for a bad entry (one
    // error line names it).
    GameObject* SpawnEnemy(const EnemyAtSequence& entry, int waveIndex, int sequenceIndex);
    std::string LevelName() const;
};

void RegisterLevelComponents();

}  // namespace hl
