#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Label;
class Picture;

// The main menu's skill panel: the three skills side by side, each with its icon, cooldown,
// effect values, a fifteen-step bar and a buy button with the gem price of the next level. A
// locked skill shows the lock picture and the level that opens it. Buying spends gems through
// the skill catalogue, which grows the effect values at once; the panel then shows them. The menu
// sends "OnOpen" whenever it shows the panel.
class SkillPanelController : public Component {
  public:
    static constexpr int kMaxLevel = 15;

    // One skill's parts, bound inside "Skill_01", "Skill_02" or "Skill_03".
    struct Skill_Assign {
        Ref<GameObject> skillPanel;
        Ref<Picture> iconTexture;         // "Icon"
        Ref<GameObject> skillInfo;        // "SkillInfo": the effect values
        Ref<Label> skillNameLabel;        // "SkillNameLabel"
        Ref<Label> unlockAtLevelLabel;    // "UnlockAtLevel"
        Ref<Label> timeCountdownLabel;    // "TimeCountdownValueLabel"
        Ref<GameObject> upgradeProgress;  // "UpgradeProgress"
        std::vector<Ref<Picture>> listUpgradeProgressTexture;
        Ref<GameObject> upgradeSkillButtonPanel;  // "UpgradeButton"
        Ref<Label> gemRequireLabel;               // "GemRequireValueLabel"
        // The effect values of this skill: skill 1 damage; skill 2 freeze time and radius;
        // skill 3 damage and range (the second is unused for skill 1).
        Ref<Label> firstValueLabel;
        Ref<Label> secondValueLabel;
    };

    std::vector<Skill_Assign> listSkillAssign = std::vector<Skill_Assign>(3);
    bool isAssign = false;

    void AssignObject();
    void OnOpen() { SetInfo(); }
    void SetInfo();
    void SetProgressTexture(int value, const std::vector<Ref<Picture>>& listTexture);
    bool SetUpgradeButton(int requireGem, GameObject* upgradeButtonPanel,
                          int currentUpgradeProgress, bool isUnlock);
    // `button` is a skill's buy button; its grandparent is named "Skill_" + the skill's id.
    void UpgardeSkillButton_OnClick(GameObject* button);

    void Awake() override { AssignObject(); }
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

// On each skill's buy button: buys that skill's next level.
class UpgradeSkillButton : public Component {
  public:
    void OnClick();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
