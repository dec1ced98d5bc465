/*
 * Loads the enemy catalogue, answers lookups by id and produces copies grown to the level being
 * played. Lookups go through listEnemyData, a pointer into the loaded collection, so it is valid
 * only until the next load. Unlock flags live in Prefs rather than in the catalogue and can be
 * read without it. The percentage helpers scale a value against the largest base value in the
 * list.
 */
#include "data/EnemyDataController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "core/Master.h"
#include "data/CatalogueLoader.h"
#include "data/LevelDataController.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {

std::string UnlockKey(std::string_view enemyID) { return "EnemyUnlock_" + std::string(enemyID); }

// Text made only of blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

float StatOf(const EnemyData& data, StatsType type) {
    switch (type) {
        case StatsType::Health:
            return data.Health;
        case StatsType::Damage:
            return data.Damage;
        case StatsType::MoveSpeed:
            return data.MoveSpeed;
        case StatsType::AttackSpeed:
            return data.AttackSpeed;
        case StatsType::Range:
            return data.Range;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

}  // namespace

// Each comma ends an entry, so the result always has one entry more than there are commas. "1,
// 2,x" gives 1, 2, 0 and reports false; an empty text gives a single 0 and also reports false.
std::vector<int> CoinDropEntries(std::string_view coinDrop, bool* allWhole) {
    std::vector<int> entries;
    bool whole = true;
    size_t start = 0;
    while (true) {
        size_t comma = coinDrop.find(',', start);
        // Without a further comma the length comes out huge, and substr cuts it at the end of the
        // text.
        std::string_view entry = Trim(coinDrop.substr(start, comma - start));
        int value = 0;
        const char* end = entry.data() + entry.size();
        auto [ptr, ec] = std::from_chars(entry.data(), end, value);
        // from_chars stops at the first character it cannot use, so the end check is what rejects
        // "3a" or "1.5"; a number too large for int fails through ec.
        if (entry.empty() || ec != std::errc() || ptr != end) {
            value = 0;
            whole = false;
        }
        entries.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (allWhole) *allWhole = whole;
    return entries;
}

void EnemyDataController::Awake() {
    // A later copy stops here and never reads the document.
    if (!registry::PublishPersistentFirstWins(Master::EnemyData, this)) return;
    LoadEnemyData();
}

void EnemyDataController::LoadEnemyData() {
    // Cleared first because LoadCatalogue resets the collection this points into; after a failed
    // load it stays null and lookups find nothing.
    listEnemyData = nullptr;
    if (!LoadCatalogue(kResourcePath, EnemyDataCollection::kRootName, enemyDataCollection)) return;
    listEnemyData = &enemyDataCollection->ListEnemiesData;
    for (const EnemyData& enemy : *listEnemyData) {
        bool allWhole = true;
        // Only the flag matters here; the parsed entries are discarded.
        CoinDropEntries(enemy.CoinDrop, &allWhole);
        if (!allWhole) {
            spdlog::warn(
                "Enemy '{}' ({}) in '{}': CoinDrop '{}' holds an entry that is not a whole "
                "number; it drops no gold (write whole numbers separated by commas, e.g. 1,2,3)",
                enemy.EnemyID, enemy.EnemyName, kResourcePath, enemy.CoinDrop);
        }
    }
}

EnemyData* EnemyDataController::GetEnemyDataByID(std::string_view id) {
    if (!listEnemyData) return nullptr;
    auto it = std::find_if(listEnemyData->begin(), listEnemyData->end(),
                           [&](const EnemyData& e) { return e.EnemyID == id; });
    return it == listEnemyData->end() ? nullptr : &*it;
}

std::optional<EnemyData> EnemyDataController::UpgradeEnemy(std::string_view enemyID, int times) {
    const EnemyData* base = GetEnemyDataByID(enemyID);
    if (!base) {
        spdlog::error(
            "Enemy '{}' is not in the enemy catalogue '{}'; it has no record to play with", enemyID,
            kResourcePath);
        return std::nullopt;
    }
    // Built field by field, so a field added to EnemyData has to be copied here as well or it
    // keeps its default in play.
    EnemyData grown;
    grown.EnemyID = base->EnemyID;
    grown.EnemyName = base->EnemyName;
    grown.Health = Master::IncreaseValues(base->Health, times, IncreaseStatsPerLevel::health);
    grown.Damage = Master::IncreaseValues(base->Damage, times, IncreaseStatsPerLevel::damage);
    grown.MoveSpeed =
        Master::IncreaseValues(base->MoveSpeed, times, IncreaseStatsPerLevel::moveSpeed);
    grown.AttackSpeed =
        Master::IncreaseValues(base->AttackSpeed, times, IncreaseStatsPerLevel::attackSpeed);
    grown.Range = base->Range;
    grown.CoinDrop = base->CoinDrop;
    return grown;
}

std::optional<EnemyData> EnemyDataController::GetEnemyDataWithUpgradeByID(std::string_view id) {
    LevelDataController* levels = Master::LevelData.Get();
    int currentLevel = levels ? levels->currentLevel : 1;
    // The document holds level-1 values, so level 1 means 0 growth steps and level 5 means 4.
    return UpgradeEnemy(id, currentLevel - 1);
}

bool EnemyDataController::IsEnemyUnlock(std::string_view enemyID) {
    return Prefs::GetInt(UnlockKey(enemyID), 0) != 0;
}

void EnemyDataController::UnlockEnemy(std::string_view enemyID) {
    Prefs::SetInt(UnlockKey(enemyID), 1);
    Prefs::Save();
}

// The check must come before the unlock, which would make it true for every kind.
bool EnemyDataController::CheckAndUnlockEnemy(std::string_view enemyID) {
    if (IsEnemyUnlock(enemyID)) return false;
    UnlockEnemy(enemyID);
    return true;
}

float EnemyDataController::GetBiggestValueStats(StatsType statsType) const {
    if (!listEnemyData || listEnemyData->empty()) return 0;
    // Starts from the first record rather than 0, so a list of only negative values still gives
    // its own largest.
    float biggest = StatOf(listEnemyData->front(), statsType);
    for (const EnemyData& enemy : *listEnemyData)
        biggest = std::max(biggest, StatOf(enemy, statsType));
    return biggest;
}

float EnemyDataController::CalcPercentStatsValue(StatsType statsType, float value) const {
    float biggest = GetBiggestValueStats(statsType);
    // Written as a negation so that NaN is turned away together with zero and negative values.
    if (!(biggest > 0)) return 0;
    // With a largest base value of 120, a value of 30 gives 25. A value grown by level can exceed
    // 100, since the divisor is not grown.
    return value / biggest * 100.0f;
}

bool EnemyDataController::Save(const EnemyDataCollection& collection) const {
    return SaveCatalogue(collection, EnemyDataCollection::kRootName,
                         CatalogueSaveTarget(kSavePath));
}

}  // namespace hl
