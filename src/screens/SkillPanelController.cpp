/*
 * Binds the parts of three skill columns once and fills them from the skill catalogue whenever the
 * panel opens or a purchase is tried. AssignObject stores the references and SetInfo writes texts,
 * pictures and button states through them, so binding has to come first. A click travels from
 * UpgradeSkillButton up to the panel, which reads the skill's id from the name of the button's
 * grandparent. The usable state that SetUpgradeButton gave the button is what guards the purchase,
 * so it must be refreshed whenever gems or levels change.
 */
#include "screens/SkillPanelController.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/SkillDataController.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"
#include "screens/UpgradeParts.h"

namespace hl {

namespace {

constexpr const char* kPanel = "skill panel";
// Index i here, in listSkillAssign and in the catalogue's records means the same skill, so the
// three must keep the same order.
constexpr const char* kIDs[3] = {"01", "02", "03"};

void SetText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.Get()) l->text = std::move(text);
}

void SetShown(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

Ref<Label> LabelIn(GameObject* root, const char* name) {
    return Ref<Label>(ScreenLabel(root, kPanel, name));
}

// Without a stats controller the player counts as having 0 gems, so a skill with a price above 0
// cannot be bought.
int PlayerGems() {
    const StatsController* stats = Master::Stats.Get();
    return stats ? stats->Gem() : 0;
}

}  // namespace

void SkillPanelController::AssignObject() {
    // Binding happens once; later calls return here and keep the references.
    if (isAssign) return;
    isAssign = true;
    spdlog::info("Assign Skill Panel");
    // The effect labels of each skill, in the order SetInfo fills them.
    static const char* const kEffects[3][2] = {{"DamageValueLabel", nullptr},
                                               {"FreezeTimeValueLabel", "RadiusEffectValueLabel"},
                                               {"DamageValueLabel", "RangeValueLabel"}};
    for (int i = 0; i < 3; ++i) {
        // Gives "Skill_01" to "Skill_03". The digits after the underscore are also the id that a
        // purchase uses.
        const std::string name = "Skill_0" + std::to_string(i + 1);
        GameObject* skill = ScreenPart(&gameObject(), kPanel, name.c_str());
        // A missing column leaves its references empty. SetInfo skips empty references, so the
        // other columns still work.
        if (!skill) continue;
        Skill_Assign& a = listSkillAssign[i];
        a.skillPanel = Ref<GameObject>(skill);
        if (GameObject* icon = ScreenPart(skill, kPanel, "Icon"))
            a.iconTexture = Ref<Picture>(icon->GetComponent<Picture>());
        a.skillInfo = Ref<GameObject>(ScreenPart(skill, kPanel, "SkillInfo"));
        // The name label is optional: it is looked for first and bound only when present.
        if (Master::GetChildByName(skill, "SkillNameLabel"))
            a.skillNameLabel = LabelIn(skill, "SkillNameLabel");
        a.unlockAtLevelLabel = LabelIn(skill, "UnlockAtLevel");
        a.timeCountdownLabel = LabelIn(skill, "TimeCountdownValueLabel");
        a.upgradeProgress = Ref<GameObject>(ScreenPart(skill, kPanel, "UpgradeProgress"));
        a.listUpgradeProgressTexture = upgrade_parts::StepPictures(a.upgradeProgress.Get());
        a.upgradeSkillButtonPanel = Ref<GameObject>(ScreenPart(skill, kPanel, "UpgradeButton"));
        a.gemRequireLabel = LabelIn(skill, "GemRequireValueLabel");
        a.firstValueLabel = LabelIn(skill, kEffects[i][0]);
        // The first skill has one effect value, so its second name is null and secondValueLabel
        // stays empty.
        if (kEffects[i][1]) a.secondValueLabel = LabelIn(skill, kEffects[i][1]);
    }
}

