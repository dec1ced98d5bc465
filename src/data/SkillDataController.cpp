/*
 * Builds the skill state the battle and the shop use from three sources: the skill document, the
 * bought levels in the preferences store and the last completed level. A load runs in stages that
 * feed each other, from catalogue to bought levels to effect values. A purchase changes the store
 * and then repeats the whole load, so the effect records are derived data and edits made to them
 * are lost. While listSkillsData is null, the lookups answer with null, 0 or an empty list.
 */
#include "data/SkillDataController.h"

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
// The position ties three things together: the identifier, the record's place in the document and
// the case in EffectRecord. Reordering one means reordering the others.
constexpr std::array<const char*, SkillDataController::kSkillCount> kSkillIDs = {"01", "02", "03"};
}  // namespace

// Bought levels are found by this name; a changed prefix would make them read as 0.
std::string SkillDataController::UpgradeKey(std::string_view skillID) {
    return "UpgradeSkill_" + std::string(skillID);
}

void SkillDataController::Awake() { registry::PublishPersistentFirstWins(Master::SkillData, this); }

void SkillDataController::Start() { LoadAllSkillData(); }

// The order matters: the first step sets listSkillsData, which the next two walk, and the last
// reads the levels that LoadUpgradeSkill has put in the map.
void SkillDataController::LoadAllSkillData() {
    LoadSkillData();
    LoadSkillsAvaiable();
    LoadUpgradeSkill();
    SetSkillWithUpgrade();
}

// Returns the shared SkillData part, so a caller can fill the catalogue fields without touching
// damage, range or freeze time.
SkillData* SkillDataController::EffectRecord(int index) {
    switch (index) {
        case 0:
            return &skill_01_data;
        case 1:
            return &skill_02_data;
        case 2:
            return &skill_03_data;
        default:
            return nullptr;
    }
}

void SkillDataController::LoadSkillData() {
    // This points into skillDataCollection, so it is cleared before the collection is read anew
    // and stays null if reading fails.
    listSkillsData = nullptr;
    totalSkill = 0;
    if (LoadCatalogue(kResourcePath, SkillDataCollection::kRootName, skillDataCollection)) {
        listSkillsData = &skillDataCollection->ListSkillsData;
        totalSkill = static_cast<int>(listSkillsData->size());
    }
    std::string missing;
    for (int i = 0; i < kSkillCount; ++i) {
        SkillData* effect = EffectRecord(i);
        effect->SkillID = kSkillIDs[i];
        // The size test comes first, so a short document is not read past its end. For the order
        // 01, 03, 02 only the first is in place, and `missing` becomes "02, 03".
        const bool inPlace = i < totalSkill && (*listSkillsData)[i].SkillID == kSkillIDs[i];
        if (!inPlace) {
            effect->SkillName.clear();
            effect->TimeCountdown = 0;
            effect->UnlockAtLevel = 0;
            missing += missing.empty() ? kSkillIDs[i] : std::string(", ") + kSkillIDs[i];
            continue;
        }
        const SkillData& record = (*listSkillsData)[i];
        effect->SkillName = record.SkillName;
        effect->TimeCountdown = record.TimeCountdown;
        effect->UnlockAtLevel = record.UnlockAtLevel;
    }
    // A missing document has been reported by the loader already; the battle reloads the
    // document, which cannot change while the game runs, so it is reported once.
    if (listSkillsData && !missing.empty() && !isDocumentOrderReported) {
        isDocumentOrderReported = true;
        spdlog::error(
            "Skill document '{}' must hold the skills 01, 02, 03 in this order; skill(s) {} "
            "are missing or out of place",
            kResourcePath, missing);
    }
}

void SkillDataController::LoadSkillsAvaiable() {
    listSkillsAvaiable.clear();
    if (!listSkillsData) return;
    // With level 4 completed, level 5 is open, and skills with UnlockAtLevel up to 5 are usable.
    const int openLevel = LevelDataController::PublishedLastLevel() + 1;
    for (const SkillData& skill : *listSkillsData)
        if (skill.UnlockAtLevel <= openLevel) listSkillsAvaiable.push_back(skill);
}

void SkillDataController::LoadUpgradeSkill() {
    listUpgradeSkill.clear();
    if (!listSkillsData) return;
    for (const SkillData& skill : *listSkillsData) {
        const int stored = Prefs::GetInt(UpgradeKey(skill.SkillID), 0);
        // Stored levels outside the range are clamped for use: 20 counts as 15 and -1 as 0.
        // emplace keeps the first entry of a repeated identifier; both would read the same stored
        // level anyway.
        if (!listUpgradeSkill.emplace(skill.SkillID, std::clamp(stored, 0, kMaxUpgradeLevel))
                 .second)
            spdlog::error("Skill document '{}' lists skill '{}' twice; the first record counts",
                          kResourcePath, skill.SkillID);
    }
}

