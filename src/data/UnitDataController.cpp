/*
 * Turns the unit document, the stored upgrade levels and the player's progress into the records
 * that screens and battles use. Start loads the catalogue first, because availability and upgrade
 * levels are both built by walking it. Lookups hand out pointers into the loaded lists, while
 * upgraded records are computed on request as copies. A purchase writes the new level to the
 * preferences store, takes the stars and re-reads the levels, so the store stays the source of the
 * levels in memory.
 */
#include "data/UnitDataController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/CatalogueLoader.h"
#include "data/LevelDataController.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {

// Replace the computed value once a statistic reaches level 10.
struct TopLevelValues {
    // Compared with UnitData::UnitName, not UnitID: a unit renamed in the document no longer
    // matches its row and keeps the computed values at level 10.
    const char* unitName;
    float Health, Damage, AttackSpeed, Range, Critical;
};
constexpr std::array<TopLevelValues, 8> kTopLevelValues = {{
    {"Eurotas", 1200, 325, 70, 400, 15},
    {"Astinos", 1900, 100, 70, 30, 10},
    {"Stelios", 1600, 450, 70, 550, 19},
    {"Dilios", 1800, 425, 70, 450, 29},
    {"Captain Artemis", 2500, 525, 70, 500, 25},
    {"Plesitarchose", 4500, 450, 70, 80, 15},
    {"Daxos", 2450, 1050, 70, 611, 49},
    {"Leonidas", 4100, 725, 70, 100, 45},
}};

// The match is exact and case-sensitive; null means that the unit has no fixed top values.
const TopLevelValues* FindTopLevelValues(std::string_view unitName) {
    for (const TopLevelValues& top : kTopLevelValues)
        if (unitName == top.unitName) return &top;
    return nullptr;
}

// The level field of the kind; null for a text that names no kind.
int* LevelOf(UnitUpgradeData& levels, std::string_view kind) {
    // The result points into the record passed in, so it lasts no longer than that record.
    if (kind == UnitUpgradeType::Health) return &levels.Health;
    if (kind == UnitUpgradeType::Damage) return &levels.Damage;
    if (kind == UnitUpgradeType::AttackSpeed) return &levels.AttackSpeed;
    if (kind == UnitUpgradeType::Range) return &levels.Range;
    if (kind == UnitUpgradeType::Critical) return &levels.Critical;
    return nullptr;
}

}  // namespace

// Unit "01" and kind "Damage" give "Unit_01_Upgrade_Damage". Levels already stored are found by
// this text, so changing the format would make them read as 0.
std::string UnitDataController::UpgradeKey(std::string_view unitID, std::string_view upgradeType) {
    return "Unit_" + std::string(unitID) + "_Upgrade_" + std::string(upgradeType);
}

void UnitDataController::Awake() { registry::PublishFillIfEmpty(Master::UnitData, this); }

void UnitDataController::Start() {
    LoadUnitData();
    LoadUnitAvaiable();
    LoadUnitUpgradeData();
}

void UnitDataController::LoadUnitData() {
    // Cleared before loading, so a failed load leaves a null list instead of a pointer into the
    // collection that the load was to replace.
    listUnitData = nullptr;
    totalUnit = 0;
    if (!LoadCatalogue(kResourcePath, UnitDataCollection::kRootName, unitDataCollection)) return;
    // Points inside unitDataCollection and has to be set again whenever that optional is refilled.
    listUnitData = &unitDataCollection->ListUnitsData;
    totalUnit = static_cast<int>(listUnitData->size());
}

void UnitDataController::LoadUnitAvaiable() {
    listUnitAvailable.clear();
    if (!listUnitData) return;
    // With level 3 completed this is 4, so units with UnlockAtLevel 4 or lower are usable. With no
    // level catalogue published it is 1.
    int openLevel = LevelDataController::PublishedLastLevel() + 1;
    for (const UnitData& unit : *listUnitData)
        if (unit.UnlockAtLevel <= openLevel) listUnitAvailable.push_back(unit);
}

void UnitDataController::LoadUnitUpgradeData() {
    listUnitUpgradeData.clear();
    if (!listUnitData) return;
    for (const UnitData& unit : *listUnitData) {
        UnitUpgradeData levels;
        levels.UnitID = unit.UnitID;
        // Each entry of listStatsItem must name an upgrade kind, because the pointer from LevelOf
        // is used without a check. A kind left out of the list keeps level 0 here, whatever the
        // store holds.
        for (const std::string& kind : listStatsItem) {
            // A key that was never written reads as 0; the clamp turns a stored 14 into 10 and −2
            // into 0.
            int stored = Prefs::GetInt(UpgradeKey(unit.UnitID, kind), 0);
            *LevelOf(levels, kind) = std::clamp(stored, 0, kMaxUpgradeLevel);
        }
        listUnitUpgradeData.push_back(levels);
    }
}