void SkillPanelController::SetInfo() {
    SkillDataController* skills = Master::SkillData.Get();
    if (!skills || !skills->listSkillsData) return;
    const int lastLevel = LevelDataController::PublishedLastLevel();
    const std::vector<SkillData>& records = *skills->listSkillsData;
    // Bounded by both lists, so a catalogue with fewer than three records leaves the remaining
    // columns as they are.
    for (size_t i = 0; i < listSkillAssign.size() && i < records.size(); ++i) {
        Skill_Assign& a = listSkillAssign[i];
        const SkillData& record = records[i];
        const std::string id = kIDs[i];
        const int level = skills->GetUpgradeSkillByID(id);
        SetText(a.skillNameLabel, record.SkillName);
        SetText(a.timeCountdownLabel, upgrade_parts::DecimalText(record.TimeCountdown));
        SetProgressTexture(level, a.listUpgradeProgressTexture);
        const int price = skills->GetGemRequireUpgrade(id);
        // A skill opens as soon as the level before its unlock level is the last published one:
        // with UnlockAtLevel 5, a lastLevel of 4 gives 5 >= 5 and unlocks it, while 3 keeps it
        // locked.
        const bool unlocked = lastLevel + 1 >= record.UnlockAtLevel;
        SetUpgradeButton(price, a.upgradeSkillButtonPanel.Get(), level, unlocked);
        if (Label* unlockAt = a.unlockAtLevelLabel.Get()) {
            // The unlock note and the effect values take turns: a locked skill shows the note, an
            // unlocked one its values.
            SetShown(&unlockAt->gameObject(), !unlocked);
            unlockAt->text = "Unlock at level " + std::to_string(record.UnlockAtLevel);
        }
        SetShown(a.skillInfo.Get(), unlocked);
        // For id "02" the unlocked path is "Textures/Skills/Skill_02/Skill_02_Icon"; locked skills
        // share one picture.
        if (Picture* icon = a.iconTexture.Get())
            icon->picture = unlocked ? "Textures/Skills/Skill_" + id + "/Skill_" + id + "_Icon"
                                     : "Textures/Skills/skill_locked";
        SetText(a.gemRequireLabel, unlocked ? std::to_string(price) : "0");
    }
    using upgrade_parts::DecimalText;
    // The effect values come from the catalogue's per-skill data, not from the records used in the
    // loop. They are read afresh on each call, so an upgrade shows up here.
    SetText(listSkillAssign[0].firstValueLabel, DecimalText(skills->skill_01_data.Damage));
    SetText(listSkillAssign[1].firstValueLabel, DecimalText(skills->skill_02_data.FreezeTime));
    SetText(listSkillAssign[1].secondValueLabel, DecimalText(skills->skill_02_data.Raridus));
    SetText(listSkillAssign[2].firstValueLabel, DecimalText(skills->skill_03_data.Damage));
    SetText(listSkillAssign[2].secondValueLabel, DecimalText(skills->skill_03_data.Range));
}

void SkillPanelController::SetProgressTexture(int value,
                                              const std::vector<Ref<Picture>>& listTexture) {
    upgrade_parts::SetSteps(listTexture, value);
}

bool SkillPanelController::SetUpgradeButton(int requireGem, GameObject* upgradeButtonPanel,
                                            int currentUpgradeProgress, bool isUnlock) {
    // All three conditions must hold. At level 14 with a price of 30 and exactly 30 gems the
    // button is usable; at level 15 it is not, whatever the gems.
    const bool usable =
        isUnlock && currentUpgradeProgress < kMaxLevel && requireGem <= PlayerGems();
    upgrade_parts::SetUsable(upgradeButtonPanel, usable);
    return usable;
}

void SkillPanelController::UpgardeSkillButton_OnClick(GameObject* button) {
    // The click comes from the button inside "UpgradeButton", which lies directly in "Skill_0x".
    // Another level of nesting in the template would break this lookup.
    GameObject* panel = button ? button->parent() : nullptr;
    GameObject* skill = panel ? panel->parent() : nullptr;
    SkillDataController* skills = Master::SkillData.Get();
    if (!skill || !skills) return;
    const size_t at = skill->name.find('_');
    // Without this test npos + 1 would wrap to 0 and the whole name would be passed on as the id.
    if (at == std::string::npos) return;
    // Only a usable button buys: the catalogue checks neither the gems nor the cap.
    if (!upgrade_parts::IsUsable(panel)) return;
    // "Skill_02" yields the id "02", the same form as in kIDs.
    skills->doUpgradeSkill(skill->name.substr(at + 1));
    // Refreshes all columns, not just the bought one, since the gems spent may leave another skill
    // out of reach.
    SetInfo();
}

bool SkillPanelController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnOpen") return false;
    OnOpen();
    return true;
}

void UpgradeSkillButton::OnClick() {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_buy", 0.8f);
    // The panel is searched for among the parents at each click, so the button needs no reference
    // to it; outside a skill panel nothing is bought.
    if (SkillPanelController* panel = gameObject().GetComponentInParent<SkillPanelController>())
        panel->UpgardeSkillButton_OnClick(&gameObject());
}

bool UpgradeSkillButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return false;
    OnClick();
    return true;
}

}  // namespace hl