void SkillDataController::SetSkillWithUpgrade() {
    // Fresh records supply the base values. Growing the members instead would compound the upgrade
    // on each load.
    const Skill_01_Data base01;
    const Skill_02_Data base02;
    const Skill_03_Data base03;
    const int l1 = GetUpgradeSkillByID(kSkillIDs[0]);
    const int l2 = GetUpgradeSkillByID(kSkillIDs[1]);
    const int l3 = GetUpgradeSkillByID(kSkillIDs[2]);
    skill_01_data.Damage = GetValueWithUpgrade(base01.Damage, l1);
    skill_02_data.FreezeTime = GetValueWithUpgrade(base02.FreezeTime, l2);
    skill_02_data.Raridus = GetValueWithUpgrade(base02.Raridus, l2);
    skill_03_data.Damage = GetValueWithUpgrade(base03.Damage, l3);
    skill_03_data.Range = GetValueWithUpgrade(base03.Range, l3);
}

// The record belongs to the catalogue and is replaced by the next load, so a pointer taken before
// doUpgradeSkill must not be used after it.
SkillData* SkillDataController::GetSkillDataByID(std::string_view skillID) {
    if (!listSkillsData) return nullptr;
    auto it = std::find_if(listSkillsData->begin(), listSkillsData->end(),
                           [&](const SkillData& s) { return s.SkillID == skillID; });
    return it == listSkillsData->end() ? nullptr : &*it;
}

int SkillDataController::GetUpgradeSkillByID(std::string_view skillID) const {
    auto it = listUpgradeSkill.find(skillID);
    return it == listUpgradeSkill.end() ? 0 : it->second;
}

float SkillDataController::GetValueWithUpgrade(float value, int upgraded) const {
    return Master::IncreaseValues(value, upgraded, increasePercentPerUpgrade);
}

int SkillDataController::GetGemRequireUpgrade(std::string_view skillID) const {
    float price = static_cast<float>(firstGemRequireUpgrade);
    const int level = GetUpgradeSkillByID(skillID);
    // The price stays a float until the end, so fractions carry over: from 20 at 90 percent, level
    // 1 costs 38 to leave, level 2 costs 72 (72.2) and level 3 costs 137 (137.18).
    for (int i = 0; i < level; ++i) price = price + price * increasePercentGemPerUpgrade / 100;
    return static_cast<int>(price);
}

void SkillDataController::doUpgradeSkill(std::string_view skillID) {
    // Level and price both come from the loaded map, which keeps the old level until the reload
    // below.
    const int level = GetUpgradeSkillByID(skillID);
    const int price = GetGemRequireUpgrade(skillID);
    Prefs::SetInt(UpgradeKey(skillID), level + 1);
    Prefs::Save();
    if (StatsController* stats = Master::Stats.Get())
        stats->SetGem(stats->Gem() - price);
    else
        spdlog::error("Skill '{}' upgraded without a stats service to take {} gems from", skillID,
                      price);
    // The reload comes last because skillID may be a view into a catalogue record, which the
    // reload replaces.
    LoadAllSkillData();
}

std::vector<const SkillData*> SkillDataController::GetUnlockSkillAtLevel(int level) const {
    std::vector<const SkillData*> skills;
    if (!listSkillsData) return skills;
    for (const SkillData& skill : *listSkillsData)
        if (skill.UnlockAtLevel == level) skills.push_back(&skill);
    return skills;
}

// The win must be recorded first: after level 4 is recorded, this looks for skills that open at
// exactly 5.
void SkillDataController::CheckSkillUnlock(std::function<void()> actionAfterClose) {
    std::vector<const SkillData*> skills =
        GetUnlockSkillAtLevel(LevelDataController::PublishedLastLevel() + 1);
    // Without a dialog to close, the follow-up action has to run here, or the caller's flow would
    // stop.
    if (skills.empty() || !newSkillUnlockDialogHook) {
        if (actionAfterClose) actionAfterClose();
        return;
    }
    std::string ids;
    for (const SkillData* skill : skills) ids += skill->SkillID + "-";
    newSkillUnlockDialogHook(ids, std::move(actionAfterClose));
}

}  // namespace hl
