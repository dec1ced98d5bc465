#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/EnemyData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// The catalogue of enemy kinds, their growth with the level played, and which kinds the player
// has met (stored as "EnemyUnlock_<id>" = 1, never reset). Persistent: the first copy publishes
// itself in Master::EnemyData and survives scene loads, later copies destroy their objects.
// Loads when created.
class EnemyDataController : public Component {
  public:
    static constexpr std::string_view kResourcePath = "Data/Characters/EnemyData";
    static constexpr std::string_view kSavePath = "/Resources/Data/Characters/EnemyData.xml";

    // Unset when the document could not be read: the catalogue is empty.
    std::optional<EnemyDataCollection> enemyDataCollection;
    // The collection's own list (empty while the catalogue is).
    std::vector<EnemyData>* listEnemyData = nullptr;

    void Awake() override;

    // Reads the document; warns once per kind whose CoinDrop holds an entry that is not a whole
    // number (such an entry drops nothing).
    void LoadEnemyData();
    // The catalogue's own record, first match; null when none.
    EnemyData* GetEnemyDataByID(std::string_view id);
    // A separate copy grown by `times` level steps (Ability left empty); none, with an error
    // naming the id, when the catalogue lacks it.
    std::optional<EnemyData> UpgradeEnemy(std::string_view enemyID, int times);
    // UpgradeEnemy for the level being played (LevelDataController::currentLevel, 1 without a
    // level catalogue).
    std::optional<EnemyData> GetEnemyDataWithUpgradeByID(std::string_view id);

    static bool IsEnemyUnlock(std::string_view enemyID);
    static void UnlockEnemy(std::string_view enemyID);
    // Unlocks a kind met for the first time; true only then.
    static bool CheckAndUnlockEnemy(std::string_view enemyID);

    // Largest base (level-1) value of the statistic over the catalogue; 0 when it is empty.
    float GetBiggestValueStats(StatsType statsType) const;
    // value as a percentage of the largest base value; 0 when that largest value is not above 0.
    float CalcPercentStatsValue(StatsType statsType, float value) const;

    // Editor-time save to the project's enemy document; false when it could not be written.
    bool Save(const EnemyDataCollection& collection) const;
};

}  // namespace hl