UnitData* UnitDataController::GetUnitDataByID(std::string_view id) {
    if (!listUnitData) return nullptr;
    auto it = std::find_if(listUnitData->begin(), listUnitData->end(),
                           [&](const UnitData& u) { return u.UnitID == id; });
    return it == listUnitData->end() ? nullptr : &*it;
}

// LoadUnitUpgradeData clears and refills this list, so a pointer from here must not be kept across
// a reload or a purchase.
UnitUpgradeData* UnitDataController::GetUnitUpgradeDataByID(std::string_view id) {
    auto it = std::find_if(listUnitUpgradeData.begin(), listUnitUpgradeData.end(),
                           [&](const UnitUpgradeData& u) { return u.UnitID == id; });
    return it == listUnitUpgradeData.end() ? nullptr : &*it;
}

std::optional<UnitData> UnitDataController::GetUnitDataWithUpgradeByID(std::string_view unitID) {
    const UnitData* base = GetUnitDataByID(unitID);
    if (!base) return std::nullopt;
    // Stays at level 0 for all kinds when the levels have not been loaded.
    UnitUpgradeData levels;
    if (const UnitUpgradeData* stored = GetUnitUpgradeDataByID(unitID)) levels = *stored;

    auto grow = [&](float value, int level, const std::string& kind) {
        return Master::IncreaseValues(value, level, PercentPerUpgrade(kind));
    };
    // Works on a copy, so the catalogue keeps its base values and repeated calls do not compound.
    UnitData upgraded = *base;
    upgraded.Health = grow(base->Health, levels.Health, UnitUpgradeType::Health);
    upgraded.Damage = grow(base->Damage, levels.Damage, UnitUpgradeType::Damage);
    upgraded.Range = grow(base->Range, levels.Range, UnitUpgradeType::Range);
    upgraded.Critical = grow(base->Critical, levels.Critical, UnitUpgradeType::Critical);
    // A straight line from the base value at level 0 to the ceiling at level 10.
    upgraded.AttackSpeed =
        base->AttackSpeed + CalculateAttackSpeedPerUpgrade(base->AttackSpeed) * levels.AttackSpeed;

    // Runs after the computed values so that it can overwrite them. Each statistic looks at its
    // own level: "Eurotas" with Health 10 and Damage 9 gets 1200 health from the table but
    // computed damage.
    if (const TopLevelValues* top = FindTopLevelValues(base->UnitName)) {
        if (levels.Health >= kMaxUpgradeLevel) upgraded.Health = top->Health;
        if (levels.Damage >= kMaxUpgradeLevel) upgraded.Damage = top->Damage;
        if (levels.AttackSpeed >= kMaxUpgradeLevel) upgraded.AttackSpeed = top->AttackSpeed;
        if (levels.Range >= kMaxUpgradeLevel) upgraded.Range = top->Range;
        if (levels.Critical >= kMaxUpgradeLevel) upgraded.Critical = top->Critical;
    }
    return upgraded;
}

UnitData& UnitDataController::GetUnitDataAfterUpgradeInGameplay(UnitData& unitData,
                                                                int times) const {
    // In the battle health and damage grow at 60 % of the permanent rate.
    constexpr float kInBattleShare = 0.6f;
    // With the default settings health and damage grow by 20 × 0.6 = 12 percent a step, while
    // range keeps its full 8 and critical its full 10.
    auto grow = [&](float value, const std::string& kind, float share) {
        return Master::IncreaseValues(value, times, PercentPerUpgrade(kind) * share);
    };
    unitData.Health = grow(unitData.Health, UnitUpgradeType::Health, kInBattleShare);
    unitData.Damage = grow(unitData.Damage, UnitUpgradeType::Damage, kInBattleShare);
    // Each step starts from the speed just reached, so the gains shrink: with a ceiling of 70, 20
    // becomes 25 and then 29.5. Permanent upgrades add equal steps from the base instead.
    for (int i = 0; i < times; ++i)
        unitData.AttackSpeed += CalculateAttackSpeedPerUpgrade(unitData.AttackSpeed);
    unitData.Range = grow(unitData.Range, UnitUpgradeType::Range, 1);
    unitData.Critical = grow(unitData.Critical, UnitUpgradeType::Critical, 1);
    return unitData;
}

int UnitDataController::GetCurrentUpgradedStats(std::string_view unitID,
                                                std::string_view upgradeType) {
    UnitUpgradeData* levels = GetUnitUpgradeDataByID(unitID);
    if (!levels) return 0;
    int* level = LevelOf(*levels, upgradeType);
    return level ? *level : 0;
}

