#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/SkillData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// The catalogue of the three battle skills, the player's bought level of each (gems, stored as
// "UpgradeSkill_<id>"), the gem price of the next level and the upgraded effect records the
// battle reads. Persistent: the first copy publishes itself in Master::SkillData and survives
// scene loads, later copies destroy their objects. Loads on its first frame, because
// availability needs the last completed level.
class SkillDataController : public Component {
  public:
    static constexpr std::string_view kResourcePath = "Data/Skills/SkillData";
    static constexpr int kMaxUpgradeLevel = 15;
    static constexpr int kSkillCount = 3;

    // Unset when the document could not be read: the catalogue is empty.
    std::optional<SkillDataCollection> skillDataCollection;
    // The collection's own list (null while the catalogue is empty).
    std::vector<SkillData>* listSkillsData = nullptr;
    Skill_01_Data skill_01_data;
    Skill_02_Data skill_02_data;
    Skill_03_Data skill_03_data;
    // Copies of the skills usable at the player's progress, in catalogue order.
    std::vector<SkillData> listSkillsAvaiable;
    std::map<std::string, int, std::less<>> listUpgradeSkill;
    int totalSkill = 0;

    float increasePercentPerUpgrade = 20;
    int firstGemRequireUpgrade = 20;
    float increasePercentGemPerUpgrade = 90;

    // Installed by the screens layer: opens the new-skill dialog with the ids text ("02-03-") and
    // runs actionAfterClose when it closes, or at once when it cannot open.
    static inline std::function<void(const std::string&, std::function<void()>)>
        newSkillUnlockDialogHook;

    void Awake() override;
    void Start() override;

    // LoadSkillData, LoadSkillsAvaiable, LoadUpgradeSkill, SetSkillWithUpgrade.
    void LoadAllSkillData();
    // Reads the document and copies the catalogue fields of its first three records, by
    // position, into the effect records. A document that lacks one of the skills "01", "02",
    // "03" at its place is logged once per controller, naming the document; those effect records
    // keep empty catalogue fields.
    void LoadSkillData();
    // Skills with UnlockAtLevel ≤ last completed level + 1.
    void LoadSkillsAvaiable();
    void LoadUpgradeSkill();
    // Effect values from the base values grown by the bought levels; calling it again gives the
    // same values.
    void SetSkillWithUpgrade();

    // The catalogue's own record, first match; null when none.
    SkillData* GetSkillDataByID(std::string_view skillID);
    // Bought level; 0 for an id the catalogue lacks.
    int GetUpgradeSkillByID(std::string_view skillID) const;
    float GetValueWithUpgrade(float value, int upgraded) const;
    // Gems of the next level: the first price grown once per bought level, truncated.
    int GetGemRequireUpgrade(std::string_view skillID) const;
    // Buys one level with the player's gems; the caller has checked the price and the cap.
    void doUpgradeSkill(std::string_view skillID);
    // Catalogue records with exactly this UnlockAtLevel, in order; empty when none.
    std::vector<const SkillData*> GetUnlockSkillAtLevel(int level) const;
    // After the first win of a level: announces the skills that the next level opens, then runs
    // actionAfterClose (at once when none opens).
    void CheckSkillUnlock(std::function<void()> actionAfterClose);

    // The effect record's catalogue fields for the skill at `index` (0, 1, 2); null for others.
    SkillData* EffectRecord(int index);

    static std::string UpgradeKey(std::string_view skillID);

  private:
    bool isDocumentOrderReported = false;
};

}  // namespace hl
