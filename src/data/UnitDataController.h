#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/UnitData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// The catalogue of the player's units, their permanent upgrade levels (bought with stars and
// stored as "Unit_<id>_Upgrade_<kind>"), the records the battle plays with, and the units that
// the player's progress makes available. Published in Master::UnitData (fill if empty). Loads on
// its first frame, after the creation-time catalogues, because availability needs the last
// completed level.
class UnitDataController : public Component {
  public:
    static constexpr std::string_view kResourcePath = "Data/Characters/UnitData";
    static constexpr std::string_view kSavePath = "/Resources/Data/Characters/UnitData.xml";
    static constexpr int kMaxUpgradeLevel = 10;

    // Unset when the document could not be read: the catalogue is empty.
    std::optional<UnitDataCollection> unitDataCollection;
    // The collection's own list (null while the catalogue is empty).
    std::vector<UnitData>* listUnitData = nullptr;
    // One entry per catalogue unit, in catalogue order.
    std::vector<UnitUpgradeData> listUnitUpgradeData;
    // Copies of the units usable at the player's progress, in catalogue order.
    std::vector<UnitData> listUnitAvailable;
    // Upgrade kinds in the order the upgrade panel shows them.
    std::vector<std::string> listStatsItem = {UnitUpgradeType::Damage, UnitUpgradeType::Health,
                                              UnitUpgradeType::AttackSpeed, UnitUpgradeType::Range,
                                              UnitUpgradeType::Critical};
    int totalUnit = 0;

    // ---- scene settings
    int firstStarRequireUpgrade = 150;  // stars of the step from level 0 to 1
    float increaseStarPercentPerUpgrade = 100;
    // Base of the shot interval in seconds; AttackSpeed grows toward ten times this.
    float maxTimeToShoot = 7;
    float minTimeToShoot = 0.2f;
    // AttackSpeed has no entry: it grows by a tenth of its distance to its ceiling per step.
    std::map<std::string, float, std::less<>> increaseValuePercentPerUpgrade = {
        {UnitUpgradeType::Damage, 20},
        {UnitUpgradeType::Health, 20},
        {UnitUpgradeType::Range, 8},
        {UnitUpgradeType::Critical, 10}};

    // Installed by the screens layer: opens the new-unit dialog with the ids text ("04-05-") and
    // runs actionAfterClose when it closes, or at once when it cannot open.
    static inline std::function<void(const std::string&, std::function<void()>)>
        newUnitUnlockDialogHook;

    void Awake() override;
    // LoadUnitData, LoadUnitAvaiable, LoadUnitUpgradeData.
    void Start() override;

    void LoadUnitData();
    // Units with UnlockAtLevel ≤ last completed level + 1.
    void LoadUnitAvaiable();
    // Re-reads every catalogue unit's levels from the store, each held to 0 .. kMaxUpgradeLevel.
    void LoadUnitUpgradeData();

    // The catalogue's own record, first match; null when none.
    UnitData* GetUnitDataByID(std::string_view id);
    UnitUpgradeData* GetUnitUpgradeDataByID(std::string_view id);
    // A new record with the permanent upgrades applied, top-level values included; none for a
    // unit the catalogue lacks.
    std::optional<UnitData> GetUnitDataWithUpgradeByID(std::string_view unitID);
    // Grows a placed unit's own record in place by `times` in-battle upgrades (no top-level
    // values) and returns it.
    UnitData& GetUnitDataAfterUpgradeInGameplay(UnitData& unitData, int times) const;
    // Bought level of the kind; 0 for an unknown unit or kind.
    int GetCurrentUpgradedStats(std::string_view unitID, std::string_view upgradeType);
    // Stars of the next step of the kind: firstStarRequireUpgrade grown once per bought level.
    int GetStarRequireUpgrade(std::string_view unitID, std::string_view upgradeType);
    // Buys one step of the kind with the player's stars and returns the new upgraded record.
    // Nothing is bought (and the unchanged record is returned) for a text that names no kind, at
    // kMaxUpgradeLevel, when the stars do not cover the price or when there is no stats service;
    // a unit the catalogue lacks gives none.
    std::optional<UnitData> doUpgradeUnitData(std::string_view unitID,
                                              std::string_view upgradeType);
    // The size of one attack-speed step from currentAttackSpeed.
    float CalculateAttackSpeedPerUpgrade(float currentAttackSpeed) const;
    // Catalogue records with exactly this UnlockAtLevel, in order; empty when none.
    std::vector<const UnitData*> GetUnlockUnitAtLevel(int level) const;
    // After the first win of a level: announces the units that the next level opens, then runs
    // actionAfterClose (at once when none opens).
    void CheckUnitUnlock(std::function<void()> actionAfterClose);

    // Editor-time save to the project's unit document; false when it could not be written.
    bool Save(const UnitDataCollection& collection) const;

    static std::string UpgradeKey(std::string_view unitID, std::string_view upgradeType);

  private:
    float AttackSpeedCeiling() const { return maxTimeToShoot * 10; }
    float PercentPerUpgrade(std::string_view kind) const;
};

}  // namespace hl