int UnitDataController::GetStarRequireUpgrade(std::string_view unitID,
                                              std::string_view upgradeType) {
    float price = static_cast<float>(firstStarRequireUpgrade);
    int level = GetCurrentUpgradedStats(unitID, upgradeType);
    // At the default 150 stars and 100 percent, levels 0, 1, 2 and 3 cost 150, 300, 600 and 1200.
    // The sum stays a float until the return, so fractions carry over between steps and are cut
    // once: at 50 percent, level 2 costs 337.
    for (int i = 0; i < level; ++i) price = price + price * increaseStarPercentPerUpgrade / 100;
    return static_cast<int>(price);
}

std::optional<UnitData> UnitDataController::doUpgradeUnitData(std::string_view unitID,
                                                              std::string_view upgradeType) {
    if (!GetUnitDataByID(unitID)) {
        spdlog::error("Unit upgrade refused: unit '{}' is not in the unit catalogue", unitID);
        return std::nullopt;
    }
    // A scratch record that tests the kind before anything is bought. An unknown kind would
    // otherwise count as level 0 and be sold under a key that no load reads.
    UnitUpgradeData kinds;
    if (!LevelOf(kinds, upgradeType)) {
        spdlog::error("Unit '{}' not upgraded: '{}' is no upgrade kind", unitID, upgradeType);
        return GetUnitDataWithUpgradeByID(unitID);
    }
    // Before the first frame the levels are not read yet; the store is the authority.
    if (!GetUnitUpgradeDataByID(unitID)) LoadUnitUpgradeData();
    int level = GetCurrentUpgradedStats(unitID, upgradeType);
    int price = GetStarRequireUpgrade(unitID, upgradeType);
    StatsController* stats = Master::Stats.Get();
    // The cap is tested before the stars, since GetStarRequireUpgrade still gives a price at the
    // top level.
    if (level >= kMaxUpgradeLevel) {
        spdlog::warn("Unit '{}' {} is at its top level {}; nothing bought", unitID, upgradeType,
                     level);
    } else if (!stats) {
        spdlog::error("Unit '{}' {} not upgraded: no stats service to pay {} stars from", unitID,
                      upgradeType, price);
    } else if (stats->Star() < price) {
        spdlog::warn("Unit '{}' {} not upgraded: it costs {} stars, the player has {}", unitID,
                     upgradeType, price, stats->Star());
    } else {
        // Level and price were both read before this write, so the price belongs to the step being
        // bought. Saving the level first means that a stop before the stars are taken does not
        // cost the player stars for nothing.
        Prefs::SetInt(UpgradeKey(unitID, upgradeType), level + 1);
        Prefs::Save();
        stats->SetStar(stats->Star() - price);
        // Needed before the return below, which builds its record from the levels in memory.
        LoadUnitUpgradeData();
    }
    return GetUnitDataWithUpgradeByID(unitID);
}

// An absent kind gives 0 percent, which is also the answer for AttackSpeed with the default
// settings.
float UnitDataController::PercentPerUpgrade(std::string_view kind) const {
    auto it = increaseValuePercentPerUpgrade.find(kind);
    return it == increaseValuePercentPerUpgrade.end() ? 0.0f : it->second;
}

float UnitDataController::CalculateAttackSpeedPerUpgrade(float currentAttackSpeed) const {
    // With maxTimeToShoot 7 the ceiling is 70, so a speed of 20 gives a step of 5. A speed above
    // the ceiling gives a negative step.
    return (AttackSpeedCeiling() - currentAttackSpeed) / 10;
}

// The pointers lead into the catalogue and become invalid when it is reloaded.
std::vector<const UnitData*> UnitDataController::GetUnlockUnitAtLevel(int level) const {
    std::vector<const UnitData*> units;
    if (!listUnitData) return units;
    for (const UnitData& unit : *listUnitData)
        if (unit.UnlockAtLevel == level) units.push_back(&unit);
    return units;
}

void UnitDataController::CheckUnitUnlock(std::function<void()> actionAfterClose) {
    // Relies on lastLevel having been raised already: after level 3 is recorded as won, this looks
    // for units with UnlockAtLevel exactly 4.
    std::vector<const UnitData*> units =
        GetUnlockUnitAtLevel(LevelDataController::PublishedLastLevel() + 1);
    // Without new units or an installed dialog the action runs at once, so a caller waiting on it
    // still goes on.
    if (units.empty() || !newUnitUnlockDialogHook) {
        if (actionAfterClose) actionAfterClose();
        return;
    }
    std::string ids;
    for (const UnitData* unit : units) ids += unit->UnitID + "-";
    // From here on, running the action is up to the hook; it has been moved away.
    newUnitUnlockDialogHook(ids, std::move(actionAfterClose));
}

bool UnitDataController::Save(const UnitDataCollection& collection) const {
    return SaveCatalogue(collection, UnitDataCollection::kRootName, CatalogueSaveTarget(kSavePath));
}

}  // namespace hl
